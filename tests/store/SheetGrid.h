#pragma once

#include "store/sheets/Spreadsheet.h"

#include <QStringList>
#include <QVector>

// The sheet as rows of texts by column, empty rows and cells included.
inline QVector<QStringList> grid(const SheetData& sheet) {
    QVector<QStringList> rows(sheet.rowCount);
    for (const SheetRow& row : sheet.rows)
        for (const SheetCell& cell : row.cells) {
            QStringList& texts = rows[row.index];
            while (texts.size() <= cell.column) texts << QString();
            texts[cell.column] = cell.text;
        }
    return rows;
}
