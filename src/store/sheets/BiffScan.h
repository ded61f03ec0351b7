#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

// What FreeXL leaves out of a BIFF8 workbook (.xls), read straight from its Workbook stream:
// the results Excel saved with formula cells, booleans and error values, and whether the
// workbook is encrypted. Every offset and length read from the file is checked against the
// bytes that are there.
struct BiffCell {
    int row;
    int column;
    QVariant value;  // double, bool or QString; invalid for a formula saved with an empty result
};

struct BiffScan {
    bool readable = false;  // a compound file with a BIFF8 Workbook stream
    bool encrypted = false;
    // Formula, boolean and error cells of each worksheet, by sheet name.
    QHash<QString, QVector<BiffCell>> sheets;
};

BiffScan scanBiff(const QByteArray& file);

// The Workbook (or Book) stream of an OLE compound file; empty when there is none or the file
// is damaged.
QByteArray compoundStream(const QByteArray& file, const QString& name);
