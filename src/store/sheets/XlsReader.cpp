/*
 * Opens a BIFF .xls workbook with FreeXL and turns its sheets into SheetData. open reads the whole
 * file once for scanBiff, whose result settles the password case before FreeXL is asked and later
 * adds cells for each sheet. The reader then owns the FreeXL handle, which its destructor closes,
 * and keeps the sheet names in FreeXL's index order. readSheet selects a sheet by that index,
 * walks every cell of its dimensions row by row into a SheetCollector, and then adds the scan's
 * cells for the sheet of the same name.
 */
#include "store/sheets/XlsReader.h"

#include <freexl.h>

#include <QDate>
#include <QDateTime>
#include <QFile>

namespace {

// An .xls larger than this is no word list.
constexpr qint64 kMaxFileBytes = 256ll << 20;

}  // namespace

std::unique_ptr<Spreadsheet> XlsReader::open(const QString& path, SheetProblem* problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = SheetProblem::NotSpreadsheet;
        return nullptr;
    }
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > kMaxFileBytes) {
        *problem = SheetProblem::TooLarge;
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const bool compound = isCompoundFile(bytes);
    BiffScan scan = scanBiff(bytes);
    // An encrypted workbook is named as such before FreeXL tries to read it.
    if (scan.encrypted) {
        *problem = SheetProblem::Password;
        return nullptr;
    }
    const void* handle = nullptr;
    // FreeXL opens the file again by its path, encoded as the system writes file names.
    const int rc = freexl_open(QFile::encodeName(path).constData(), &handle);
    if (rc != FREEXL_OK) {
        if (handle) freexl_close(handle);
        // Failure cases in order: an encrypted Office package is a password case; bytes without
        // the compound header, or a compound file without a workbook, are not a spreadsheet; any
        // other compound file is damaged.
        if (isEncryptedPackage(path))
            *problem = SheetProblem::Password;
        else if (!compound || rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
            *problem = SheetProblem::NotSpreadsheet;
        else
            *problem = SheetProblem::Damaged;
        return nullptr;
    }
    // From here on the reader owns the handle, so every early return below frees it through the
    // destructor.
    std::unique_ptr<XlsReader> reader(new XlsReader(handle, std::move(scan)));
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
    // Indices go to FreeXL as unsigned short, so at most 65,536 names are asked for.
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

SheetProblem XlsReader::readSheet(int index, const SheetReadLimits& limits, SheetData& out) {
    out = SheetData();
    if (index < 0 || index >= names_.size()) return SheetProblem::Empty;
    // Selecting makes this sheet the one the following dimension and cell calls refer to.
    if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK)
        return SheetProblem::Damaged;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK)
        return SheetProblem::Damaged;
    // BIFF8 holds at most 65,536 rows of 256 columns.
    if (rows > 65536 || columns > 256) return SheetProblem::Damaged;
    SheetCollector cells(limits);
    // Every cell within the dimensions is fetched, empty ones too; a type not listed below leaves
    // v an invalid QVariant.
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle_, r, c, &value) != FREEXL_OK)
                return SheetProblem::Damaged;
            QVariant v;
            switch (value.type) {
                case FREEXL_CELL_INT:
                    // Integers become doubles, the same type FREEXL_CELL_DOUBLE gives.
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
                    // FreeXL gives dates and times as text; they are parsed back into Qt types for
                    // cellText, and text in another form gives an invalid date.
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
            if (!cells.add(int(r), int(c), v)) return cells.problem();
        }
    }
    // Formula results, booleans and errors from our scan, over what FreeXL made of them.
    for (const BiffCell& cell : scan_.sheets.value(names_[index])) {
        // A formula the scan found without a stored result is not added; it only sets
        // formulasNoValue.
        if (!cell.value.isValid()) {
            out.formulasNoValue = true;
            continue;
        }
        if (!cells.add(cell.row, cell.column, cell.value)) return cells.problem();
    }
    // finish() returns a fresh SheetData, so the flag is saved and set again on it.
    const bool noValue = out.formulasNoValue;
    out = cells.finish();
    out.formulasNoValue = noValue;
    return SheetProblem::None;
}
