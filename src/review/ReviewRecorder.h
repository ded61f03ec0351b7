#pragma once

#include "review/ReviewSink.h"
#include "review/ReviewStore.h"

#include <QObject>
#include <functional>

class Settings;

namespace review {

// Turns the drills' verdicts into graded cards in the learner's library: the book is named by
// its file, the item by its enciphered text; the other direction of the item joins as a new card.
// Each verdict is committed before verdict() returns.
class ReviewRecorder : public QObject, public ReviewSink {
    Q_OBJECT
  public:
    using WallClock = std::function<qint64()>;  // Unix seconds
    ReviewRecorder(const QString& userAlias, Settings& settings, WallClock now = {});

    void verdict(const ReviewVerdict& verdict) override;
    // The key of an item of a bound book, or nothing when the alias is not bound.
    std::optional<CardKey> keyFor(const QString& bookAlias, ItemKind kind, const QString& text,
                                  Direction direction) const;

    ReviewStore& store() { return store_; }
    qint64 now() const { return now_(); }

  signals:
    // A verdict was saved: the due count may have changed.
    void changed();

  private:
    ReviewStore store_;
    Settings& settings_;
    WallClock now_;
};

}  // namespace review
