#pragma once

#include <QString>
#include <QStringList>

// The scripts that drop and create the frames' working tables in "MEMORY", one line each.
namespace WorkingTableScripts {

// WordTemp of the word learning frame and the games; WordMiniTemp of the mini word window and
// SoundTemp of the word linking game have the same fields under their own name.
QStringList words(const QString& table = QStringLiteral("WordTemp"));
// WordTemp of the word review frame: five text fields are single-byte strings.
QStringList reviewWords();
// TextTemp of the sentence reading frame.
QStringList sentences();
// WordTextTemp of the voice repeat and MP3 production frames: word or sentence fields.
QStringList wordsOrSentences(bool words);

}  // namespace WorkingTableScripts
