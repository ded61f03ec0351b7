/*
 * Maps a drill's verdict to an FSRS grade and names the direction and kind of card the drill
 * tests, which the recorder uses to key and grade the card.
 */
#include "review/Grading.h"

namespace review {

Grade gradeFor(Source source, const VerdictFacts& facts) {
    // Checked first, so a wrong answer counts Again even when help was given.
    if (!facts.right) return Grade::Again;
    if (facts.helped) return Grade::Hard;
    const bool recall = source == Source::Recall || source == Source::DailyRecall;
    // Untimed answers (negative) fall through to Good; exactly 5000 ms still counts Easy.
    if (recall && facts.answerMs >= 0 && facts.answerMs <= kEasyRecallMs) return Grade::Easy;
    return Grade::Good;
}

Direction directionOf(Source source) {
    switch (source) {
        case Source::ListenChoose:
        case Source::Dictation:
        case Source::DailyListenChoose:
        case Source::DailyDictation:
            return Direction::FromSound;
        default:
            return Direction::FromMeaning;
    }
}

ItemKind kindOf(Source source) {
    return source == Source::SentenceInput || source == Source::DailySentence ? ItemKind::Sentence
                                                                              : ItemKind::Word;
}

}  // namespace review
