#pragma once

#include <QString>

// The row ids of the word and sentence tables. Each lesson owns a block of ids keyed by its
// book and name, and its rows take the ids of the block in study order. A rebuilt book so keeps
// the ids of every lesson whose rows did not change, whatever other lessons gain or lose, and a
// learner's open lesson or saved drill still points at the same rows. Ids stay below 2^31.
namespace coursegen {

inline constexpr int kRowsPerLesson = 2048;

// The block of a lesson (0 … 2^20 - 1).
qint64 rowBlockOf(const QString& book, const QString& lesson);

// The id of the row at `position` (0 … kRowsPerLesson - 2) of a lesson.
qint64 rowIdOf(const QString& book, const QString& lesson, int position);

}  // namespace coursegen
