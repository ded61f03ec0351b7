#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

// One worksheet as read: cells as values (QString, double, bool, QDate or QDateTime; an invalid
// QVariant for an empty cell), rows from the first sheet row, each as long as its last cell.
struct SheetData {
    int columnCount = 0;
    QVector<QVector<QVariant>> rows;
    // What the reader could not give, in the learner's words (shown beside the preview).
    QString note;

    int rowCount() const { return int(rows.size()); }
    QVariant cell(int row, int column) const;
};

// Why a file could not be read, in the learner's words.
enum class SheetProblem { None, NotSpreadsheet, Damaged, Password, Empty };
QString problemText(SheetProblem problem);

// A spreadsheet file, opened by extension: ".xlsx" (any case) with our own reader, anything else
// with the .xls reader.
class Spreadsheet {
  public:
    virtual ~Spreadsheet() = default;
    virtual QStringList sheetNames() const = 0;
    // SheetProblem::None, or why the sheet cannot be read.
    virtual SheetProblem readSheet(int index, SheetData& out) = 0;

    // The opened file, or none with *problem set.
    static std::unique_ptr<Spreadsheet> open(const QString& path, SheetProblem* problem);
    // The file dialog's filter.
    static QString fileFilter();
};

// A cell as the import table holds it: numbers without a needless ".0", booleans "True" and
// "False", dates "yyyy-MM-dd" (with the time when it is not midnight).
QString cellText(const QVariant& value);

// An OLE compound file (.xls, or an encrypted .xlsx) starts with these bytes.
bool isCompoundFile(const QByteArray& head);
// A compound file that holds an encrypted Office document (a password-protected .xlsx).
bool isEncryptedPackage(const QString& path);
