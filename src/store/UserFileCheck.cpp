#include "store/UserFileCheck.h"

#include "store/UserSchema.h"

#include <QAtomicInteger>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

const QString kNotLibrary = QStringLiteral("不是用户单词与句子的资料文件");

// Every row of a query with bound values, its columns joined; nothing when it fails.
std::optional<QStringList> rows(QSqlDatabase& db, const QString& sql, const QStringList& binds = {},
                                const QString& prefix = {}) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return std::nullopt;
    for (const QString& b : binds) q.addBindValue(b);
    if (!q.exec()) return std::nullopt;
    QStringList out;
    const int columns = q.record().count();
    while (q.next()) {
        // The prefix is always the first field, so an empty prefix still leaves a leading '|' that
        // callers strip. NULL is written as <null> so that it differs from an empty string, and
        // lower-casing lets names compare without case.
        QStringList fields{prefix};
        for (int c = 0; c < columns; ++c) {
            const QVariant v = q.value(c);
            fields << (v.isNull() ? QStringLiteral("<null>") : v.toString().toLower());
        }
        out << fields.join('|');
    }
    return out;
}

QString uniqueName(const char* what) {
    static QAtomicInteger<quint64> counter;
    // The atomic counter gives each connection its own name across calls and threads, so two
    // checks do not share a Qt connection name.
    return QStringLiteral("%1-check-%2").arg(QLatin1String(what)).arg(++counter);
}

}  // namespace

namespace UserFileCheck {

QStringList shape(QSqlDatabase& db) {
    QStringList out;
    const auto add = [&](const QString& sql, const QStringList& binds, const QString& prefix) {
        const std::optional<QStringList> found = rows(db, sql, binds, prefix);
        // A part that cannot be read makes a shape no library has.
        out << found.value_or(QStringList{prefix + QStringLiteral("|<unreadable>")});
    };
    add(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_schema"), {},
        QStringLiteral("object"));
    const std::optional<QStringList> tables = rows(
        db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"));
    // Without the table list, the whole shape is one line that the reference does not contain, so
    // the comparison fails.
    if (!tables) return {QStringLiteral("<unreadable>")};
    for (QString table : *tables) {
        table.remove(0, 1);  // the empty prefix's separator
        // The original case: pragma functions look names up without case anyway.
        const QString t = table;
        add(QStringLiteral("SELECT ncol, wr, strict FROM pragma_table_list(?)"), {t}, "table|" + t);
        add(QStringLiteral("SELECT cid, name, type, \"notnull\", dflt_value, pk, hidden "
                           "FROM pragma_table_xinfo(?)"),
            {t}, "column|" + t);
        add(QStringLiteral("SELECT id, seq, \"table\", \"from\", \"to\", on_update, on_delete, "
                           "\"match\" FROM pragma_foreign_key_list(?)"),
            {t}, "foreign|" + t);
        // The index names are read separately so that each index's columns can be listed. If this
        // read fails, only the index-column lines are left out.
        const std::optional<QStringList> indexes =
            rows(db, QStringLiteral("SELECT name FROM pragma_index_list(?)"), {t});
        add(QStringLiteral("SELECT name, \"unique\", origin, partial FROM pragma_index_list(?)"),
            {t}, "index|" + t);
        for (QString index : indexes.value_or(QStringList{})) {
            index.remove(0, 1);
            add(QStringLiteral("SELECT seqno, cid, name, \"desc\", coll, \"key\" "
                               "FROM pragma_index_xinfo(?)"),
                {index}, "indexcolumn|" + index);
        }
    }
    // Sorting makes the comparison independent of the order in which SQLite returns rows.
    out.sort();
    return out;
}

const QStringList& referenceShape() {
    // Built once, on first use, by running the schema steps on an empty in-memory database.
    // upgrade's result is tested as a problem, so only a false result lets the shape be taken;
    // otherwise, or when opening fails, the list stays empty.
    static const QStringList reference = [] {
        QStringList made;
        const QString name = uniqueName("reference");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (db.open() && !UserSchema::upgrade(db)) made = shape(db);
            // The handle goes out of scope before removeDatabase, so the connection is no longer
            // held when it is removed.
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return made;
    }();
    return reference;
}

std::optional<QString> makeCurrent(QSqlDatabase& db) {
    QSqlQuery q(db);
    // Nothing the file declares may run while it is looked at.
    q.exec(QStringLiteral("PRAGMA trusted_schema = OFF"));
    // quick_check(1) reports at most one problem, and for a sound file its single row reads "ok".
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next()) return kNotLibrary;
    if (q.value(0).toString() != QStringLiteral("ok"))
        return QStringLiteral("已损坏（%1）").arg(q.value(0).toString());
    // A library lives in one file: a WAL file is checkpointed into it.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) || !q.next() ||
        q.value(0).toString().compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0)
        return kNotLibrary;
    q.finish();
    const std::optional<int> version = UserSchema::versionOf(db);
    // A version that cannot be read, or one below 1, means the file is not a library of this
    // program.
    if (!version || *version < 1) return kNotLibrary;
    if (*version > UserSchema::currentVersion())
        return QStringLiteral("来自更新版本的程序（版本 %1），本程序不能使用它，请先升级程序")
            .arg(*version);
    // A problem reported by the upgrade refuses the file, which at this point has been partly
    // written.
    if (UserSchema::upgrade(db)) return kNotLibrary;
    const QStringList& reference = referenceShape();
    // An empty reference, meaning it could not be built, refuses every file instead of passing it
    // without a comparison.
    if (reference.isEmpty() || shape(db) != reference) return kNotLibrary;
    return std::nullopt;
}

std::optional<QString> makeCurrent(const QString& path) {
    const QString name = uniqueName("restore");
    std::optional<QString> problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // A file that does not open gets the same not-a-library message.
        problem = db.open() ? makeCurrent(db) : std::optional<QString>(kNotLibrary);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

}  // namespace UserFileCheck
