#include "store/TableCopy.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString quoted(const QString& name) {
    return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"';
}

// The CREATE TABLE text of a table, with the table's name replaced.
QString createStatement(QSqlDatabase& db, const QString& table, const QString& newName) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"));
    query.addBindValue(table);
    if (!query.exec() || !query.next()) return {};
    QString sql = query.value(0).toString();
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
    return query.exec() && query.next();
}

bool dropTable(QSqlDatabase& db, const QString& table) {
    QSqlQuery query(db);
    return query.exec(QStringLiteral("DROP TABLE IF EXISTS ") + quoted(table));
}

bool copyTable(QSqlDatabase& from, const QString& fromTable, QSqlDatabase& to,
               const QString& toTable) {
    const QString create = createStatement(from, fromTable, toTable);
    if (create.isEmpty()) return false;
    QSqlQuery source(from);
    source.setForwardOnly(true);
    if (!source.exec(QStringLiteral("SELECT * FROM ") + quoted(fromTable))) return false;

    if (!to.transaction()) return false;
    bool ok = false;
    {
        QSqlQuery target(to);
        ok = target.exec(QStringLiteral("DROP TABLE IF EXISTS ") + quoted(toTable)) &&
             target.exec(create);
        const QSqlRecord columns = source.record();
        QStringList names, marks;
        for (int i = 0; i < columns.count(); ++i) {
            names << quoted(columns.fieldName(i));
            marks << QStringLiteral("?");
        }
        ok = ok && target.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(quoted(toTable), names.join(','), marks.join(',')));
        while (ok && source.next()) {
            for (int i = 0; i < columns.count(); ++i) target.bindValue(i, source.value(i));
            ok = target.exec();
        }
    }
    return ok ? to.commit() : (to.rollback(), false);
}
