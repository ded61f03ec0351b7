/*
 * Tests review::gradeFor, which turns a drill source and its VerdictFacts into a review grade, and
 * directionOf and kindOf, which give the card direction and item kind each drill tests.
 * VerdictFacts fields are right, helped and answerMs, where -1 means no answer time.
 */
#include "review/Grading.h"

#include <gtest/gtest.h>

namespace {

using review::Direction;
using review::Grade;
using review::Source;
using review::VerdictFacts;

// One row per drill and verdict: what the drill knew and the grade it gives.
TEST(Grading, VerdictsOfEveryDrillMapToGrades) {
    struct Row {
        Source source;
        VerdictFacts facts;
        Grade grade;
    };
    // A wrong answer gives Again even when helped, and a right but helped answer gives Hard. A
    // right Recall answer gives Easy at 5000 ms or less, and Good at 5001 ms or with no time. Most
    // other right, unhelped rows give Good, with DailyRecall at 2000 ms giving Easy.
    const Row rows[] = {
        {Source::WordByWord, {false, false, -1}, Grade::Again},
        {Source::WordByWord, {true, false, -1}, Grade::Good},
        {Source::WordByWord, {true, true, -1}, Grade::Hard},
        {Source::Spelling, {false, true, -1}, Grade::Again},
        {Source::Spelling, {true, false, 1000}, Grade::Good},
        {Source::Recall, {true, false, 3000}, Grade::Easy},
        {Source::Recall, {true, false, 5000}, Grade::Easy},
        {Source::Recall, {true, false, 5001}, Grade::Good},
        {Source::Recall, {true, false, -1}, Grade::Good},
        {Source::Recall, {true, true, 1000}, Grade::Hard},
        {Source::Recall, {false, false, 1000}, Grade::Again},
        {Source::ListenChoose, {true, false, 1000}, Grade::Good},
        {Source::ListenChoose, {true, true, 1000}, Grade::Hard},
        {Source::ListenChoose, {false, false, 1000}, Grade::Again},
        {Source::Dictation, {true, false, 2000}, Grade::Good},
        {Source::Dictation, {true, true, 2000}, Grade::Hard},
        {Source::SentenceInput, {true, false, 2000}, Grade::Good},
        {Source::SentenceInput, {false, false, 2000}, Grade::Again},
        {Source::DailyRecall, {true, false, 2000}, Grade::Easy},
        {Source::DailyDictation, {true, false, 2000}, Grade::Good},
        {Source::DailyListenChoose, {true, true, 2000}, Grade::Hard},
        {Source::DailySentence, {false, false, 2000}, Grade::Again},
    };
    for (const Row& r : rows) {
        // Prints the row's facts so a failing row can be told apart.
        SCOPED_TRACE(::testing::Message()
                     << "source " << int(r.source) << " right " << r.facts.right << " helped "
                     << r.facts.helped << " ms " << r.facts.answerMs);
        EXPECT_EQ(review::gradeFor(r.source, r.facts), r.grade);
    }
}

TEST(Grading, ListeningDrillsTestTheSoundCard) {
    // Both listening drills and their daily variants test the sound side, and every other listed
    // drill tests from the meaning.
    for (Source s : {Source::ListenChoose, Source::Dictation, Source::DailyListenChoose,
                     Source::DailyDictation})
        EXPECT_EQ(review::directionOf(s), Direction::FromSound) << int(s);
    for (Source s : {Source::WordByWord, Source::Spelling, Source::Recall, Source::SentenceInput,
                     Source::DailyRecall, Source::DailySentence})
        EXPECT_EQ(review::directionOf(s), Direction::FromMeaning) << int(s);
    EXPECT_EQ(review::kindOf(Source::SentenceInput), review::ItemKind::Sentence);
    EXPECT_EQ(review::kindOf(Source::Dictation), review::ItemKind::Word);
}

}  // namespace
