#pragma once

#include <QString>
#include <QStringList>

// The learner's own files at start (before the settings are opened).
namespace LearnerFiles {

// When they are kept apart from the program folder (see ProgramFolder): makes the config and
// data folders and, on the first run, the learner's library as a copy of the installed empty
// one.
void prepare();

// Temporary files that a writer killed mid-write left beside Config.ini, in the data folder
// and in moreFolders (the backup and output folders): the atomic writer's "*.vtmp", older
// writers' "<name>.XXXXXX" of Config.ini and WZStrList.dat, a restore's "u_Data.dat.restore"
// and a backup's "*.dat.part", with their SQLite journals; only those untouched for
// minAgeSeconds (a younger one may belong to another running copy). Returns those removed.
QStringList removeStaleTemporaries(const QStringList& moreFolders = {}, int minAgeSeconds = 10);

}  // namespace LearnerFiles
