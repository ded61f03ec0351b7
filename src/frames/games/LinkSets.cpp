/*
 * Runs the linking game as data only: setLesson stores the words, dealSet fills the word and
 * meaning rows of each set with shuffled icons and meaning positions, and click applies the pick,
 * fail or link rule to the row state.
 */
#include "frames/games/LinkSets.h"

#include <QRandomGenerator>
#include <algorithm>

LinkSets::LinkSets(QRandomGenerator* random)
    : random_(random ? random : QRandomGenerator::global()) {}

void LinkSets::setLesson(const QList<Word>& words) {
    words_ = words;
    next_ = 0;
    clear();
}

void LinkSets::clear() {
    for (Row& r : rows_) r = Row{};
    setSize_ = 0;
    links_.clear();
    pick_ = 0;
}

QList<int> LinkSets::permutation(int count) {
    QList<int> left, drawn;
    for (int i = 1; i <= count; ++i) left << i;
    while (!left.isEmpty()) drawn << left.takeAt(random_->bounded(static_cast<int>(left.size())));
    return drawn;
}

void LinkSets::dealSet() {
    clear();
    // With 10 words the first set holds 7 and the second 3.
    setSize_ = std::min(kSetSize, wordsLeft());
    const QList<int> icons = permutation(setSize_);
    const QList<int> right = permutation(setSize_);
    for (int p = 1; p <= setSize_; ++p) {
        const Word& w = words_[next_++];
        rows_[p - 1] = Row{w.text, p, icons[p - 1], w.record, false};
        // right[p − 1] moves the meaning to another row: a value of 3 puts it at index 9, which is
        // row 10.
        rows_[kSetSize + right[p - 1] - 1] = Row{w.meaning, p, icons[p - 1], w.record, false};
    }
}

void LinkSets::resetPicks() {
    for (Row& r : rows_) r.picked = false;
    pick_ = 0;
}

LinkSets::Click LinkSets::click(int number) {
    Click c;
    if (number < 1 || number > kRows) return c;
    Row& r = rows_[number - 1];
    // A tag of −1 marks a linked row, and empty text marks an unused row; both are ignored.
    if (r.tag == -1 || r.text.isEmpty()) return c;
    const bool wordRow = number <= kSetSize;
    if (pick_ == 0) {
        pick_ = number;
        r.picked = true;
        c.outcome = Outcome::Picked;
        if (wordRow) c.record = r.record;
        return c;
    }
    const int first = pick_;
    // Clicking the same row again, or a row from another pair, clears every pick.
    if (first == number || rows_[first - 1].tag != r.tag) {
        resetPicks();
        c.outcome = Outcome::Failed;
        return c;
    }
    // Two rows of one side never share a pair, so a matching tag is a word and its meaning.
    const int left = wordRow ? number : first;
    const int rightRow = wordRow ? first : number;
    links_ << qMakePair(left, rightRow);
    rows_[left - 1].tag = -1;
    rows_[rightRow - 1].tag = -1;
    rows_[left - 1].picked = rows_[rightRow - 1].picked = false;
    pick_ = 0;
    c.outcome = Outcome::Linked;
    if (wordRow) c.record = r.record;
    return c;
}
