/*
 * Keeps a lesson's rows in a vector mirror while the table of the in-memory database keeps only
 * its columns: create runs the frame's script, and reopen loads whatever rows the engine holds
 * into the mirror and then empties the engine table. Every cursor move goes through setCurrent,
 * which sends afterScroll, or defers it while notifications are held. Whole-content changes are
 * bracketed by beginChange/endChange, or by holdNotifications/releaseNotifications for batches.
 * Reads fetch clip fields from their ClipSource by key and decipher sealed texts on first access.
 * saveTo writes complete rows out, and restoreFrom copies a saved table back in and reopens it.
 */
#include "store/WorkingTable.h"

#include "store/Databases.h"
#include "store/TableCopy.h"
#include "store/TableScript.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

// Doubles any embedded quote so the name stays one identifier; for example a"b becomes "a""b".
QString quoted(const QString& name) {
    return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"';
}

}  // namespace

WorkingTable::WorkingTable(QString tableName, QObject* parent)
    : QObject(parent), table_(std::move(tableName)) {}

QSqlDatabase WorkingTable::memory() const {
    return Databases::instance().database(QString::fromLatin1(Databases::kMemory));
}

int WorkingTable::column(const QString& field) const {
    return columns_.value(field.toLower(), -1);
}

bool WorkingTable::create(const QStringList& scriptLines) {
    QSqlDatabase db = memory();
    QSqlQuery query(db);
    // The engine's table holds no rows while open: the same script run again on an unchanged
    // schema would only build the same empty table.
    const qint64 version = query.exec(QStringLiteral("PRAGMA schema_version")) && query.next()
                               ? query.value(0).toLongLong()
                               : -1;
    query.finish();
    // The fast path needs an open table, a readable schema_version equal to the one recorded after
    // the last create, and an identical script. The rows are then discarded, IDs restart at 1 and
    // the cursor is forced to the first record.
    if (open_ && version >= 0 && version == schemaVersion_ && scriptLines == script_) {
        beginChange();
        rows_.clear();
        nextId_ = 1;
        endChange();
        setCurrent(0, true);
        return true;
    }
    close();
    // Cleared before running the script so that a failed create can never match the fast path
    // later.
    schemaVersion_ = -1;
    for (const QString& statement : translateTableScript(scriptLines)) {
        if (!query.exec(statement)) {
            reportDatabaseError(query.lastError().text());
            return false;
        }
    }
    if (!reopen()) return false;
    // Recorded only after the script and the load have both succeeded.
    script_ = scriptLines;
    if (query.exec(QStringLiteral("PRAGMA schema_version")) && query.next())
        schemaVersion_ = query.value(0).toLongLong();
    return true;
}

bool WorkingTable::reopen() {
    beginChange();
    const bool ok = loadRows();
    open_ = ok;
    endChange();
    if (ok) setCurrent(0, true);
    return ok;
}

void WorkingTable::close() {
    if (!open_ && rows_.empty()) return;
    beginChange();
    rows_.clear();
    current_ = 0;
    open_ = false;
    endChange();
}

bool WorkingTable::loadRows() {
    rows_.clear();
    nextId_ = 1;
    fields_.clear();
    columns_.clear();
    idColumn_ = -1;
    QSqlDatabase db = memory();
    if (!tableExists(db, table_)) return false;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The rowid comes first under its own alias, so record field 0 is the rowid and real field i
    // is stored at column i - 1.
    if (!query.exec(QStringLiteral("SELECT rowid AS vocalo_rowid, * FROM %1 ORDER BY rowid")
                        .arg(quoted(table_)))) {
        reportDatabaseError(query.lastError().text());
        return false;
    }
    const QSqlRecord record = query.record();
    for (int i = 1; i < record.count(); ++i) {
        fields_ << record.fieldName(i);
        columns_.insert(record.fieldName(i).toLower(), i - 1);
    }
    // Stays -1 when the table has no ID field; pushRow then leaves the values alone.
    idColumn_ = column(QStringLiteral("ID"));
    const int width = static_cast<int>(fields_.size());
    while (query.next()) {
        Row row;
        row.id = query.value(0).toLongLong();
        // One past the largest rowid loaded; for example, rows 3 and 7 give 8.
        nextId_ = std::max(nextId_, row.id + 1);
        row.values.resize(width);
        for (int i = 0; i < width; ++i) row.values[i] = query.value(i + 1);
        rows_.push_back(std::move(row));
    }
    query.finish();
    // From here on the rows live in the mirror only; the engine keeps the columns.
    if (!rows_.empty() && !query.exec(QStringLiteral("DELETE FROM %1").arg(quoted(table_)))) {
        reportDatabaseError(query.lastError().text());
        rows_.clear();
        return false;
    }
    return true;
}

void WorkingTable::setCurrent(int index, bool force) {
    // Clamps into the row range; for example, index 9 on 5 rows becomes 4. An empty table always
    // sits at 0.
    index = rows_.empty() ? 0 : std::clamp(index, 0, recordCount() - 1);
    const bool changed = force || index != current_;
    current_ = index;
    if (!changed) return;
    // While held, the scroll is only remembered; releaseNotifications sends it once.
    if (hold_ > 0) {
        pendingScroll_ = true;
        return;
    }
    emit afterScroll();
}

void WorkingTable::first() {
    setCurrent(0, true);
}

void WorkingTable::last() {
    setCurrent(recordCount() - 1, true);
}

bool WorkingTable::next() {
    if (isLast()) return false;
    setCurrent(current_ + 1, false);
    return true;
}

bool WorkingTable::prior() {
    if (current_ == 0) return false;
    setCurrent(current_ - 1, false);
    return true;
}

void WorkingTable::moveTo(int recNo) {
    setCurrent(recNo - 1, false);
}

QVariant WorkingTable::value(const QString& field) const {
    return valueAt(recNo(), field);
}

QVariant WorkingTable::valueAt(int recNo, const QString& field) const {
    const int c = column(field);
    if (c < 0 || recNo < 1 || recNo > recordCount()) return {};
    return read(rows_[static_cast<size_t>(recNo - 1)], c);
}

QVariant WorkingTable::read(const Row& row, int column) const {
    const quint32 bit = 1u << column;
    // The book is checked first; appendRows removes in-book columns from the sealed bits, so each
    // column follows at most one path.
    if (row.inBook & bit) return row.clips->fetch(fields_[column], row.key);
    if (row.sealed & bit) {
        // Clearing the bit and replacing the value in place makes every later read return the
        // plain text. A null value stays null.
        row.sealed &= ~bit;
        QVariant& value = row.values[column];
        if (!value.isNull()) value = row.texts->open(fields_[column], value.toString());
    }
    return row.values[column];
}

quint32 WorkingTable::columnBits(const QStringList& fields) const {
    quint32 bits = 0;
    for (const QString& field : fields) {
        const int c = column(field);
        if (c >= 0 && c < 32) bits |= 1u << c;
    }
    return bits;
}

bool WorkingTable::setValue(const QString& field, const QVariant& value) {
    const int c = column(field);
    if (c < 0 || rows_.empty()) return false;
    Row& row = rows_[static_cast<size_t>(current_)];
    row.values[c] = value;
    // A value set here replaces any book or sealed state, so read returns it exactly as given.
    row.inBook &= ~(1u << c);
    row.sealed &= ~(1u << c);
    if (hold_ == 0) emit rowChanged(current_);
    return true;
}

bool WorkingTable::append(const QVariantMap& values) {
    if (!open_) return false;
    QVector<QVariant> row(fields_.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int c = column(it.key());
        // Keys that match no field are ignored.
        if (c >= 0) row[c] = it.value();
    }
    beginChange();
    Row added;
    added.values = std::move(row);
    pushRow(std::move(added));
    endChange();
    setCurrent(recordCount() - 1, true);
    return true;
}

void WorkingTable::pushRow(Row row) {
    row.id = nextId_++;
    // The table's ID field always takes the assigned ID, whatever value was supplied for it.
    if (idColumn_ >= 0) row.values[idColumn_] = row.id;
    rows_.push_back(std::move(row));
}

bool WorkingTable::appendRows(std::vector<SourceRow> rows,
                              const std::shared_ptr<const ClipSource>& clips,
                              const std::shared_ptr<const SealedTexts>& texts) {
    if (!open_) return false;
    const quint32 inBook = clips ? columnBits(clips->fields()) : 0;
    const quint32 sealed = texts ? columnBits(texts->fields()) & ~inBook : 0;
    holdNotifications();
    rows_.reserve(rows_.size() + rows.size());
    for (SourceRow& source : rows) {
        Row row;
        row.values = std::move(source.values);
        row.values.resize(fields_.size());
        if (inBook) {
            row.clips = clips;
            row.key = source.key;
            row.inBook = inBook;
            for (int c = 0; c < fields_.size(); ++c) {
                // The stored value is dropped so that the mirror holds no clip data for in-book
                // columns.
                if (inBook & (1u << c)) row.values[c] = QVariant();
            }
        }
        if (sealed) {
            row.texts = texts;
            row.sealed = sealed;
        }
        pushRow(std::move(row));
    }
    // Because notifications are held, this only marks a pending scroll, which releaseNotifications
    // then sends once.
    first();
    releaseNotifications();
    return true;
}

bool WorkingTable::removeCurrent() {
    if (rows_.empty()) return false;
    beginChange();
    rows_.erase(rows_.begin() + current_);
    endChange();
    // Re-clamping the same index keeps the following row current, or moves to the preceding row
    // when the last one went.
    setCurrent(current_, true);
    return true;
}

bool WorkingTable::moveCurrentToBack() {
    if (rows_.empty()) return false;
    // Every field goes along, and so do the clips still in the book.
    Row kept = rows_[static_cast<size_t>(current_)];
    holdNotifications();
    removeCurrent();
    pushRow(std::move(kept));
    first();
    releaseNotifications();
    return true;
}

void WorkingTable::holdNotifications() {
    // Holds nest; only the outermost one sends aboutToReset, and beginChange/endChange stay silent
    // inside a hold.
    if (hold_++ == 0) emit aboutToReset();
}

void WorkingTable::releaseNotifications() {
    // A release without a matching hold is ignored; only the outermost release sends didReset and
    // any pending scroll.
    if (hold_ == 0 || --hold_ > 0) return;
    emit didReset();
    if (pendingScroll_) {
        pendingScroll_ = false;
        emit afterScroll();
    }
}

void WorkingTable::beginChange() {
    if (hold_ == 0) emit aboutToReset();
}

void WorkingTable::endChange() {
    if (hold_ == 0) emit didReset();
}

bool WorkingTable::saveTo(const QString& alias, const QString& savedTable) const {
    QSqlDatabase from = memory();
    QSqlDatabase to = Databases::instance().database(alias);
    if (!to.isOpen() || !open_) return false;
    return writeTable(from, table_, to, savedTable, fields_, recordCount(), [this](int r) {
        const Row& row = rows_[static_cast<size_t>(r)];
        // Rows with nothing in the book and nothing sealed are written as stored; otherwise read
        // fills each column, which also deciphers sealed texts in place.
        if (row.inBook == 0 && row.sealed == 0) return row.values;
        QVector<QVariant> values = row.values;
        for (int c = 0; c < fields_.size(); ++c) values[c] = read(row, c);
        return values;
    });
}

bool WorkingTable::restoreFrom(const QString& alias, const QString& savedTable) {
    // Closing first leaves the table closed whenever the restore fails.
    close();
    QSqlDatabase from = Databases::instance().database(alias);
    if (!from.isOpen() || !tableExists(from, savedTable)) return false;
    QSqlDatabase to = memory();
    if (!copyTable(from, savedTable, to, table_)) return false;
    return reopen();
}
