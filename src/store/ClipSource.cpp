#include "store/ClipSource.h"

#include "core/ProgramFolder.h"
#include "store/Databases.h"
#include "store/RowReader.h"
#include "store/UserSchema.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString quoted(const QString& name) {
    return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"';
}

// Whether the statement naming the column compiles: cheaper than reading the table's whole
// description at every lesson open. Brackets, as a double-quoted unknown name would be taken
// for a string.
bool hasColumn(const QSqlDatabase& db, const QString& table, const QString& column) {
    const auto bracketed = [](const QString& name) {
        return '[' + QString(name).remove(']') + ']';
    };
    return RowReader(
               db,
               QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(bracketed(column), bracketed(table)))
        .isValid();
}

}  // namespace

ClipSource::ClipSource(QString alias, QString table, QStringList fields)
    : alias_(std::move(alias)),
      file_(Databases::instance().relativePath(alias_)),
      table_(std::move(table)),
      fields_(std::move(fields)) {}

std::shared_ptr<const ClipSource> ClipSource::ofBook(const QString& alias,
                                                     const QString& entryTable) {
    const QStringList fields{QStringLiteral("Sound_Vq"), QStringLiteral("Sound_Chi")};
    QSqlDatabase db = Databases::instance().database(alias);
    if (!db.isOpen()) return nullptr;
    if (hasColumn(db, entryTable, fields[0]))
        return std::make_shared<const ClipSource>(alias, entryTable, fields);
    // The entry's ID is its rowid, and the clip row's too.
    const QString clips = UserSchema::clipTable(entryTable);
    if (!clips.isEmpty() && hasColumn(db, clips, fields[0]))
        return std::make_shared<const ClipSource>(alias, clips, fields);
    return nullptr;
}

QString ClipSource::connectionAlias() const {
    Databases& databases = Databases::instance();
    if (databases.relativePath(alias_) == file_) return alias_;
    // The alias names another book now: read the rows' own file under an alias of its own.
    const QString own = QStringLiteral("Clips:") + file_.toLower();
    if (!databases.isBound(own)) {
        if (!QFileInfo(ProgramFolder::path(file_)).isFile()) return {};
        databases.bind(own, file_, Databases::Access::ReadOnly);
    }
    return own;
}

QVariant ClipSource::fetch(const QString& field, qint64 key) const {
    if (file_.isEmpty()) return {};
    const QString alias = connectionAlias();
    if (alias.isEmpty()) return {};
    QSqlDatabase db = Databases::instance().database(alias);
    if (!db.isOpen()) return {};
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(quoted(field), quoted(table_)));
    query.addBindValue(key);
    if (!query.exec()) {
        reportDatabaseError(query.lastError().text());
        return {};
    }
    return query.next() ? query.value(0) : QVariant();
}
