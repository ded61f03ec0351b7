/*
 * Holds one round of the pairs game apart from any widget. setLesson shuffles the lesson into
 * deal_. deal then lays the first 15 of those words and their meanings onto 30 numbered tiles,
 * each pair with a random icon. click keeps one pending pick in pickTile_ and judges the second
 * tile against it. A match adds both tiles to hidden_ and counts toward matched_. Before a deal
 * every lookup gives -1, an empty text or 0, and every click is ignored.
 */
#include "frames/games/PairsRound.h"

#include <QRandomGenerator>

PairsRound::PairsRound(QRandomGenerator* random)
    : random_(random ? random : QRandomGenerator::global()) {}

void PairsRound::setLesson(const QList<Word>& words) {
    QList<Word> left = words;
    deal_.clear();
    while (!left.isEmpty()) deal_ << left.takeAt(random_->bounded(static_cast<int>(left.size())));
    wordTiles_.clear();
    meaningTiles_.clear();
    hidden_.clear();
    pickTile_ = 0;
    matched_ = 0;
}

// Removes random entries until `keep` remain and returns them in the order drawn. With 1..30 and
// keep 15 this gives 15 random tiles; with keep 0 it shuffles the whole list.
QList<int> PairsRound::drawAll(QList<int> numbers, int keep) {
    QList<int> drawn;
    while (numbers.size() > keep)
        drawn << numbers.takeAt(random_->bounded(static_cast<int>(numbers.size())));
    return drawn;
}

void PairsRound::deal() {
    wordTiles_.clear();
    meaningTiles_.clear();
    hidden_.clear();
    pickTile_ = 0;
    matched_ = 0;
    // A lesson under 15 words leaves every list empty, so isDealt() is false and clicks are
    // ignored.
    if (deal_.size() < kPairs) return;
    QList<int> tiles;
    for (int n = 1; n <= kTiles; ++n) tiles << n;
    wordTiles_ = drawAll(tiles, kPairs);
    for (int n : wordTiles_) tiles.removeOne(n);
    // The 15 tiles left become meaning tiles in random order; index i in wordTiles_ and in
    // meaningTiles_ is pair i, the word deal_[i].
    meaningTiles_ = drawAll(tiles, 0);
    QList<int> icons;
    for (int n = 1; n <= kPairs; ++n) icons << n;
    iconOrder_ = drawAll(icons, 0);
}

int PairsRound::pairOf(int tile) const {
    const auto w = wordTiles_.indexOf(tile);
    // The position in either list is the pair index. If wordTiles_ starts [7, 22, …], tile 22 is
    // pair 1. A tile in neither list gives -1.
    return static_cast<int>(w >= 0 ? w : meaningTiles_.indexOf(tile));
}

QString PairsRound::textOf(int tile) const {
    const int i = pairOf(tile);
    if (i < 0) return {};
    return isWordTile(tile) ? deal_[i].text : deal_[i].meaning;
}

int PairsRound::iconOf(int tile) const {
    const int i = pairOf(tile);
    return i < 0 ? 0 : iconOrder_[i];
}

int PairsRound::recordOf(int tile) const {
    const int i = pairOf(tile);
    return i < 0 ? 0 : deal_[i].record;
}

PairsRound::Click PairsRound::click(int tile) {
    Click c;
    if (!isDealt() || pairOf(tile) < 0 || isHidden(tile)) return c;
    c.other = pickTile_;
    if (pickTile_ == 0) {
        pickTile_ = tile;
        c.outcome = Outcome::Picked;
        // Only a word tile carries a record on its pick, so a picked meaning is not spoken.
        if (isWordTile(tile)) c.record = recordOf(tile);
        return c;
    }
    // Every second click drops the pick, whatever its outcome.
    pickTile_ = 0;
    if (c.other == tile) {
        c.outcome = Outcome::Unpicked;
        return c;
    }
    if (isWordTile(tile) == isWordTile(c.other)) {
        c.outcome = Outcome::SameSide;
        return c;
    }
    // Texts decide, so a meaning (or word) dealt twice matches either of its pairs.
    const Word& picked = deal_[pairOf(c.other)];
    const bool pickedWord = isWordTile(c.other);
    if (textOf(tile) != (pickedWord ? picked.meaning : picked.text)) {
        c.outcome = Outcome::Wrong;
        return c;
    }
    // The record always comes from the word tile, whichever of the two was clicked first.
    const int wordTile = pickedWord ? c.other : tile;
    c.outcome = Outcome::Right;
    c.record = recordOf(wordTile);
    hidden_ << tile << c.other;
    ++matched_;
    return c;
}
