#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The check a file must pass before it may become the learner's library: its schema must be
// exactly the one this program makes (the UserSchema steps run on an empty database), with no
// trigger, view or other object of its own that the program's next write would set off.
namespace UserFileCheck {

// The schema of db as sorted lines: every object (type, name, table), every table's columns
// (name, declared type, not-null, default, primary key, hidden), rowid and strict flags,
// indexes with their columns, and foreign keys. Names compare without case, as SQLite's do.
QStringList shape(QSqlDatabase& db);

// The shape of a library made by this program at its current version.
const QStringList& referenceShape();

// Makes the open copy db a library of the current version and checks it: quick check, WAL
// turned into a rollback journal, an older file upgraded, a newer or empty one refused, then
// the shape compared. Nothing when it may be restored, else what is wrong in the learner's
// words. db must be a private copy: it is written.
std::optional<QString> makeCurrent(QSqlDatabase& db);

// makeCurrent on the file at path, through a connection of its own.
std::optional<QString> makeCurrent(const QString& path);

}  // namespace UserFileCheck
