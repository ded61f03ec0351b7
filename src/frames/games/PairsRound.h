#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QRandomGenerator;

// One round of the picture-reveal game without its widgets: 15 words and their meanings dealt
// onto 30 tiles, each pair under one icon, and the rule of a click. A word tile remembers the
// working-table record it came from, so the word spoken is always the one shown.
class PairsRound {
  public:
    static constexpr int kPairs = 15;
    static constexpr int kTiles = 30;

    struct Word {
        QString text;     // display form (parenthesised parts dropped)
        QString meaning;  // CiYi
        int record = 0;   // WordTemp record number
    };

    explicit PairsRound(QRandomGenerator* random = nullptr);

    // The lesson's words in record order, shuffled together into the deal lists.
    void setLesson(const QList<Word>& words);
    int lessonSize() const { return static_cast<int>(deal_.size()); }
    // Deals the first 15 of the shuffled words onto random tiles with random icons; every tile
    // shown again, no pick, no pair matched. Needs a lesson of at least 15 words.
    void deal();

    // Tiles are numbered 1 to 30.
    bool isWordTile(int tile) const { return wordTiles_.contains(tile); }
    bool isHidden(int tile) const { return hidden_.contains(tile); }
    // The pair a tile belongs to (0..14), -1 before a deal.
    int pairOf(int tile) const;
    QString textOf(int tile) const;
    // The icon record (1..15) of the tile's pair.
    int iconOf(int tile) const;
    // The record of the word of the tile's pair.
    int recordOf(int tile) const;
    const QList<int>& wordTiles() const { return wordTiles_; }
    const QList<int>& meaningTiles() const { return meaningTiles_; }

    enum class Outcome {
        Ignored,   // a hidden tile, or no round dealt
        Picked,    // the first tile of a pair
        Unpicked,  // the picked tile again: the pick is dropped
        SameSide,  // two words or two meanings
        Right,     // both tiles leave the board
        Wrong
    };
    struct Click {
        Outcome outcome = Outcome::Ignored;
        int other = 0;   // the tile picked before (Right, Wrong, SameSide, Unpicked)
        int record = 0;  // the word to speak: the picked word, or the word of a right pair
    };
    Click click(int tile);

    int pickTile() const { return pickTile_; }
    int pairsMatched() const { return matched_; }
    bool isDealt() const { return !wordTiles_.isEmpty(); }
    bool isCleared() const { return matched_ == kPairs; }

  private:
    QList<int> drawAll(QList<int> numbers, int keep);

    QRandomGenerator* random_;
    QList<Word> deal_;
    QList<int> wordTiles_, meaningTiles_, iconOrder_;
    QList<int> hidden_;
    int pickTile_ = 0;
    int matched_ = 0;
};
