#include "store/ClipSource.h"

#include "core/ProgramFolder.h"
#include "store/Databases.h"
#include "store/RowReader.h"
#include "store/UserSchema.h"

#include <QFileInfo>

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
    QVariant value;
    read(quoted(field), QStringLiteral("rowid=?"), {key},
         [&value](sqlite3_stmt* statement) { value = columnValue(statement, 0); });
    return value;
}

QHash<qint64, QVariantList> ClipSource::fetchRows(const QList<qint64>& keys) const {
    QHash<qint64, QVariantList> rows;
    if (keys.isEmpty() || keys.size() > kRowsPerRead) return rows;
    QStringList columns{QStringLiteral("rowid")};
    for (const QString& field : fields_) columns << quoted(field);
    // One statement for any number of keys: the unused places repeat the first key.
    QList<qint64> bound = keys;
    while (bound.size() < kRowsPerRead) bound << keys.front();
    QStringList marks(kRowsPerRead, QStringLiteral("?"));
    read(columns.join(','), QStringLiteral("rowid IN (%1)").arg(marks.join(',')), bound,
         [&rows, count = int(fields_.size())](sqlite3_stmt* statement) {
             QVariantList values;
             for (int i = 1; i <= count; ++i) values << columnValue(statement, i);
             rows.insert(sqlite3_column_int64(statement, 0), values);
         });
    return rows;
}

void ClipSource::read(const QString& columns, const QString& where, const QList<qint64>& keys,
                      const std::function<void(sqlite3_stmt*)>& row) const {
    if (file_.isEmpty()) return;
    const QString alias = connectionAlias();
    if (alias.isEmpty()) return;
    // A lesson's clips are read as they play or are exported: the statement is kept with the
    // connection.
    QString error;
    sqlite3_stmt* statement = Databases::instance().statement(
        alias, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns, quoted(table_), where),
        &error);
    if (!statement) {
        if (!error.isEmpty()) reportDatabaseError(error);
        return;
    }
    for (int i = 0; i < keys.size(); ++i) sqlite3_bind_int64(statement, i + 1, keys[i]);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    if (step != SQLITE_DONE)
        error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
    sqlite3_reset(statement);
    if (!error.isEmpty()) reportDatabaseError(error);
}
