#pragma once

#include <QSqlDatabase>
#include <QString>

// Copies a table with its column definitions and every row (blobs included) from one database
// to another, replacing a table of the target name. All in one transaction on the target: on
// failure the target is left as it was. False when the source table does not exist.
bool copyTable(QSqlDatabase& from, const QString& fromTable, QSqlDatabase& to,
               const QString& toTable);

bool tableExists(QSqlDatabase& db, const QString& table);
bool dropTable(QSqlDatabase& db, const QString& table);
