/*
 * Checks ListenChoose, the listen-and-choose drill. The checks cover where the right word lands
 * among four options, how the option pool drops the asked word, and how the queue treats wrong and
 * right answers. A drill of fewer than four words asks nothing.
 */
#include "frames/words/ListenChoose.h"

#include <gtest/gtest.h>
#include <QSet>

namespace {

using Options = std::array<int, ListenChoose::kOptions>;

// place puts the right word at the chosen slot and moves whatever sat there into slot 0. For
// example, slot 2 on {1,2,3} gives {2,1,100,3}.
TEST(ListenChooseTest, RightOptionIsExchangedWithA) {
    const struct {
        int rightOption;
        Options shown;
    } cases[] = {
        {0, {100, 1, 2, 3}},
        {1, {1, 100, 2, 3}},
        {2, {2, 1, 100, 3}},
        {3, {3, 1, 2, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListenChoose::place(100, {1, 2, 3}, c.rightOption), c.shown)
            << "right option " << c.rightOption;
}

TEST(ListenChooseTest, QuestionsDrawThreeDifferentWordsBesideTheAskedOne) {
    const QList<int> order{5, 9, 2, 7, 11, 4};
    // The pool is the order without the asked word, in the same order.
    EXPECT_EQ(ListenChoose::optionPool(order, 7), (QList<int>{5, 9, 2, 11, 4}));
    ListenChoose drill;
    drill.start(order);
    QRandomGenerator random(1234);
    QSet<int> rightPlaces;
    QSet<int> drawn;
    // Nothing is answered, so every draw asks the head, 5. Over 200 seeded draws the right word
    // must land in each of the four slots, and every word of the order must be drawn at least
    // once.
    for (int i = 0; i < 200; ++i) {
        const auto q = drill.next(random);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->asked, 5);
        EXPECT_EQ(q->options[size_t(q->right)], 5);
        const QSet<int> shown(q->options.begin(), q->options.end());
        EXPECT_EQ(shown.size(), 4);  // all different, the asked word once
        for (int r : q->options) EXPECT_TRUE(order.contains(r));
        rightPlaces.insert(q->right);
        drawn.unite(shown);
    }
    EXPECT_EQ(rightPlaces.size(), 4);
    EXPECT_EQ(drawn, QSet<int>(order.begin(), order.end()));
}

TEST(ListenChooseTest, WrongAnswerGoesToTheBackRightAnswerLeaves) {
    ListenChoose drill;
    drill.start({3, 1, 4, 2, 5});
    EXPECT_FALSE(drill.answer(0));  // no question open yet

    auto q = drill.next();
    // Adding one modulo 4 always picks a slot other than the right one.
    const int wrongOption = (q->right + 1) % 4;
    EXPECT_EQ(drill.answer(wrongOption), false);
    // The wrongly answered word 3 moves from the front to the back.
    EXPECT_EQ(drill.queue(), (QList<int>{1, 4, 2, 5, 3}));
    // The question is closed by the first answer, so the right answer after it counts for nothing.
    EXPECT_FALSE(drill.answer(q->right));  // answered once only
    EXPECT_EQ(drill.wrongCount(), 1);
    EXPECT_EQ(drill.done(), 0);

    q = drill.next();
    EXPECT_EQ(q->asked, 1);
    EXPECT_EQ(drill.answer(q->right), true);
    EXPECT_EQ(drill.queue(), (QList<int>{4, 2, 5, 3}));
    EXPECT_EQ(drill.done(), 1);
    EXPECT_EQ(drill.rightCount(), 1);
    // The queue shrinks but fullList keeps every word, so distractors can still include words
    // already done.
    EXPECT_EQ(drill.fullList(), (QList<int>{3, 1, 4, 2, 5}));  // options still come from all

    while (!drill.finished()) {
        q = drill.next();
        ASSERT_TRUE(q);
        drill.answer(q->right);
    }
    EXPECT_EQ(drill.done(), 5);
    EXPECT_EQ(drill.rightCount(), 5);
    EXPECT_FALSE(drill.next());
}

TEST(ListenChooseTest, FewerThanFourWordsAskNothing) {
    // Four distinct options are impossible with under four words, yet total still reports the
    // words given.
    for (const QList<int>& order : {QList<int>{}, QList<int>{1}, QList<int>{2, 1, 3}}) {
        ListenChoose drill;
        drill.start(order);
        EXPECT_FALSE(drill.enoughWords());
        EXPECT_FALSE(drill.next());
        EXPECT_FALSE(drill.isOpen());
        EXPECT_EQ(drill.total(), order.size());
    }
    ListenChoose four;
    four.start({1, 2, 3, 4});
    EXPECT_TRUE(four.next());
}

}  // namespace
