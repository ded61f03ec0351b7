#pragma once

#include "store/StoreKeys.h"

#include <QString>

class WorkingTable;

// The sentences of one lesson copied from the sentence book ("Sentence_Data", table TB_Sentence)
// into the working table TextTemp, in study order and in clear text.
namespace SentenceLesson {

// Loads the lesson into table (created anew from the TextTemp script), positioned on its first
// record; returns the number of sentences. JuZi and JuYi are deciphered with keys (a field that
// does not decipher is empty). The clips stay in the book and are read when asked for; a book
// without clips (the user sentence library) gives empty clips.
int load(WorkingTable& table, const QString& lesson, bool random, const StoreKeys::FieldKeys& keys);

}  // namespace SentenceLesson
