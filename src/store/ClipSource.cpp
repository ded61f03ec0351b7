#include "store/ClipSource.h"

#include "core/ProgramFolder.h"
#include "store/Databases.h"
#include "store/UserSchema.h"

#include <QFileInfo>
#include <QSqlRecord>

#include <sqlite3.h>

namespace {

QString quoted(const QString& name) {
    return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"';
}

// A column as the Qt driver gives it.
QVariant columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT:
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                sqlite3_column_bytes(statement, column));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                              sqlite3_column_bytes(statement, column));
        default:
            return {};
    }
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
    if (db.record(entryTable).contains(fields[0]))
        return std::make_shared<const ClipSource>(alias, entryTable, fields);
    // The entry's ID is its rowid, and the clip row's too.
    const QString clips = UserSchema::clipTable(entryTable);
    if (!clips.isEmpty() && db.record(clips).contains(fields[0]))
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
    const QVariantList values = read(quoted(field), 1, key);
    return values.isEmpty() ? QVariant() : values[0];
}

QVariantList ClipSource::fetchAll(qint64 key) const {
    QStringList columns;
    for (const QString& field : fields_) columns << quoted(field);
    return read(columns.join(','), int(fields_.size()), key);
}

QVariantList ClipSource::read(const QString& columns, int count, qint64 key) const {
    if (file_.isEmpty()) return {};
    const QString alias = connectionAlias();
    if (alias.isEmpty()) return {};
    // A lesson's clips are read one row at a time as they play or are exported: the statement
    // is kept with the connection.
    QString error;
    sqlite3_stmt* statement = Databases::instance().statement(
        alias, QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(columns, quoted(table_)),
        &error);
    if (!statement) {
        if (!error.isEmpty()) reportDatabaseError(error);
        return {};
    }
    sqlite3_bind_int64(statement, 1, key);
    QVariantList values;
    const int step = sqlite3_step(statement);
    if (step == SQLITE_ROW) {
        for (int i = 0; i < count; ++i) values << columnValue(statement, i);
    } else if (step != SQLITE_DONE) {
        error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
    }
    sqlite3_reset(statement);
    if (!error.isEmpty()) reportDatabaseError(error);
    return values;
}
