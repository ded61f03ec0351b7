/*
 * Checks review::Fsrs against a reference table of review histories loaded by referenceCases().
 * The first test makes sure the table loaded and holds the named histories. The second replays
 * each history through Fsrs::next, starting from a default CardMemory and carrying the card from
 * one review to the next. After every step it compares stability, difficulty, due time and
 * scheduled days. The third walks one unfuzzed card through the learning, review and relearning
 * states and probes retrievability.
 */
#include "ReferenceTable.h"
#include "review/Fsrs.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

using review::CardMemory;
using review::Fsrs;
using review::FsrsParams;

TEST(FsrsReference, TableHoldsTheAgreedHistories) {
    const QList<ReferenceCase> cases = referenceCases();
    // An empty list means the fixture file was not found. The named histories must also be
    // present, so a cut-short table cannot pass with fewer cases.
    ASSERT_FALSE(cases.isEmpty()) << "fixtures/review/fsrs-reference.txt not found";
    QStringList names;
    for (const ReferenceCase& c : cases) names << c.name;
    for (const char* needed : {"good-x4", "again-then-good", "hard-easy-mix", "weeks-late",
                               "same-day-repeats", "fuzz-good-run"})
        EXPECT_TRUE(names.contains(needed)) << needed;
}

// Each history replayed through our scheduler gives the reference's memory states and due times.
TEST(FsrsReference, ReplaysAgreeWithTheReferenceScheduler) {
    const QList<ReferenceCase> cases = referenceCases();
    ASSERT_FALSE(cases.isEmpty());
    for (const ReferenceCase& c : cases) {
        // Only retention and fuzz come from the case; every other parameter keeps its default.
        FsrsParams params;
        params.retention = c.retention;
        params.fuzz = c.fuzz;
        const Fsrs fsrs(params);
        CardMemory card;
        for (int i = 0; i < c.reviews.size(); ++i) {
            const ReferenceReview& r = c.reviews[i];
            SCOPED_TRACE(
                QString("%1 review %2 at %3").arg(c.name).arg(i + 1).arg(r.time).toStdString());
            // The table stores grades as integers, cast here to review::Grade. Stability and
            // difficulty must match within 1e-4, while due time and scheduled days must match
            // exactly.
            card = fsrs.next(card, r.at, static_cast<review::Grade>(r.grade));
            EXPECT_NEAR(card.stability, r.stability, 1e-4);
            EXPECT_NEAR(card.difficulty, r.difficulty, 1e-4);
            EXPECT_EQ(card.due, r.due) << r.dueText.toStdString();
            EXPECT_EQ(card.scheduledDays, r.scheduledDays);
        }
    }
}

// The state a card reaches: learning steps keep it learning, a lapse sends it to relearning.
TEST(FsrsReference, StatesFollowStepsAndLapses) {
    FsrsParams params;
    params.fuzz = false;
    const Fsrs fsrs(params);
    // A Unix time in seconds; later reviews are offset from it in seconds.
    const qint64 t0 = 1772438400;  // 2026-03-02T08:00:00Z
    // A first Good leaves the card learning at step 1, and a second Good 600 seconds later moves
    // it to Review. Again at the due time then sends it to Relearning, counting one lapse after
    // three reps.
    CardMemory c = fsrs.next({}, t0, review::Grade::Good);
    EXPECT_EQ(c.state, review::CardState::Learning);
    EXPECT_EQ(c.step, 1);
    c = fsrs.next(c, t0 + 600, review::Grade::Good);
    EXPECT_EQ(c.state, review::CardState::Review);
    c = fsrs.next(c, c.due, review::Grade::Again);
    EXPECT_EQ(c.state, review::CardState::Relearning);
    EXPECT_EQ(c.lapses, 1);
    EXPECT_EQ(c.reps, 3);
    // The clock set back before the last review: a same-day review, not a broken memory.
    const CardMemory back = fsrs.next(c, *c.lastReview - 86400 * 3, review::Grade::Good);
    EXPECT_TRUE(std::isfinite(back.stability) && back.stability > 0);
    EXPECT_TRUE(std::isfinite(back.difficulty));
    // Retrievability stays above zero 30 days past due, and is lower then than 1 day past due.
    EXPECT_GT(fsrs.retrievability(c, c.due + 86400 * 30), 0.0);
    EXPECT_LT(fsrs.retrievability(c, c.due + 86400 * 30), fsrs.retrievability(c, c.due + 86400));
}

}  // namespace
