#pragma once

#include <QString>

// Where a listening file goes: "<output folder>/<book>-单词/<lesson>.mp3" (or "-句子" for
// text) with its ".lrc" beside it. Book and lesson names may come from the learner's own
// library, so each becomes one plain file name: no separator or ".." can lead elsewhere.
namespace exportnaming {

// The name with path separators, reserved characters (: * ? " < > |) and control characters
// replaced by "_", and leading/trailing spaces and dots dropped; "_" when nothing is left.
QString safeName(const QString& name);

struct Paths {
    QString folder;  // the book folder
    QString mp3;
    QString lrc;
};
Paths paths(const QString& outputFolder, const QString& book, const QString& lesson, bool text);

}  // namespace exportnaming
