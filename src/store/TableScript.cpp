/*
 * Splits a script on semicolons into trimmed, non-empty statements and rewrites three idioms into
 * SQLite's: a sized text type becomes TEXT, AUTOINC becomes an auto-increment integer key, and a
 * plain DROP TABLE gains IF EXISTS.
 */
#include "store/TableScript.h"

#include <QRegularExpression>

QStringList translateTableScript(const QStringList& lines) {
    static const QRegularExpression textType(R"(\b(WideString|STRING|CHAR)\s*\(\s*\d+\s*\))",
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression autoInc(R"(\bAUTOINC\b)",
                                            QRegularExpression::CaseInsensitiveOption);
    // The negative lookahead leaves a statement that already says IF EXISTS as it is, so it is not
    // added twice.
    static const QRegularExpression dropTable(R"(^\s*DROP\s+TABLE\s+(?!IF\s+EXISTS))",
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    for (QString statement : lines.join('\n').split(';')) {
        statement = statement.trimmed();
        if (statement.isEmpty()) continue;
        statement.replace(textType, QStringLiteral("TEXT"));
        statement.replace(autoInc, QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
        statement.replace(dropTable, QStringLiteral("DROP TABLE IF EXISTS "));
        statements << statement;
    }
    return statements;
}
