#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

// The sheet sizes the file formats allow, and what one read keeps at most. The limits keep a
// small crafted file from claiming memory far beyond its real content.
namespace SheetLimit {
constexpr int kColumns = 16384;
constexpr int kRows = 1048576;
constexpr int kCellChars = 32767;           // the longest cell Excel itself can hold
constexpr qint64 kSharedChars = 16 << 20;   // all shared strings of a workbook together
constexpr qint64 kSheetChars = 32 << 20;    // all cell texts one read keeps
constexpr qint64 kSheetCells = 4 << 20;     // cells one read keeps
constexpr int kKeptColumns = 256;           // columns holding data that a read keeps
constexpr int kPreviewRows = 1000;          // rows the dialog's preview shows
constexpr qint64 kPartBytes = 128ll << 20;  // one unpacked part of an .xlsx package
constexpr int kRecordChars = 1 << 20;       // one record (line) of a text file
constexpr qint64 kDeckBytes = 256ll << 20;  // the unpacked collection of a deck
constexpr qint64 kFieldBytes = 1 << 20;     // one field of a deck note, markup included
}  // namespace SheetLimit

// What kind of file a path names, by its extension: .csv, .tsv and .txt are text tables, .apkg a
// deck, anything else a workbook.
enum class SheetSource { Workbook, Text, Deck };
SheetSource sourceOf(const QString& path);

// How the bytes of a text table were read.
enum class TextEncoding : quint8 { None, Utf8, Utf8Bom, Gb18030 };

// "BC12" → column 54 and row 11 (both from 0); false for anything that is no reference within
// the sheet limits (more than three letters, a row past the last, lower case, trailing bytes).
bool parseCellReference(const char* ref, int& column, int& row);

// Why a file could not be read, in the learner's words. The last four come from the reading
// process, not from a reader.
enum class SheetProblem : quint8 {
    None,
    NotSpreadsheet,
    Damaged,
    Password,
    Empty,
    CellTooLong,
    TooLarge,
    LineTooLong,  // a text table's record passes kRecordChars
    Failed,       // the reading process crashed, hit a limit or said something invalid
    TimedOut,     // it ran past the watchdog
    Cancelled     // the learner stopped it (no message)
};
// The message for a file of the given kind.
QString problemText(SheetProblem problem, SheetSource source = SheetSource::Workbook);

// One cell of a kept row: its column in the sheet (from 0) and its text as the import table
// holds it.
struct SheetCell {
    int column;
    QString text;
};
struct SheetRow {
    int index;                 // sheet row from 0
    QVector<SheetCell> cells;  // ascending columns, no empty texts
};
// Both only hold Qt containers: a growing list moves them as bytes.
Q_DECLARE_TYPEINFO(SheetCell, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(SheetRow, Q_RELOCATABLE_TYPE);

// What one read of a worksheet keeps: only rows and columns that hold data.
struct SheetData {
    int rowCount = 0;         // the last sheet row holding data + 1, kept or not
    QVector<int> columns;     // the sheet columns holding data, ascending (at most kKeptColumns)
    bool columnsCut = false;  // more columns held data than were kept
    bool formulasNoValue = false;  // formula cells whose result the file does not carry
    QVector<SheetRow> rows;        // rows that hold data and were kept, ascending
    // Text tables: the separator and the encoding found (0 and None for other files).
    char separator = 0;
    TextEncoding encoding = TextEncoding::None;
    // Decks: the field name of each kept column (empty for other files).
    QStringList titles;
};

// What a read keeps: the first maxRows sheet rows.
struct SheetReadLimits {
    int maxRows = SheetLimit::kRows;
};

// Gathers a reader's cells in any order and keeps to the limits; the readers share it. Cells that
// come in order (most files) go straight into their rows.
class SheetCollector {
  public:
    explicit SheetCollector(const SheetReadLimits& limits);
    // Takes one cell; false (with problem() set) once a limit is passed.
    bool add(int row, int column, const QVariant& value);
    // The same for a cell that is text already.
    bool addText(int row, int column, QString text);
    // Room for about this many cells and rows, so a large read does not copy what it holds as it
    // grows.
    void reserve(qint64 cells, qint64 rows = 0);
    SheetProblem problem() const { return problem_; }
    SheetData finish();

  private:
    struct Entry {
        int row, column;
        QString text;
    };
    void takeOutOfOrder();

    SheetReadLimits limits_;
    QVector<SheetRow> rows_;      // the cells so far, while each came after the one before
    std::vector<Entry> entries_;  // all cells, once one came out of order
    bool inOrder_ = true;
    qint64 reserved_ = 0;
    qint64 cells_ = 0;
    std::vector<bool> used_;
    int rowCount_ = 0;
    qint64 chars_ = 0;
    SheetProblem problem_ = SheetProblem::None;
};

// A spreadsheet file, opened by its kind (sourceOf): a text table, a deck (its note types are the
// sheets, their fields the columns), or a workbook: ".xlsx" (any case) or any zip with our own
// reader, anything else with the .xls reader.
class Spreadsheet {
  public:
    virtual ~Spreadsheet() = default;
    virtual QStringList sheetNames() const = 0;
    // SheetProblem::None, or why the sheet cannot be read.
    virtual SheetProblem readSheet(int index, const SheetReadLimits& limits, SheetData& out) = 0;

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
