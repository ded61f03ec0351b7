#include "store/WorkingTable.h"

#include "store/Databases.h"
#include "store/TableCopy.h"
#include "store/TableScript.h"

#include <QSqlError>
#include <QSqlRecord>

namespace {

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
    close();
    insert_.reset();  // the statement belongs to the table being dropped
    QSqlDatabase db = memory();
    QSqlQuery query(db);
    for (const QString& statement : translateTableScript(scriptLines)) {
        if (!query.exec(statement)) {
            reportDatabaseError(query.lastError().text());
            return false;
        }
    }
    return reopen();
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
    insert_.reset();
    rows_.clear();
    fields_.clear();
    columns_.clear();
    idColumn_ = -1;
    QSqlDatabase db = memory();
    if (!tableExists(db, table_)) return false;
    QSqlQuery query(db);
    query.setForwardOnly(true);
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
    idColumn_ = column(QStringLiteral("ID"));
    const int width = static_cast<int>(fields_.size());
    while (query.next()) {
        Row row{query.value(0).toLongLong(), QVector<QVariant>(width)};
        for (int i = 0; i < width; ++i) row.values[i] = query.value(i + 1);
        rows_.push_back(std::move(row));
    }
    return true;
}

void WorkingTable::setCurrent(int index, bool force) {
    index = rows_.empty() ? 0 : std::clamp(index, 0, recordCount() - 1);
    const bool changed = force || index != current_;
    current_ = index;
    if (!changed) return;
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
    return rows_[static_cast<size_t>(recNo - 1)].values[c];
}

bool WorkingTable::setValue(const QString& field, const QVariant& value) {
    const int c = column(field);
    if (c < 0 || rows_.empty()) return false;
    QSqlDatabase db = memory();
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("UPDATE %1 SET %2=? WHERE rowid=?").arg(quoted(table_), quoted(fields_[c])));
    query.addBindValue(value);
    query.addBindValue(rows_[static_cast<size_t>(current_)].id);
    if (!query.exec()) {
        reportDatabaseError(query.lastError().text());
        return false;
    }
    rows_[static_cast<size_t>(current_)].values[c] = value;
    if (hold_ == 0) emit rowChanged(current_);
    return true;
}

bool WorkingTable::insertRow(const QVector<QVariant>& values, qint64* id) {
    if (!insert_) {
        QStringList names, marks;
        for (int i = 0; i < fields_.size(); ++i) {
            if (i == idColumn_) continue;  // the engine numbers the rows
            names << quoted(fields_[i]);
            marks << QStringLiteral("?");
        }
        insert_.emplace(memory());
        insert_->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(quoted(table_), names.join(','), marks.join(',')));
    }
    int position = 0;
    for (int i = 0; i < fields_.size(); ++i) {
        if (i != idColumn_) insert_->bindValue(position++, values[i]);
    }
    if (!insert_->exec()) {
        reportDatabaseError(insert_->lastError().text());
        return false;
    }
    *id = insert_->lastInsertId().toLongLong();
    return true;
}

bool WorkingTable::append(const QVariantMap& values) {
    if (!open_) return false;
    QVector<QVariant> row(fields_.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int c = column(it.key());
        if (c >= 0) row[c] = it.value();
    }
    qint64 id = 0;
    if (!insertRow(row, &id)) return false;
    if (idColumn_ >= 0) row[idColumn_] = id;
    beginChange();
    rows_.push_back({id, row});
    endChange();
    setCurrent(recordCount() - 1, true);
    return true;
}

bool WorkingTable::removeCurrent() {
    if (rows_.empty()) return false;
    QSqlDatabase db = memory();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoted(table_)));
    query.addBindValue(rows_[static_cast<size_t>(current_)].id);
    if (!query.exec()) {
        reportDatabaseError(query.lastError().text());
        return false;
    }
    beginChange();
    rows_.erase(rows_.begin() + current_);
    endChange();
    setCurrent(current_, true);
    return true;
}

bool WorkingTable::moveCurrentToBack() {
    if (rows_.empty()) return false;
    QVariantMap kept;
    const Row& row = rows_[static_cast<size_t>(current_)];
    for (int i = 0; i < fields_.size(); ++i) {
        if (i != idColumn_) kept.insert(fields_[i], row.values[i]);
    }
    holdNotifications();
    const bool ok = removeCurrent() && append(kept);
    first();
    releaseNotifications();
    return ok;
}

void WorkingTable::holdNotifications() {
    if (hold_++ == 0) emit aboutToReset();
}

void WorkingTable::releaseNotifications() {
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
    if (!to.isOpen()) return false;
    return copyTable(from, table_, to, savedTable);
}

bool WorkingTable::restoreFrom(const QString& alias, const QString& savedTable) {
    close();
    insert_.reset();
    QSqlDatabase from = Databases::instance().database(alias);
    if (!from.isOpen() || !tableExists(from, savedTable)) return false;
    QSqlDatabase to = memory();
    if (!copyTable(from, savedTable, to, table_)) return false;
    return reopen();
}
