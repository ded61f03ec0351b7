#pragma once

#include "store/StoreKeys.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>

class WorkingTable;

// The sentences of one lesson copied from the sentence book ("Sentence_Data", table TB_Sentence)
// into the working table TextTemp, in study order and in clear text.
namespace SentenceLesson {

// The other right answers of a lesson's exercises (TB_SentenceAlt), in clear text, by the
// exercise's answer and prompt: a sentence moved to the back of the queue keeps both.
using Alternatives = QHash<std::pair<QString, QString>, QStringList>;

// Loads the lesson into table (created anew from the TextTemp script), positioned on its first
// record; returns the number of sentences. JuZi and JuYi are deciphered with keys (a field that
// does not decipher is empty). The clips stay in the book and are read when asked for; a book
// without clips (the user sentence library) gives empty clips. alternatives, when given, is
// refilled with the lesson's other answers (none for a book without the table).
int load(WorkingTable& table, const QString& lesson, bool random, const StoreKeys::FieldKeys& keys,
         Alternatives* alternatives = nullptr);

}  // namespace SentenceLesson
