/*
 * Shared pieces of sheet reading: parsing A1-style cell references, choosing a reader by file
 * suffix and content, Chinese messages for each SheetProblem, turning cell values into text, and
 * SheetCollector. Readers hand cells to SheetCollector, which checks size limits on every cell as
 * it arrives and produces a SheetData. While cells come in row-then-column order it builds rows
 * directly. On the first cell out of that order it switches to a list of entries that finish()
 * sorts. Spreadsheet::open picks the text, deck, xlsx or xls reader and reports a file without
 * worksheets as Empty.
 */
#include "store/sheets/Spreadsheet.h"

#include "store/sheets/DeckReader.h"
#include "store/sheets/TextTableReader.h"
#include "store/sheets/XlsReader.h"
#include "store/sheets/XlsxReader.h"
#include "store/sheets/ZipPackage.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

// Takes one to three capital letters and one to seven digits, with nothing after them, and returns
// zero-based indexes. For example, "B3" gives c = 2 and r = 3, so column 1 and row 2. Lowercase
// letters, "$" or a missing row fail.
bool parseCellReference(const char* ref, int& column, int& row) {
    // Each step is bounded before it is taken, so no number read here can wrap.
    int c = 0, i = 0;
    for (; ref[i] >= 'A' && ref[i] <= 'Z'; ++i) {
        // A fourth letter is refused before it is added, so at most three letters are ever
        // multiplied in.
        if (i == 3) return false;
        c = c * 26 + (ref[i] - 'A' + 1);
    }
    if (i == 0 || c > SheetLimit::kColumns) return false;
    int r = 0, digits = 0;
    for (; ref[i] >= '0' && ref[i] <= '9'; ++i, ++digits) {
        // An eighth digit is refused, so r stays below 10^7 and fits an int before the range
        // check.
        if (digits == 7) return false;
        r = r * 10 + (ref[i] - '0');
    }
    if (digits == 0 || r < 1 || r > SheetLimit::kRows || ref[i] != '\0') return false;
    column = c - 1;
    row = r - 1;
    return true;
}

// The choice rests on the suffix alone, compared case-insensitively. Every other suffix, or none,
// counts as a workbook.
SheetSource sourceOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("csv") || suffix == QStringLiteral("tsv") ||
        suffix == QStringLiteral("txt"))
        return SheetSource::Text;
    if (suffix == QStringLiteral("apkg")) return SheetSource::Deck;
    return SheetSource::Workbook;
}

QString problemText(SheetProblem problem, SheetSource source) {
    const QString noun = source == SheetSource::Text   ? QStringLiteral("文本文件")
                         : source == SheetSource::Deck ? QStringLiteral("卡组文件")
                                                       : QStringLiteral("Excel文件");
    const bool workbook = source == SheetSource::Workbook;
    switch (problem) {
        case SheetProblem::None:
        case SheetProblem::Cancelled:
            return {};
        case SheetProblem::NotSpreadsheet:
            if (source == SheetSource::Text)
                return QStringLiteral(
                    "所选文件不是文本表格文件（.csv、.tsv 或 .txt），或者它的编码不是 UTF-8 或 "
                    "GB18030，无法读取。");
            if (source == SheetSource::Deck)
                return QStringLiteral("所选文件不是卡组文件（.apkg），无法读取。");
            return QStringLiteral("所选文件不是Excel表格文件（.xls 或 .xlsx），无法读取。");
        case SheetProblem::Damaged:
            if (source == SheetSource::Deck)
                return QStringLiteral("所选卡组文件已损坏，或者其中没有可读取的卡片，无法读取。");
            return QStringLiteral("所选%1已损坏，无法读取。").arg(noun);
        case SheetProblem::Password:
            // A text table or a deck cannot carry workbook password protection, so that problem is
            // reported to the user as damage.
            if (!workbook) return QStringLiteral("所选%1已损坏，无法读取。").arg(noun);
            return QStringLiteral(
                "所选Excel文件设有密码保护，无法读取。请在Excel中取消密码后再导入。");
        case SheetProblem::Empty:
            if (source == SheetSource::Deck) return QStringLiteral("所选卡组文件中没有笔记。");
            if (source == SheetSource::Text) return QStringLiteral("所选文本文件中没有内容。");
            return QStringLiteral("所选Excel文件中没有工作表。");
        case SheetProblem::CellTooLong:
            if (!workbook)
                return QStringLiteral("所选%1中有超过%2个字符的字段，无法读取。")
                    .arg(noun)
                    .arg(SheetLimit::kCellChars);
            return QStringLiteral("所选Excel文件中有超过32767个字符的单元格，无法读取。");
        case SheetProblem::TooLarge:
            return QStringLiteral("所选%1的内容太多，超出了导入能处理的范围，无法读取。").arg(noun);
        case SheetProblem::LineTooLong:
            return QStringLiteral("所选%1中有超过%2个字符的一行，无法读取。文件可能不是文本表格。")
                .arg(noun)
                .arg(SheetLimit::kRecordChars);
        case SheetProblem::Failed:
            return QStringLiteral("读取所选%1时出错，文件可能已损坏，无法读取。").arg(noun);
        case SheetProblem::TimedOut:
            return QStringLiteral("读取所选%1的时间过长，已停止读取。文件可能已损坏或过大。")
                .arg(noun);
    }
    return {};
}

SheetCollector::SheetCollector(const SheetReadLimits& limits)
    : limits_(limits), used_(SheetLimit::kColumns, false) {}

bool SheetCollector::add(int row, int column, const QVariant& value) {
    return addText(row, column, cellText(value));
}

bool SheetCollector::addText(int row, int column, QString text) {
    // Once a problem is recorded, every later cell is refused and the problem stays.
    if (problem_ != SheetProblem::None) return false;
    if (row < 0 || row >= SheetLimit::kRows || column < 0 || column >= SheetLimit::kColumns) {
        problem_ = SheetProblem::Damaged;
        return false;
    }
    // An empty text is accepted but stored nowhere. It counts toward neither the row count nor the
    // used columns.
    if (text.isEmpty()) return true;
    if (text.size() > SheetLimit::kCellChars) {
        problem_ = SheetProblem::CellTooLong;
        return false;
    }
    // The row count and used columns cover the whole sheet, including rows at or beyond maxRows,
    // while only the rows before maxRows are stored and counted against the limits.
    rowCount_ = std::max(rowCount_, row + 1);
    used_[size_t(column)] = true;
    if (row >= limits_.maxRows) return true;
    chars_ += text.size();
    // cells_ is checked before it is incremented, so the kSheetCells-th cell is still kept. chars_
    // includes the new text before it is compared.
    if (chars_ > SheetLimit::kSheetChars || cells_ >= SheetLimit::kSheetCells) {
        problem_ = SheetProblem::TooLarge;
        return false;
    }
    ++cells_;
    if (inOrder_) {
        // The cells stay in row form only when a cell starts a later row, or continues the last
        // row at a higher column. For example, (2,1) then (2,3) stays in row form, but (2,3) then
        // (2,1), or (1,5) after row 2, does not.
        const bool newRow = rows_.isEmpty() || rows_.back().index < row;
        const bool onward =
            !newRow && rows_.back().index == row && rows_.back().cells.back().column < column;
        if (newRow || onward) {
            if (newRow) {
                // Rows of a table mostly hold as many cells as the one before.
                const qsizetype room = rows_.isEmpty() ? 4 : rows_.back().cells.size();
                rows_.push_back({row, {}});
                rows_.back().cells.reserve(room);
            }
            rows_.back().cells.push_back({column, std::move(text)});
            return true;
        }
        // The first cell out of order moves every kept cell into entries_. The collector stays in
        // that mode until finish().
        takeOutOfOrder();
    }
    entries_.push_back({row, column, std::move(text)});
    return true;
}

void SheetCollector::takeOutOfOrder() {
    inOrder_ = false;
    // The larger of the reserve hint and the cells kept so far is reserved, since both will end up
    // in entries_.
    entries_.reserve(size_t(std::max(reserved_, cells_)));
    for (SheetRow& r : rows_)
        for (SheetCell& c : r.cells) entries_.push_back({r.index, c.column, std::move(c.text)});
    rows_.clear();
}

void SheetCollector::reserve(qint64 cells, qint64 rows) {
    // Both hints are clamped, and the row hint is also bounded by maxRows, because no more rows
    // than that are stored.
    reserved_ = std::clamp<qint64>(cells, 0, SheetLimit::kSheetCells);
    rows_.reserve(
        qsizetype(std::clamp<qint64>(rows, 0, std::min(limits_.maxRows, SheetLimit::kRows))));
}

SheetData SheetCollector::finish() {
    SheetData out;
    out.rowCount = rowCount_;
    // The position of each kept column among the kept ones, -1 for the others.
    std::vector<int> position(used_.size(), -1);
    for (int c = 0; c < int(used_.size()); ++c) {
        if (!used_[size_t(c)]) continue;
        // At most kKeptColumns of the used columns are kept, the lowest-numbered ones. Reaching
        // that limit while more used columns remain marks the sheet columnsCut.
        if (out.columns.size() == SheetLimit::kKeptColumns) {
            out.columnsCut = true;
            break;
        }
        position[size_t(c)] = int(out.columns.size());
        out.columns << c;
    }
    if (inOrder_) {
        out.rows = std::move(rows_);
        // Cells can only lie in dropped columns when columns were cut. Rows left with no cells are
        // removed, so every row keeps at least one cell.
        if (out.columnsCut) {
            for (SheetRow& r : out.rows)
                r.cells.removeIf(
                    [&](const SheetCell& c) { return position[size_t(c.column)] < 0; });
            out.rows.removeIf([](const SheetRow& r) { return r.cells.isEmpty(); });
        }
        return out;
    }
    // A cell given twice keeps its last value.
    const auto before = [](const Entry& a, const Entry& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    // stable_sort keeps arrival order among entries for the same cell, and the loop below skips an
    // entry whenever the next one is the same cell. So if (4,2) is given "a" and then "b", only
    // "b" is kept.
    std::stable_sort(entries_.begin(), entries_.end(), before);
    qsizetype rows = 0;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (i == 0 || entries_[i].row != entries_[i - 1].row) ++rows;
    out.rows.reserve(rows);
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (position[size_t(e.column)] < 0) continue;
        if (i + 1 < entries_.size() && entries_[i + 1].row == e.row &&
            entries_[i + 1].column == e.column)
            continue;
        if (out.rows.isEmpty() || out.rows.back().index != e.row) {
            out.rows.push_back({e.row, {}});
            // n - i counts every entry of this row from here on, duplicates and dropped columns
            // included, so the reservation is an upper bound.
            size_t n = i + 1;
            while (n < entries_.size() && entries_[n].row == e.row) ++n;
            out.rows.back().cells.reserve(qsizetype(n - i));
        }
        out.rows.back().cells.push_back({e.column, std::move(e.text)});
    }
    entries_.clear();
    return out;
}

bool isCompoundFile(const QByteArray& head) {
    // Legacy .xls workbooks and encrypted packages both begin with this 8-byte compound-file
    // signature.
    static const QByteArray magic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    return head.startsWith(magic);
}

bool isEncryptedPackage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Only the first 64 KiB are searched first. Only when the name is not found there is the file
    // read again from the start, up to 64 MiB.
    const QByteArray head = file.read(1 << 16);
    if (!isCompoundFile(head)) return false;
    // The directory of an encrypted package names its "EncryptionInfo" stream (UTF-16).
    const QString name = QStringLiteral("EncryptionInfo");
    // The name's UTF-16 code units are used as raw bytes, so the search matches the name as the
    // directory stores it in UTF-16.
    const QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    if (head.contains(utf16)) return true;
    file.seek(0);
    return file.read(64 << 20).contains(utf16);
}

std::unique_ptr<Spreadsheet> Spreadsheet::open(const QString& path, SheetProblem* problem) {
    *problem = SheetProblem::None;
    // A missing path, or one that is not a regular file, is reported as NotSpreadsheet before any
    // reader runs.
    if (!QFileInfo(path).isFile()) {
        *problem = SheetProblem::NotSpreadsheet;
        return nullptr;
    }
    std::unique_ptr<Spreadsheet> sheet;
    const SheetSource source = sourceOf(path);
    if (source == SheetSource::Text)
        sheet = TextTableReader::open(path, problem);
    else if (source == SheetSource::Deck)
        sheet = DeckReader::open(path, problem);
    // A workbook saved as .xlsx but named .xls is still read.
    else if (QFileInfo(path).suffix().toUpper() == QStringLiteral("XLSX") || hasZipHead(path))
        sheet = XlsxReader::open(path, problem);
    else
        sheet = XlsReader::open(path, problem);
    // When a reader returns null, it has set the problem itself. A reader that opens but lists no
    // worksheets is discarded and reported as Empty.
    if (sheet && sheet->sheetNames().isEmpty()) {
        *problem = SheetProblem::Empty;
        return nullptr;
    }
    return sheet;
}

QString Spreadsheet::fileFilter() {
    return QStringLiteral(
        "可导入的文件 (*.xls *.xlsx *.csv *.tsv *.txt *.apkg);;Excel 文件 (*.xls *.xlsx);;"
        "文本表格 (*.csv *.tsv *.txt);;卡组文件 (*.apkg);;所有文件 (*)");
}

// A whole double below 10^15 in magnitude prints as an integer, so 3.0 gives "3". Other doubles
// use 15 significant digits, so 2.5 gives "2.5". A date-time at midnight prints as a date only. An
// invalid value gives an empty string, which addText keeps as no cell.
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
