#pragma once

#include <QString>
#include <optional>

// Whole-file work on the learner's library, outside the database registry: consistent copies
// through SQLite's online backup API and the check that a file is a user library at all.
namespace UserDataFile {

// Copies the database at source into a fresh file at target (replaced if present): the pages
// are read as one consistent snapshot, written to a temporary file beside target and renamed
// over it, so target is never half written. The problem in the learner's words, or nothing.
std::optional<QString> snapshot(const QString& source, const QString& target);

// Nothing when path opens as an SQLite database, passes SQLite's quick check and holds every
// table of the user library; else what is wrong with it.
std::optional<QString> checkUserLibrary(const QString& path);

}  // namespace UserDataFile
