#pragma once

#include "review/ReviewTypes.h"

class DrillHost;

// Sends a drill's verdict on the working table's current word (or sentence) to the daily review,
// when the frame's context has one. shownAtMs: when the item showed (Clock::nowMs()), to time a
// recollection; negative when the drill does not time it.
void feedReview(DrillHost& host, review::Source source, bool right, qint64 shownAtMs = -1);

class AnswerBox;
// The same for a typed answer, judged as the box judges it.
void feedTypedReview(DrillHost& host, review::Source source, AnswerBox& box);
