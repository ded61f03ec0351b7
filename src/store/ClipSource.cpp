#include "store/ClipSource.h"

#include "core/ProgramFolder.h"
#include "store/Databases.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString quoted(const QString& name) {
    return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"';
}

}  // namespace

ClipSource::ClipSource(QString alias, QString table, QStringList fields)
    : alias_(std::move(alias)),
      file_(Databases::instance().relativePath(alias_)),
      table_(std::move(table)),
      fields_(std::move(fields)) {}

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
