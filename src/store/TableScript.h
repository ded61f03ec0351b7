#pragma once

#include <QStringList>

// Turns a working-table script ("Drop table WordTemp;", "Create table WordTemp(", "  ID AUTOINC,",
// "  DanCi WideString(200),", …, "select * from WordTemp;") into SQLite statements:
// WideString(n), STRING(n) and CHAR(n) become TEXT, AUTOINC an auto-increment integer key, and
// dropping a table that does not exist is not an error.
QStringList translateTableScript(const QStringList& lines);
