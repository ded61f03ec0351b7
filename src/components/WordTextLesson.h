#pragma once

#include "store/StoreKeys.h"

#include <QString>

class WorkingTable;

// The words or the sentences of one lesson in WordTextTemp, the working table of the frames that
// take either (voice repeat, MP3 production): text deciphered at load, the two clips left in the
// book and read by the row's key when asked for.
namespace WordTextLesson {

enum class Content { Words, Text };

inline const QString kTable = QStringLiteral("WordTextTemp");

// The book alias the lesson is read from: "Word_Data" (TB_Word) or "Sentence_Data"
// (TB_Sentence).
QString bookAlias(Content content);
// The Spanish and the Chinese text field of the working table: DanCi/CiYi or JuZi/JuYi.
QString spanishField(Content content);
QString chineseField(Content content);

// Creates the table anew and fills it with the lesson in study order, on its first record;
// returns the number of items. A null or undecipherable text stays empty.
int load(WorkingTable& table, Content content, const QString& lesson, bool random,
         const StoreKeys::FieldKeys& keys);

}  // namespace WordTextLesson
