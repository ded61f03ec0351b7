#include "store/sheets/XlsReader.h"

#include <freexl.h>

#include <QDate>
#include <QDateTime>
#include <QFile>

std::unique_ptr<Spreadsheet> XlsReader::open(const QString& path, SheetProblem* problem) {
    const void* handle = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &handle);
    if (rc != FREEXL_OK) {
        if (handle) freexl_close(handle);
        QFile file(path);
        const bool compound = file.open(QIODevice::ReadOnly) && isCompoundFile(file.read(8));
        if (isEncryptedPackage(path))
            *problem = SheetProblem::Password;
        else if (!compound || rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
            *problem = SheetProblem::NotSpreadsheet;
        else
            *problem = SheetProblem::Damaged;
        return nullptr;
    }
    std::unique_ptr<XlsReader> reader(new XlsReader(handle));
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED) {
        *problem = SheetProblem::Password;
        return nullptr;
    }
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        *problem = SheetProblem::Damaged;
        return nullptr;
    }
    for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) != FREEXL_OK) {
            *problem = SheetProblem::Damaged;
            return nullptr;
        }
        reader->names_ << QString::fromUtf8(name ? name : "");
    }
    *problem = SheetProblem::None;
    return reader;
}

XlsReader::~XlsReader() {
    freexl_close(handle_);
}

SheetProblem XlsReader::readSheet(int index, SheetData& out) {
    out = SheetData();
    if (index < 0 || index >= names_.size()) return SheetProblem::Empty;
    if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK)
        return SheetProblem::Damaged;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK)
        return SheetProblem::Damaged;
    out.note = QStringLiteral(
        "注意：.xls 文件中的公式计算结果读不出来，显示为空白；逻辑值（TRUE/FALSE）显示为 1/0 "
        "或空白。如需导入这些内容，请先在Excel中另存为 .xlsx 文件。");
    out.rows.resize(int(rows));
    for (unsigned int r = 0; r < rows; ++r) {
        QVector<QVariant>& cells = out.rows[int(r)];
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle_, r, c, &value) != FREEXL_OK)
                return SheetProblem::Damaged;
            QVariant v;
            switch (value.type) {
                case FREEXL_CELL_INT:
                    v = double(value.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    v = value.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    v = QString::fromUtf8(value.value.text_value);
                    break;
                case FREEXL_CELL_DATE:
                    v = QDate::fromString(QString::fromLatin1(value.value.text_value),
                                          QStringLiteral("yyyy-MM-dd"));
                    break;
                case FREEXL_CELL_DATETIME:
                    v = QDateTime::fromString(QString::fromLatin1(value.value.text_value),
                                              QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                    break;
                case FREEXL_CELL_TIME:
                    v = QTime::fromString(QString::fromLatin1(value.value.text_value),
                                          QStringLiteral("hh:mm:ss"));
                    break;
                default:
                    break;
            }
            if (!v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                continue;
            if (c >= cells.size()) cells.resize(c + 1);
            cells[c] = v;
            out.columnCount = std::max(out.columnCount, int(c) + 1);
        }
    }
    return SheetProblem::None;
}
