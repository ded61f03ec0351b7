#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The learner's library (u_Data.dat) grows by numbered steps: its user_version names the last
// step applied. Step 1 is the libraries' own tables; later steps only add new tables. A file
// made before versions were written (user_version 0 with the step-1 tables) counts as 1.
namespace UserSchema {

// The version this program writes.
int currentVersion();

// The version of the open file: user_version, or 1 for an unversioned file that holds the
// step-1 tables, 0 for an empty one; nothing when it cannot be read.
std::optional<int> versionOf(QSqlDatabase& db);

// Runs the missing steps on db, each in one transaction. Nothing on success, else the problem
// in the learner's words; a file newer than the program is refused and left unchanged.
std::optional<QString> upgrade(QSqlDatabase& db);

// The statements of one step (1 … currentVersion()).
QStringList step(int version);

// The table holding the clips of an entry table's rows (TB_Word, TB_Sentence), by their ID;
// empty for other tables.
QString clipTable(const QString& entryTable);

}  // namespace UserSchema
