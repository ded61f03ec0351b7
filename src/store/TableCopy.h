#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

// Copies a table with its column definitions and every row (blobs included) from one database
// to another, replacing a table of the target name. All in one transaction on the target: on
// failure the target is left as it was. False when the source table does not exist.
bool copyTable(QSqlDatabase& from, const QString& fromTable, QSqlDatabase& to,
               const QString& toTable);

// The same with the rows given by row(0 … rowCount-1), values in fields order.
bool writeTable(QSqlDatabase& from, const QString& fromTable, QSqlDatabase& to,
                const QString& toTable, const QStringList& fields, int rowCount,
                const std::function<QVector<QVariant>(int)>& row);

bool tableExists(QSqlDatabase& db, const QString& table);
bool dropTable(QSqlDatabase& db, const QString& table);
