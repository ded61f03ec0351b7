/*
 * Runs one review sitting. start orders the due cards and the day's new cards into a queue. next
 * pops from that queue, reads each full card and resolves its item; when the queue runs dry it
 * refills once from what has come due.
 */
#include "review/ReviewSession.h"

#include "review/SessionOrder.h"

namespace review {

AskPage askPageFor(const CardKey& key, int soundDrill, int serial) {
    if (key.kind == ItemKind::Sentence) return AskPage::Sentence;
    if (key.direction == Direction::FromMeaning) return AskPage::Recall;
    switch (soundDrill) {
        case 1:
            return AskPage::ListenChoose;
        case 2:
            return AskPage::Dictation;
        default:
            // Any other setting alternates by serial: even serials choose, odd ones write.
            return serial % 2 == 0 ? AskPage::ListenChoose : AskPage::Dictation;
    }
}

ReviewSession::ReviewSession(ReviewStore& store, ReviewItems& items, const Fsrs& fsrs)
    : store_(store), items_(items), fsrs_(fsrs) {}

void ReviewSession::start(qint64 now, int newLimit) {
    queue_.clear();
    skipped_.clear();
    // No new cards are read when none are allowed today.
    const std::vector<Card> ordered = sessionOrder(
        store_.dueOrder(now), newLimit > 0 ? store_.newCards(newLimit) : std::vector<Card>{},
        newLimit, now, fsrs_);
    queue_.assign(ordered.begin(), ordered.end());
}

std::optional<ReviewSession::Question> ReviewSession::next(qint64 now) {
    for (int pass = 0; pass < 2; ++pass) {
        while (!queue_.empty()) {
            const qint64 id = queue_.front().id;
            queue_.pop_front();
            // The queue holds what orders the due cards; the rest is read when one is asked.
            std::optional<Card> card = store_.card(id);
            // A card gone from the store is dropped without counting as skipped.
            if (!card) continue;
            if (std::optional<ReviewItem> item = items_.resolve(card->key))
                return Question{std::move(*card), std::move(*item)};
            skipped_.insert(id);
        }
        // Only one refill per call: once the second pass empties the queue, the session ends.
        if (pass == 1) break;
        // Cards graded this sitting whose next step has come due are asked again.
        std::vector<Card> again;
        // Items that failed to resolve stay out, so the refill does not loop over them.
        for (Card& c : store_.dueOrder(now))
            if (!skipped_.contains(c.id)) again.push_back(std::move(c));
        const std::vector<Card> ordered = sessionOrder(std::move(again), {}, 0, now, fsrs_);
        queue_.assign(ordered.begin(), ordered.end());
    }
    return std::nullopt;
}

}  // namespace review
