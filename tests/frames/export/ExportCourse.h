#pragma once

#include <QStringList>

// The course of the export tests in the current program folder: the word book 现代西班牙语 with
// lesson "现代西班牙语第一册第01课" (uno, dos, tres) and the text book 西班牙语会话 with
// "问候-情景会话" (two sentences, the second one's Chinese clip a WAV recording); every clip a
// tone of its own.
extern const QStringList kWords;
extern const QStringList kSentences;
void writeExportCourse();
