#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// Writes small .xlsx packages with libzip for the reader's tests and the import benchmark. The
// sheets are given as the XML inside <sheetData>, so a test shows exactly the cells it means.
struct XlsxSheet {
    QString name;
    QString sheetData;
};

struct XlsxBook {
    QList<XlsxSheet> sheets;
    QStringList shared;       // the shared strings, in index order
    QString numFmts;          // <numFmt .../> elements
    QStringList cellFormats;  // numFmtId of each cellXfs entry (index = the cells' s)
    bool date1904 = false;
    // Parts left out or replaced by raw bytes, to make damaged packages.
    QString dropPart;
};

bool writeXlsx(const QString& path, const XlsxBook& book);

// The <sheetData> XML of text rows through the shared strings of the book.
QString sharedTextRows(const QVector<QStringList>& rows, QStringList& shared);
// Escapes text for XML.
QString xmlText(const QString& text);
