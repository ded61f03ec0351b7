#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <span>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Inserts rows into a table of an open SQLite connection through the engine's own statement
// interface, one prepared statement for all of them. A lesson's thousands of rows then cost a
// couple of microseconds each instead of one query object's execution each.
class BulkInsert {
  public:
    // rowsPerBatch > 1: add() gathers rows and writes that many with one multi-row statement.
    BulkInsert(const QSqlDatabase& db, const QString& table, const QStringList& columns,
               int rowsPerBatch = 1);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    bool isValid() const { return statement_ != nullptr; }
    // values: one per column in columns order, except that the one at skip (if any) is left out.
    // The new row's rowid goes to *rowid.
    bool insert(const QVector<QVariant>& values, int skip, qint64* rowid);
    // A row of texts in UTF-8, one per column, written with the next full batch (an
    // AUTOINCREMENT table's sequence and a statement's set-up are paid once per batch); finish()
    // writes the rest. The bytes are copied at once. False when a write failed.
    bool add(std::span<const QByteArrayView> texts);
    bool finish();
    // The engine's message of the last failure.
    QString error() const;

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    sqlite3_stmt* batch_ = nullptr;  // the multi-row form
    // Binds rows of the pending texts from row first on and runs the statement.
    bool write(sqlite3_stmt* statement, size_t first, int rows);

    int columns_ = 0;
    int rowsPerBatch_ = 1;
    // The rows add() has taken and not yet written: their texts one after the other in
    // pendingBytes_, where each ends at pendingEnds_.
    QByteArray pendingBytes_;
    std::vector<qsizetype> pendingEnds_;
    std::vector<QByteArray> texts_;  // the bound texts of the last row insert() wrote
};
