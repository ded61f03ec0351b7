#pragma once

#include <QString>

// Every file the program touches lives under its program folder (the executable's folder).
// Paths are written Windows-style ("data\TempDB.dat"); names match without regard to case,
// so "data\TempDB.dat" finds "Data/TempDB.dat".
namespace ProgramFolder {

// The program folder with a trailing separator.
QString root();

// Points the program folder elsewhere (tests, tools); an empty path restores the default.
void setRoot(const QString& folder);

// Resolves a relative path under the program folder, matching each existing component
// without regard to case. Components that do not exist yet keep the given spelling.
QString path(const QString& relative);

// Same resolution under any base folder.
QString resolve(const QString& base, const QString& relative);

// A Windows-only absolute default such as "C:\Vocalo西班牙语MP3" becomes the same name in
// the user's home folder; other paths are returned unchanged.
QString homeDefault(const QString& windowsPath);

}  // namespace ProgramFolder
