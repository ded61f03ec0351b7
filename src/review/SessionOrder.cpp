/*
 * Builds one review session's card list: the due cards ranked by how likely they are to be
 * remembered at now, followed by the oldest new cards up to newLimit.
 */
#include "review/SessionOrder.h"

#include <algorithm>
#include <tuple>

namespace review {

std::vector<Card> sessionOrder(std::vector<Card> due, std::vector<Card> fresh, int newLimit,
                               qint64 now, const Fsrs& fsrs) {
    struct Ranked {
        double retrievability;
        const Card* card;
    };
    // Each card's retrievability is computed once here and not again inside the comparator. Ranked
    // points into the by-value due vector, which outlives the sort.
    std::vector<Ranked> ranked;
    ranked.reserve(due.size());
    for (const Card& c : due) ranked.push_back({fsrs.retrievability(c.memory, now), &c});
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        // Lower retrievability comes first. Ties go to the earlier due time, then to the lower id,
        // so equal cards always come out in the same order.
        return std::tie(a.retrievability, a.card->memory.due, a.card->id) <
               std::tie(b.retrievability, b.card->memory.due, b.card->id);
    });
    std::vector<Card> out;
    out.reserve(due.size() + fresh.size());
    for (const Ranked& r : ranked) out.push_back(*r.card);
    std::sort(fresh.begin(), fresh.end(), [](const Card& a, const Card& b) {
        return std::tie(a.added, a.id) < std::tie(b.added, b.id);
    });
    // A negative newLimit adds no new cards, and a limit above the pool adds all of them. With 5
    // fresh cards, newLimit 20 takes 5 and newLimit -1 takes 0.
    const int take = std::clamp(newLimit, 0, static_cast<int>(fresh.size()));
    out.insert(out.end(), fresh.begin(), fresh.begin() + take);
    return out;
}

}  // namespace review
