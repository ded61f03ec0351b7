#pragma once

#include "ClipMaker.h"
#include "Diagnostics.h"
#include "SpeechSource.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace coursegen {

// The table of a sentence book that holds the other right answers of its exercises: the id
// of the sentence row (TB_Sentence.rowid) and an answer, enciphered like JuZi.
inline const QString kAlternativeTable = QStringLiteral("TB_SentenceAlt");

// The table of m_Data.dat that lists the documents of each lesson (grammar sections, culture
// note) in the order the course names them: Section ("words" or "sentences"), Lesson, and
// Title (the document's caption, its title in the grammar documents).
inline const QString kLessonDocTable = QStringLiteral("TB_LessonDoc");

struct BuildOptions {
    QString course;      // the course folder
    QString out;         // the program folder: Data/, MuteData/, Help/ and the sounds go here
    QString cache;       // clip and picture cache; empty: <out>/.coursegen-cache
    int jobs = 0;        // worker threads; 0: one per core
    bool force = false;  // rewrite every output even when its inputs are unchanged
    SpeechSource* speech = nullptr;           // nullptr: espeak-ng
    std::function<void(const QString&)> log;  // progress lines; may be empty
};

struct BuildResult {
    bool ok = false;
    Diagnostics diagnostics;
    QStringList written;   // outputs written, relative to the program folder
    QStringList upToDate;  // outputs left as they were
    ClipMaker::Stats clips;
    int pictures = 0;  // icons and pictures drawn (not cached)
};

// Reads and checks the course, then writes every output whose inputs changed. u_Data.dat
// and TempDB.dat (the learner's data) are created only when they do not exist.
BuildResult buildCourse(const BuildOptions& options);

// The default cache folder for a program folder.
QString defaultCacheFolder(const QString& out);

}  // namespace coursegen
