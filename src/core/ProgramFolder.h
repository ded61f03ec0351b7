#pragma once

#include <QString>

// Every file the program touches is named by its place under the program folder (the
// executable's folder, or <prefix>/share/vocalo for an installed program). Paths are written
// Windows-style ("data\TempDB.dat"); names match without regard to case, so "data\TempDB.dat"
// finds "Data/TempDB.dat".
//
// The learner's own files follow the program folder while it is writable (a build tree, a
// portable copy). An installed program, or a program folder the learner cannot write, keeps
// them under the same names in the XDG folders: Config.ini in the config folder; u_Data.dat,
// TempDB.dat, WZStrList.dat, Temp\ and Backup\ in the data folder. path() sends each name to
// its place, so callers never choose.
namespace ProgramFolder {

// The program folder with a trailing separator.
QString root();

// Points the program folder elsewhere (tests, tools); an empty path restores the default.
void setRoot(const QString& folder);

// Resolves a relative path under the program folder, matching each existing component
// without regard to case. Components that do not exist yet keep the given spelling.
QString path(const QString& relative);

// Same resolution under any base folder (no learner files sent elsewhere).
QString resolve(const QString& base, const QString& relative);

// A Windows-only absolute default such as "C:\Vocalo西班牙语MP3" becomes the same name in
// the user's home folder; other paths are returned unchanged.
QString homeDefault(const QString& windowsPath);

// True when the learner's files live in the XDG folders below (decided once per root).
bool learnerFilesApart();
// $XDG_CONFIG_HOME/vocalo/ and $XDG_DATA_HOME/vocalo/, with trailing separators.
QString configFolder();
QString dataFolder();

}  // namespace ProgramFolder
