#pragma once

#include "review/ReviewTypes.h"

#include <QSqlDatabase>
#include <optional>
#include <vector>

namespace review {

// What one period of reviews amounts to, for the end of a session.
struct DayFigures {
    int reviews = 0;
    int again = 0;
    int newCards = 0;  // cards reviewed for the first time
};

// The cards and the append-only review log in the learner's library. Works on the calling
// thread's connection of the alias; every use first upgrades an older file. Every verdict is one
// transaction, committed before grade() returns.
class ReviewStore {
  public:
    explicit ReviewStore(QString alias);

    // Upgrades the file when it is older; nothing, or the problem in the learner's words.
    std::optional<QString> open();

    // Grades the key's card at `now` (making it when missing), logs the review and commits. The
    // card after the review, or nothing when the file could not be written. A companion key joins
    // as a new card in the same transaction: one commit, one wait for the disk, per verdict.
    std::optional<Card> grade(const CardKey& key, Grade grade, Source source, qint64 now,
                              const Fsrs& fsrs, const std::optional<CardKey>& companion = {});

    std::optional<Card> find(const CardKey& key);
    // Cards reviewed before and due by `now` (new cards are not due).
    int dueCount(qint64 now);
    // The due cards with only what orders them (ID, Due, Stability, LastReview), read from an
    // index; card() reads the rest.
    std::vector<Card> dueOrder(qint64 now);
    std::optional<Card> card(qint64 id);
    // New cards, oldest first.
    std::vector<Card> newCards(int limit);
    // What went wrong in the last call that failed.
    const QString& lastError() const { return lastError_; }
    // Reviews logged in [from, to).
    DayFigures figures(qint64 from, qint64 to);

  private:
    QSqlDatabase db();
    std::vector<Card> cards(const QString& where, const QVariantList& params);

    QString alias_;
    QString lastError_;
};

}  // namespace review
