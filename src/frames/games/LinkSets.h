#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QRandomGenerator;

// The word-linking game without its widgets: the lesson's words in play order, dealt in sets of
// up to 7, words on the left rows 1..7 and their meanings on the right rows 8..14 in another
// order, and the rule of a click. Each row keeps the working-table record of its word, so the
// word spoken is the one shown.
class LinkSets {
  public:
    static constexpr int kSetSize = 7;
    static constexpr int kRows = 14;

    struct Word {
        QString text;
        QString meaning;
        int record = 0;
    };
    struct Row {
        QString text;
        int tag = 0;     // the pair 1..7 of the set; 0 an empty row; -1 once linked
        int icon = 0;    // icon record, 0 for none
        int record = 0;  // WordTemp record of the pair's word
        bool picked = false;
    };

    explicit LinkSets(QRandomGenerator* random = nullptr);

    // A new lesson in play order; nothing dealt yet.
    void setLesson(const QList<Word>& words);
    int wordsLeft() const { return static_cast<int>(words_.size() - next_); }
    // The next set: SetSize = min(7, words left); rows cleared, then filled.
    void dealSet();
    void clear();
    int setSize() const { return setSize_; }

    // Rows are numbered 1 to 14.
    const Row& row(int number) const { return rows_[number - 1]; }
    // Linked pairs, left row and right row, in the order they were linked.
    const QList<QPair<int, int>>& links() const { return links_; }
    bool setDone() const { return setSize_ > 0 && links_.size() == setSize_; }

    enum class Outcome {
        Ignored,  // a linked or empty row
        Picked,   // the first row
        Failed,   // the same row again, or rows of different pairs: unlinked rows reset
        Linked    // the pair is linked
    };
    struct Click {
        Outcome outcome = Outcome::Ignored;
        int record = 0;  // a word row's word, to be spoken
    };
    Click click(int number);
    int pickRow() const { return pick_; }

  private:
    QList<int> permutation(int count);
    void resetPicks();

    QRandomGenerator* random_;
    QList<Word> words_;
    int next_ = 0;
    int setSize_ = 0;
    Row rows_[kRows];
    QList<QPair<int, int>> links_;
    int pick_ = 0;
};
