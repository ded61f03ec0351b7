#pragma once

#include <QString>
#include <QStringList>

// The learner's own files at start (before the settings are opened).
namespace LearnerFiles {

// When they are kept apart from the program folder (see ProgramFolder): makes the config and
// data folders and, on the first run, the learner's library as a copy of the installed empty
// one. Then removes stale temporary files of our own writers. Returns the files removed.
QStringList prepare();

// Temporary files that a writer killed mid-write left beside Config.ini and
// data\WZStrList.dat ("<name>.XXXXXX", the pattern of QSaveFile), if untouched for
// minAgeSeconds (a younger one may belong to another running copy). Returns the files removed.
QStringList removeStaleTemporaries(int minAgeSeconds = 10);

}  // namespace LearnerFiles
