/*
 * Wraps raw SQLite statements for fast inserts into one table. The constructor prepares a
 * single-row INSERT and, when rowsPerBatch exceeds one, a multi-row form. insert() binds typed
 * values for one row and returns its rowid. add() stores UTF-8 texts in a flat buffer and writes
 * each full batch at once, and finish() writes the remainder row by row.
 */
#include "store/BulkInsert.h"

#include "store/Databases.h"

#include <sqlite3.h>

namespace {

// Inner double quotes are doubled, so a"b becomes "a""b".
QString quoted(const QString& name) {
    return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"';
}

// The same storage classes the Qt driver gives each value type. Texts go to the engine in
// UTF-8, its own encoding, from a buffer held in texts until the row is written.
int bind(sqlite3_stmt* statement, int index, const QVariant& value,
         std::vector<QByteArray>& texts) {
    if (value.isNull()) return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()),
                                     SQLITE_TRANSIENT);
        }
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            return sqlite3_bind_int64(statement, index, value.toLongLong());
        case QMetaType::Double:
            return sqlite3_bind_double(statement, index, value.toDouble());
        default: {
            // Bound as SQLITE_STATIC, so the engine reads the bytes in place and the buffer must
            // outlive the step.
            texts.push_back(value.toString().toUtf8());
            return sqlite3_bind_text(statement, index, texts.back().constData(),
                                     int(texts.back().size()), SQLITE_STATIC);
        }
    }
}

}  // namespace

BulkInsert::BulkInsert(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                       int rowsPerBatch)
    : db_(engineHandle(db)), columns_(int(columns.size())), rowsPerBatch_(rowsPerBatch) {
    if (!db_) return;
    QStringList names, marks;
    for (const QString& column : columns) {
        names << quoted(column);
        marks << QStringLiteral("?");
    }
    const QString head =
        QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(quoted(table), names.join(','));
    const QString row = '(' + marks.join(',') + ')';
    const auto prepare = [this](const QString& sql) {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &statement, nullptr) !=
            SQLITE_OK) {
            sqlite3_finalize(statement);
            return static_cast<sqlite3_stmt*>(nullptr);
        }
        return statement;
    };
    statement_ = prepare(head + row);
    // A failed batch form also finalizes the single form, so isValid() is false and every call
    // returns false.
    if (statement_ && rowsPerBatch_ > 1) {
        // With 3 rows per batch and 2 columns this ends VALUES (?,?),(?,?),(?,?), which has six
        // places.
        batch_ = prepare(head + QStringList(rowsPerBatch_, row).join(','));
        if (!batch_) {
            sqlite3_finalize(statement_);
            statement_ = nullptr;
        }
    }
}

BulkInsert::~BulkInsert() {
    sqlite3_finalize(statement_);
    sqlite3_finalize(batch_);
}

bool BulkInsert::add(std::span<const QByteArrayView> texts) {
    if (!statement_ || int(texts.size()) != columns_) return false;
    for (const QByteArrayView text : texts) {
        pendingBytes_.append(text);
        pendingEnds_.push_back(pendingBytes_.size());
    }
    // With 2 columns and 3 rows per batch, the third add() leaves six texts pending, rows is 3,
    // and they go out in one statement.
    const int rows = int(pendingEnds_.size()) / columns_;
    if (rows < rowsPerBatch_) return true;
    const bool done = write(batch_ ? batch_ : statement_, 0, rows);
    pendingBytes_.resize(0);  // its room serves the next batch
    pendingEnds_.clear();
    return done;
}

bool BulkInsert::finish() {
    const size_t rows = pendingEnds_.size() / size_t(columns_);
    bool done = true;
    // The remainder, fewer than a batch, uses the single-row statement. The first failure stops
    // the loop, and the pending rows are dropped either way.
    for (size_t row = 0; row < rows && done; ++row) done = write(statement_, row, 1);
    pendingBytes_.clear();
    pendingEnds_.clear();
    return done;
}

bool BulkInsert::write(sqlite3_stmt* statement, size_t first, int rows) {
    if (!statement) return false;
    sqlite3_reset(statement);
    // The texts stay where they are until the statement has run: the engine need not copy them.
    const char* bytes = pendingBytes_.constData();
    const size_t from = first * size_t(columns_);
    for (size_t i = from; i < from + size_t(rows) * size_t(columns_); ++i) {
        // Each text runs from the previous end to its own: texts "ab" and "c" end at 2 and 3,
        // giving spans 0–2 and 2–3.
        const qsizetype start = i == 0 ? 0 : pendingEnds_[i - 1];
        if (sqlite3_bind_text(statement, int(i - from + 1), bytes + start,
                              int(pendingEnds_[i] - start), SQLITE_STATIC) != SQLITE_OK)
            return false;
    }
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

bool BulkInsert::insert(const QVector<QVariant>& values, int skip, qint64* rowid) {
    if (!statement_) return false;
    sqlite3_reset(statement_);
    // The last row's texts are let go only now that every place is bound anew.
    std::vector<QByteArray> texts;
    texts.reserve(size_t(values.size()));
    int index = 0;
    for (int i = 0; i < values.size(); ++i) {
        // The skipped value takes no place: with four values and skip 0, places 1 to 3 get values
        // 1 to 3.
        if (i != skip && bind(statement_, ++index, values[i], texts) != SQLITE_OK) return false;
    }
    // The swap keeps this row's texts alive through the step, and the previous row's are freed
    // when texts goes out of scope.
    texts_.swap(texts);
    if (sqlite3_step(statement_) != SQLITE_DONE) return false;
    *rowid = sqlite3_last_insert_rowid(db_);
    return true;
}

QString BulkInsert::error() const {
    return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("no SQLite connection");
}
