#pragma once

#include "review/ReviewTypes.h"

#include <vector>

namespace review {

// The order of a review session: the due cards, least likely to be remembered first (the most
// overdue), then at most newLimit new cards in the order they were added.
std::vector<Card> sessionOrder(std::vector<Card> due, std::vector<Card> fresh, int newLimit,
                               qint64 now, const Fsrs& fsrs);

}  // namespace review
