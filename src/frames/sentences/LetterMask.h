#pragma once

#include <QString>

// The sentence as the "对位练习" drill shows it: every character becomes "*" except the space,
// ". , ’ ? ! -" and the digits, which stay. The mask has the sentence's length, so the learner
// sees where each word and sign goes.
QString letterMask(const QString& sentence);
