#pragma once

#include "SpeechSource.h"
#include "audio/SpokenText.h"

#include <QString>
#include <QStringList>

// What the voices say for a course text. A text may carry a spoken form (an "es=" or "zh="
// column) that only the clip uses; without one the Spanish is said as shown and the Chinese
// without its bracketed notes and Latin-letter fragments.
namespace coursegen {

inline const QString kSpanishSpokenPrefix = QStringLiteral("es=");
inline const QString kChineseSpokenPrefix = QStringLiteral("zh=");

// "es=…" or "zh=…".
bool isSpokenColumn(const QString& column);

// The program says the learner's own entries by the same rules.
using speech::speakableChinese;
using speech::withoutNotes;

// What the clip of a shown text says: its spoken form when given, else the text itself
// (Chinese made speakable).
QString textToSay(Voice voice, const QString& shown, const QString& spoken);

// The common 多音字 the Chinese voice may read with the wrong syllable; a text holding one
// needs a spoken form.
const QString& polyphonicCharacters();
// The 多音字 of a text, each once, in order.
QString polyphonicIn(const QString& text);

// Latin-letter runs of spoken Chinese that are not numbered pinyin syllables ("di4", "lv4").
QStringList strayLatin(const QString& spokenChinese);

}  // namespace coursegen
