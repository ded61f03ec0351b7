#pragma once

#include "CourseModel.h"
#include "Diagnostics.h"

#include <QSet>
#include <QString>
#include <QStringList>

// The first-use check: a sentence book that follows a word book (catalogue.txt) may use in its
// n-th lesson only the words of that book's first n lessons, the grammar words allowed from
// those lessons and the names of allowed.txt. Words are matched with their inflections: plural
// and feminine forms, the conjugation of the verbs, pronouns attached to a verb.
namespace coursegen {

// The words of a Spanish text in lower case, without punctuation and numbers.
QStringList spanishWords(const QString& text);

// The forms one word-list entry teaches (every word of a phrase, inflected by its tag).
QSet<QString> formsOf(const QString& word, const QString& partOfSpeech);

// Whether a word of a text is a known form, also with object pronouns attached (probármela).
bool isKnownForm(const QString& word, const QSet<QString>& known);

// Warnings for the words of each followed sentence lesson that no list up to it teaches.
void checkFirstUse(const Course& course, Diagnostics& diagnostics);

}  // namespace coursegen
