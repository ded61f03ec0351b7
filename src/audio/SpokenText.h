#pragma once

#include <QString>

// What the voices say for a shown text that has no spoken form of its own: the Spanish as
// shown, the Chinese without its bracketed notes and Latin-letter fragments. The course's
// clips and the learner's own entries are said by the same rules.
namespace speech {

// The text without its （…）/(…) notes, nested ones too.
QString withoutNotes(const QString& text);

// The meaning without （…）/(…) notes and Latin-letter fragments, with the punctuation those
// leave behind tidied.
QString speakableChinese(const QString& meaning);

// What the clip of a shown text says.
QString shownTextToSay(bool chinese, const QString& shown);

}  // namespace speech
