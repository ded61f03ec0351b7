#include "store/sheets/Spreadsheet.h"

#include "store/sheets/XlsReader.h"
#include "store/sheets/XlsxReader.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cmath>

QVariant SheetData::cell(int row, int column) const {
    if (row < 0 || row >= rowCount()) return {};
    const auto& cells = rows[row];
    return column >= 0 && column < cells.size() ? cells[column] : QVariant();
}

QString problemText(SheetProblem problem) {
    switch (problem) {
        case SheetProblem::None:
            return {};
        case SheetProblem::NotSpreadsheet:
            return QStringLiteral("所选文件不是Excel表格文件（.xls 或 .xlsx），无法读取。");
        case SheetProblem::Damaged:
            return QStringLiteral("所选Excel文件已损坏，无法读取。");
        case SheetProblem::Password:
            return QStringLiteral(
                "所选Excel文件设有密码保护，无法读取。请在Excel中取消密码后再导入。");
        case SheetProblem::Empty:
            return QStringLiteral("所选Excel文件中没有工作表。");
    }
    return {};
}

bool isCompoundFile(const QByteArray& head) {
    static const QByteArray magic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    return head.startsWith(magic);
}

bool isEncryptedPackage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(1 << 16);
    if (!isCompoundFile(head)) return false;
    // The directory of an encrypted package names its "EncryptionInfo" stream (UTF-16).
    const QString name = QStringLiteral("EncryptionInfo");
    const QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    if (head.contains(utf16)) return true;
    file.seek(0);
    return file.readAll().contains(utf16);
}

std::unique_ptr<Spreadsheet> Spreadsheet::open(const QString& path, SheetProblem* problem) {
    *problem = SheetProblem::None;
    if (!QFileInfo(path).isFile()) {
        *problem = SheetProblem::NotSpreadsheet;
        return nullptr;
    }
    std::unique_ptr<Spreadsheet> sheet;
    QFile file(path);
    const bool zip = file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("PK\x03\x04", 4);
    // A workbook saved as .xlsx but named .xls is still read.
    if (QFileInfo(path).suffix().toUpper() == QStringLiteral("XLSX") || zip)
        sheet = XlsxReader::open(path, problem);
    else
        sheet = XlsReader::open(path, problem);
    if (sheet && sheet->sheetNames().isEmpty()) {
        *problem = SheetProblem::Empty;
        return nullptr;
    }
    return sheet;
}

QString Spreadsheet::fileFilter() {
    return QStringLiteral("Excel 文件 (*.xls *.xlsx);;所有文件 (*)");
}

QString cellText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double: {
            const double d = value.toDouble();
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
                return QString::number(static_cast<qint64>(d));
            return QString::number(d, 'g', 15);
        }
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QDateTime: {
            const QDateTime t = value.toDateTime();
            if (t.time() == QTime(0, 0)) return t.date().toString(QStringLiteral("yyyy-MM-dd"));
            return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        }
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("hh:mm:ss"));
        default:
            return value.isValid() ? value.toString() : QString();
    }
}
