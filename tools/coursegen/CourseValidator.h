#pragma once

#include "CourseModel.h"
#include "Diagnostics.h"

namespace coursegen {

// The names the program opens when nothing has been chosen yet.
inline const QString kDefaultWordBook = QStringLiteral("现代西班牙语");
inline const QString kDefaultWordUnit = QStringLiteral("现代西班牙语第一册");
inline const QString kDefaultWordLesson = QStringLiteral("现代西班牙语第一册第01课");
inline const QString kDefaultSentenceBook = QStringLiteral("西班牙语会话");
inline const QString kDefaultSentenceUnit = QStringLiteral("问候");
inline const QString kDefaultSentenceLesson = QStringLiteral("问候-情景会话");
// The games open the word database under the sentence defaults and need 15 words.
inline constexpr int kGameWords = 15;

// The user libraries listed in the catalogue by the builder.
inline const QString kUserWordBook = QStringLiteral("用户词库");
inline const QString kUserSentenceBook = QStringLiteral("用户句子");
inline const QString kUserFile = QStringLiteral("u_Data.dat");

// Checks everything a build relies on; problems go to diagnostics with file and line.
void validateCourse(const Course& course, Diagnostics& diagnostics);

// A database file name the catalogue may name: a plain file name (no folder, no "..") that
// is not one of the fixed Data files.
bool isPlainBookFileName(const QString& name, QString* why = nullptr);

}  // namespace coursegen
