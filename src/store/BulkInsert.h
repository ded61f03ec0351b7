#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Inserts rows into a table of an open SQLite connection through the engine's own statement
// interface, one prepared statement for all of them. A lesson's thousands of rows then cost a
// couple of microseconds each instead of one query object's execution each.
class BulkInsert {
  public:
    BulkInsert(const QSqlDatabase& db, const QString& table, const QStringList& columns);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    bool isValid() const { return statement_ != nullptr; }
    // values: one per column in columns order, except that the one at skip (if any) is left out.
    // The new row's rowid goes to *rowid.
    bool insert(const QVector<QVariant>& values, int skip, qint64* rowid);
    // The engine's message of the last failure.
    QString error() const;

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    std::vector<QByteArray> texts_;  // the bound texts of the last row
};
