#pragma once

#include "review/ReviewTypes.h"

namespace review {

// What a drill knows when it gives its verdict.
struct VerdictFacts {
    bool right = false;
    // Right only after help: the hint, a replay of the clip, or a second try.
    bool helped = false;
    // From the item showing to the verdict; negative when the drill does not time it.
    qint64 answerMs = -1;
};

// Recall answered right, unhelped, within this time counts as easy.
constexpr qint64 kEasyRecallMs = 5000;

// Wrong → Again; right after help → Hard; right at once in recall within kEasyRecallMs → Easy;
// other right answers → Good.
Grade gradeFor(Source source, const VerdictFacts& facts);

// The direction and kind of item a drill tests.
Direction directionOf(Source source);
ItemKind kindOf(Source source);

}  // namespace review
