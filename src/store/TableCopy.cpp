/*
 * Copies an SQLite table between connections by reading its CREATE TABLE text from sqlite_master,
 * putting the target's name in it, and rebuilding the table on the target. copyTable streams the
 * source rows through a forward-only SELECT *, and writeTable takes rows from a caller's callback.
 * Both hand the rows to replaceTable, which runs inside one transaction on the target: it drops
 * the old table, runs the renamed definition and binds each row to one prepared INSERT. Any failed
 * step rolls the target back.
 */
#include "store/TableCopy.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Wraps the name in double quotes and doubles each quote inside it, so a"b becomes "a""b", which
// is valid even for names with spaces or keywords.
QString quoted(const QString& name) {
    return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"';
}

// The CREATE TABLE text of a table, with the table's name replaced.
QString createStatement(QSqlDatabase& db, const QString& table, const QString& newName) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"));
    query.addBindValue(table);
    // An empty result covers both an absent table and a failed lookup, and every caller treats
    // empty as failure.
    if (!query.exec() || !query.next()) return {};
    QString sql = query.value(0).toString();
    // Matches the leading CREATE TABLE and the table name in any of four identifier forms:
    // double-quoted with doubled quotes, bracketed, backquoted, or bare word characters and $.
    // Only that head is replaced, and the column definitions stay as written.
    static const QRegularExpression head(
        R"(^\s*CREATE\s+TABLE\s+(?:"(?:[^"]|"")*"|\[[^\]]*\]|`[^`]*`|[\w$]+))",
        QRegularExpression::CaseInsensitiveOption);
    sql.replace(head, QStringLiteral("CREATE TABLE ") + quoted(newName));
    return sql;
}

}  // namespace

bool tableExists(QSqlDatabase& db, const QString& table) {
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"));
    query.addBindValue(table);
    // A failed query reads as absent, the same as no row. COLLATE NOCASE matches the name without
    // regard to case.
    return query.exec() && query.next();
}

bool dropTable(QSqlDatabase& db, const QString& table) {
    QSqlQuery query(db);
    // IF EXISTS makes dropping a missing table succeed, so false only reports a statement that
    // failed.
    return query.exec(QStringLiteral("DROP TABLE IF EXISTS ") + quoted(table));
}

namespace {

// Replaces toTable with the definition create and the rows next() gives (false when none is
// left), in one transaction on the target.
bool replaceTable(const QString& create, QSqlDatabase& to, const QString& toTable,
                  const QStringList& fields, const std::function<bool(QVector<QVariant>&)>& next) {
    // An empty definition, meaning the source table is missing, stops before a transaction is
    // opened, so the target is not touched.
    if (create.isEmpty() || !to.transaction()) return false;
    bool ok = false;
    {
        // The query is scoped to this block so that it is gone before commit or rollback ends the
        // transaction.
        QSqlQuery target(to);
        // Dropping first frees the name for the new definition, and a rollback brings the old
        // table back.
        ok = target.exec(QStringLiteral("DROP TABLE IF EXISTS ") + quoted(toTable)) &&
             target.exec(create);
        QStringList names, marks;
        for (const QString& field : fields) {
            names << quoted(field);
            marks << QStringLiteral("?");
        }
        // The columns are named in fields order so that bound positions match the values: fields
        // {ID, Word} give INSERT INTO "t" ("ID","Word") VALUES (?,?).
        ok = ok && target.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(quoted(toTable), names.join(','), marks.join(',')));
        QVector<QVariant> values;
        while (ok && next(values)) {
            // value(i) gives a default QVariant, written as NULL, for any field the callback left
            // without a value.
            for (int i = 0; i < fields.size(); ++i) target.bindValue(i, values.value(i));
            ok = target.exec();
        }
    }
    // A failed commit also yields false; the comma expression rolls back and then yields false.
    return ok ? to.commit() : (to.rollback(), false);
}

}  // namespace

bool copyTable(QSqlDatabase& from, const QString& fromTable, QSqlDatabase& to,
               const QString& toTable) {
    const QString create = createStatement(from, fromTable, toTable);
    if (create.isEmpty()) return false;
    QSqlQuery source(from);
    // Forward-only reading keeps rows already read from being cached, so large tables with blobs
    // stream through.
    source.setForwardOnly(true);
    if (!source.exec(QStringLiteral("SELECT * FROM ") + quoted(fromTable))) return false;
    // The names come from the executed SELECT *, so the insert's columns and the values read by
    // index line up.
    const QSqlRecord columns = source.record();
    QStringList fields;
    for (int i = 0; i < columns.count(); ++i) fields << columns.fieldName(i);
    return replaceTable(create, to, toTable, fields, [&](QVector<QVariant>& values) {
        if (!source.next()) return false;
        values.resize(fields.size());
        for (int i = 0; i < fields.size(); ++i) values[i] = source.value(i);
        return true;
    });
}

bool writeTable(QSqlDatabase& from, const QString& fromTable, QSqlDatabase& to,
                const QString& toTable, const QStringList& fields, int rowCount,
                const std::function<QVector<QVariant>(int)>& row) {
    // next counts the rows handed out, from row(0) up to row(rowCount-1). A rowCount of zero or
    // less makes a table that has its definition and no rows.
    int next = 0;
    return replaceTable(createStatement(from, fromTable, toTable), to, toTable, fields,
                        [&](QVector<QVariant>& values) {
                            if (next >= rowCount) return false;
                            values = row(next++);
                            return true;
                        });
}
