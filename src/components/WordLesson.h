#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "store/StoreKeys.h"

class WorkingTable;

// The words of one lesson copied from the book's word database ("Word_Data", table TB_Word) into
// a frame's working table, in study order and in clear text.
namespace WordLesson {

enum class Variant {
    Learning,  // WordTemp of the word learning frame and the games
    Review,    // WordTemp of the word review frame (single-byte text fields)
    Mini       // WordMiniTemp of the mini word window
};

// The script that drops and creates the working table.
QStringList tableScript(Variant variant);
QString tableName(Variant variant);

// "[" + part of speech + "] " + meaning; the meaning alone without a part of speech; "无" (when
// noneText is set) without a meaning. An empty text counts as missing.
QString meaningText(const QVariant& ciXing, const QVariant& ciYi, bool noneText = true);

// Loads the lesson into table (created anew), positioned on its first record; returns the number
// of words. DanCi and CiYi are deciphered with keys; GD_Flag starts at "0". The two clips stay in
// the book: the table reads a word's clip by its key when the clip is asked for.
int load(WorkingTable& table, const QString& lesson, bool random, Variant variant,
         const StoreKeys::FieldKeys& keys);

}  // namespace WordLesson
