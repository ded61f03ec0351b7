/*
 * Wraps one prepared SQLite statement on the engine handle of a Qt connection and reads column
 * values directly from it. The constructor prepares the statement, bind fills parameters, next
 * steps through rows, and the accessors read the current row. Repeated caches one column's decoded
 * text between rows.
 */
#include "store/RowReader.h"

#include "store/Databases.h"

#include <sqlite3.h>
#include <QVariant>
#include <cstring>

namespace {

QString textOf(sqlite3_stmt* statement, int column) {
    // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count is that of the
    // UTF-8 text just fetched.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!bytes) return {};
    return QString::fromUtf8(bytes, sqlite3_column_bytes(statement, column));
}

}  // namespace

QString RowReader::Repeated::take(sqlite3_stmt* statement, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = bytes ? sqlite3_column_bytes(statement, column) : 0;
    // The bytes are compared with the last row's, and null is told apart from an empty text.
    // first_ forces a decode on the first call even when the stored state would match.
    const bool same = !first_ && null_ == !bytes && bytes_.size() == size &&
                      std::memcmp(bytes_.constData(), bytes, size_t(size)) == 0;
    if (!same) {
        first_ = false;
        null_ = !bytes;
        bytes_ = bytes ? QByteArray(bytes, size) : QByteArray();
        text_ = bytes ? QString::fromUtf8(bytes, size) : QString();
    }
    return text_;
}

RowReader::RowReader(const QSqlDatabase& db, const QString& sql) : db_(engineHandle(db)) {
    // Without an engine handle nothing is prepared, so isValid is false and error reports the
    // missing connection.
    if (!db_) return;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &statement_, nullptr) !=
        SQLITE_OK) {
        statement_ = nullptr;
        failed_ = true;
    }
}

RowReader::~RowReader() {
    sqlite3_finalize(statement_);
}

bool RowReader::bind(int index, const QString& text) {
    if (!statement_) return false;
    // SQLITE_TRANSIENT makes SQLite copy the text, so it may be a temporary. The length is in
    // bytes, which is two per UTF-16 unit.
    return sqlite3_bind_text16(statement_, index, text.utf16(), int(text.size()) * 2,
                               SQLITE_TRANSIENT) == SQLITE_OK;
}

bool RowReader::next() {
    if (!statement_ || failed_) return false;
    const int step = sqlite3_step(statement_);
    if (step == SQLITE_ROW) return true;
    // Reaching the end (SQLITE_DONE) is not a failure. Any other step result sets failed_, and
    // later calls to next then return false without stepping.
    failed_ = step != SQLITE_DONE;
    return false;
}

QString RowReader::error() const {
    return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("no SQLite connection");
}

bool RowReader::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

qint64 RowReader::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

QString RowReader::text(int column) const {
    return textOf(statement_, column);
}
