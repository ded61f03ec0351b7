#pragma once

#include <QStringList>
#include <QTextStream>

// vocalo-review replay [--retention R]: replays one new card's reviews, read as lines
// "ISO-8601-time grade" from `in`, through the scheduler with the fuzz off, and prints
// "grade scheduled_days stability difficulty due" for each. Returns the exit code: 0, or 2 for
// a bad argument or line (with the reason on `err`).
int runReviewCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err);
