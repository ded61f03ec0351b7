#include "review/SessionOrder.h"

#include <gtest/gtest.h>

namespace {

using namespace review;

constexpr qint64 kNow = 1772438400;
constexpr qint64 kDay = 86400;

Card reviewCard(qint64 id, double stability, qint64 lastReviewDaysAgo, qint64 dueDaysAgo) {
    Card c;
    c.id = id;
    c.memory.state = CardState::Review;
    c.memory.stability = stability;
    c.memory.difficulty = 5;
    c.memory.lastReview = kNow - lastReviewDaysAgo * kDay;
    c.memory.due = kNow - dueDaysAgo * kDay;
    return c;
}

Card newCard(qint64 id, qint64 added) {
    Card c;
    c.id = id;
    c.added = added;
    return c;
}

std::vector<qint64> ids(const std::vector<Card>& cards) {
    std::vector<qint64> out;
    for (const Card& c : cards) out.push_back(c.id);
    return out;
}

// Due cards by how likely they are forgotten (not by due date), then new cards up to the limit.
TEST(SessionOrder, MostOverdueFirstThenNewCardsUpToTheLimit) {
    const std::vector<Card> due = {
        reviewCard(1, 10, 10, 0),    // on time, medium memory
        reviewCard(2, 2, 30, 28),    // weak memory, a month late: least retrievable
        reviewCard(3, 100, 100, 0),  // strong memory on time
        reviewCard(4, 10, 40, 30),   // a month late
    };
    const std::vector<Card> fresh = {newCard(9, kNow - 10), newCard(7, kNow - 50),
                                     newCard(8, kNow - 50)};
    const Fsrs fsrs;
    EXPECT_EQ(ids(sessionOrder(due, fresh, 20, kNow, fsrs)),
              (std::vector<qint64>{2, 4, 1, 3, 7, 8, 9}));
    EXPECT_EQ(ids(sessionOrder(due, fresh, 2, kNow, fsrs)),
              (std::vector<qint64>{2, 4, 1, 3, 7, 8}));
    EXPECT_EQ(ids(sessionOrder(due, fresh, 0, kNow, fsrs)), (std::vector<qint64>{2, 4, 1, 3}));
    EXPECT_EQ(ids(sessionOrder({}, fresh, -1, kNow, fsrs)), (std::vector<qint64>{}));
}

}  // namespace
