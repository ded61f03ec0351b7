#pragma once

#include "review/ReviewItems.h"
#include "review/ReviewStore.h"

#include <QSet>
#include <deque>
#include <optional>

namespace review {

// The page a card is asked on.
enum class AskPage { Recall, ListenChoose, Dictation, Sentence };

// Words from their meaning are recalled; words by ear are chosen among four or written down
// (soundDrill 0: in turn by serial, 1: always chosen, 2: always written); sentences are typed.
AskPage askPageFor(const CardKey& key, int soundDrill, int serial);

// One sitting of the daily review: the due cards, most overdue first, then the day's new cards;
// when those are done, cards whose learning step has come due since. A card whose item left its
// book is skipped (and kept).
class ReviewSession {
  public:
    struct Question {
        Card card;
        ReviewItem item;
    };

    ReviewSession(ReviewStore& store, ReviewItems& items, const Fsrs& fsrs);

    // Loads the queue at now; newLimit: new cards still allowed today.
    void start(qint64 now, int newLimit);
    // The next card to ask at now; nothing when the session is over.
    std::optional<Question> next(qint64 now);

    int remaining() const { return static_cast<int>(queue_.size()); }
    int skipped() const { return static_cast<int>(skipped_.size()); }

  private:
    ReviewStore& store_;
    ReviewItems& items_;
    const Fsrs& fsrs_;
    std::deque<Card> queue_;
    QSet<qint64> skipped_;
};

}  // namespace review
