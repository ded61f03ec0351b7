#include "XlsxBuilder.h"
#include "store/sheets/Spreadsheet.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QFile>

namespace {

// The texts of a sheet as the import table holds them: every row up to the last, the kept
// columns only.
QVector<QStringList> texts(const SheetData& sheet) {
    QVector<QStringList> rows(sheet.rowCount, QStringList(sheet.columns.size()));
    for (const SheetRow& row : sheet.rows)
        for (const SheetCell& cell : row.cells)
            rows[row.index][sheet.columns.indexOf(cell.column)] = cell.text;
    return rows;
}

// "A" for column 0, "AA" for 26, …
QString columnName(int column) {
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) name.prepend(QChar('A' + (c - 1) % 26));
    return name;
}

std::unique_ptr<Spreadsheet> openOk(const QString& path) {
    SheetProblem problem = SheetProblem::None;
    auto sheet = Spreadsheet::open(path, &problem);
    EXPECT_EQ(problem, SheetProblem::None) << problemText(problem).toStdString();
    return sheet;
}

class SpreadsheetTest : public ::testing::Test {
  protected:
    TempProgramFolder folder;
};

TEST_F(SpreadsheetTest, XlsxCellKindsSheetsAndGaps) {
    XlsxBook book;
    book.shared = {"año", "先生", "ignored"};
    // s=1: built-in date format 14; s=2: a custom date-time format; s=3: a quoted-text number
    // format that only looks like it holds date letters.
    book.numFmts =
        "<numFmt numFmtId=\"164\" formatCode=\"yyyy/mm/dd\\ hh:mm\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"0.0&quot; days&quot;\"/>";
    book.cellFormats = {"14", "164", "165"};
    book.sheets = {
        {"单词",
         "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
         "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t> señor </t></is></c>"
         "<c r=\"B2\"><v>42</v></c><c r=\"C2\"><v>2.5</v></c></row>"
         "<row r=\"3\"><c r=\"A3\" t=\"b\"><v>1</v></c><c r=\"B3\" t=\"b\"><v>0</v></c>"
         "<c r=\"C3\" t=\"str\"><f>A1&amp;\"!\"</f><v>año!</v></c></row>"
         "<row r=\"5\"><c r=\"A5\" s=\"1\"><v>45360</v></c><c r=\"B5\" s=\"2\"><v>45360.75</v></c>"
         "<c r=\"C5\" s=\"3\"><v>3</v></c><c r=\"D5\" t=\"e\"><v>#DIV/0!</v></c></row>"
         "<row><c t=\"inlineStr\"><is><r><t>ri</t></r><r><t>co</t></r>"
         "<rPh><t>ignored</t></rPh></is></c><c t=\"s\"><v>7</v></c></row>"},
        {"Hoja 2", "<row r=\"1\"><c r=\"B1\" t=\"inlineStr\"><is><t>solo</t></is></c></row>"},
        {"空", ""},
    };
    const QString path = folder.root() + "kinds.XLSX";
    ASSERT_TRUE(writeXlsx(path, book));
    auto file = openOk(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->sheetNames(), (QStringList{"单词", "Hoja 2", "空"}));

    SheetData sheet;
    ASSERT_EQ(file->readSheet(0, {}, sheet), SheetProblem::None);
    EXPECT_EQ(sheet.columns, (QVector<int>{0, 1, 2, 3}));
    EXPECT_EQ(sheet.rowCount, 6);  // row 4 missing in the file is an empty row
    const QVector<QStringList> expected = {
        {"año", "", "先生", ""},
        {" señor ", "42", "2.5", ""},
        {"True", "False", "año!", ""},
        {"", "", "", ""},
        {"2024-03-09", "2024-03-09 18:00:00", "3", "#DIV/0!"},
        {"rico", "", "", ""},  // shared string 7 does not exist: empty, no crash
    };
    EXPECT_EQ(texts(sheet), expected);
    EXPECT_FALSE(sheet.formulasNoValue);

    // Only the columns holding data are kept: B of the second sheet, none of the third.
    ASSERT_EQ(file->readSheet(1, {}, sheet), SheetProblem::None);
    EXPECT_EQ(sheet.columns, QVector<int>{1});
    EXPECT_EQ(texts(sheet), (QVector<QStringList>{{"solo"}}));
    ASSERT_EQ(file->readSheet(2, {}, sheet), SheetProblem::None);
    EXPECT_TRUE(sheet.columns.isEmpty());
    EXPECT_EQ(sheet.rowCount, 0);
}

TEST_F(SpreadsheetTest, XlsxDatesInThe1904System) {
    XlsxBook book;
    book.date1904 = true;
    book.cellFormats = {"14"};
    book.sheets = {{"S",
                    "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c>"
                    "<c r=\"B1\" s=\"1\"><v>43898</v></c></row>"}};
    const QString path = folder.root() + "d1904.xlsx";
    ASSERT_TRUE(writeXlsx(path, book));
    auto file = openOk(path);
    ASSERT_TRUE(file);
    SheetData sheet;
    ASSERT_EQ(file->readSheet(0, {}, sheet), SheetProblem::None);
    EXPECT_EQ(texts(sheet), (QVector<QStringList>{{"1904-01-01", "2024-03-09"}}));
}

// The .xls fixture (tests/fixtures/sheets/make_words_xls.py, written with xlwt): FreeXL's cells,
// with booleans and formula results from our own scan of the workbook. xlwt saves its formula
// with an empty result, which the sheet reports.
TEST_F(SpreadsheetTest, XlsCellsWithBooleansAndFormulaResults) {
    const QString fixture = TempProgramFolder::fixtures() + "/sheets/words.xls";
    auto file = openOk(fixture);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->sheetNames(), (QStringList{"单词", "Hoja 2"}));
    SheetData sheet;
    ASSERT_EQ(file->readSheet(0, {}, sheet), SheetProblem::None);
    QVector<QStringList> expected = {
        {"单词", "词性", "词意"}, {"año", "n.", "年"},         {"  señor ", "n.", "先生，阁下"},
        {"¿qué?", "", "什么"},    {"42", "2.5", "2024-03-09"}, {"True", "", "尾"},
    };
    EXPECT_EQ(texts(sheet), expected);
    EXPECT_TRUE(sheet.formulasNoValue);
    ASSERT_EQ(file->readSheet(1, {}, sheet), SheetProblem::None);
    EXPECT_EQ(texts(sheet), (QVector<QStringList>{{"solo"}}));
    EXPECT_FALSE(sheet.formulasNoValue);

    // The same workbook as Excel saves it, the formula's result (2) beside the formula; and
    // with its code-page record turned into the one that marks an encrypted workbook.
    QFile in(fixture);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const qsizetype formula = bytes.indexOf(QByteArray("\x06\x00\x1d\x00\x05\x00\x01\x00", 8));
    const qsizetype codePage = bytes.indexOf(QByteArray("\x42\x00\x02\x00", 4));
    ASSERT_GT(formula, 0);
    ASSERT_GT(codePage, 0);
    QByteArray computed = bytes;
    const double two = 2.0;
    computed.replace(formula + 10, 8, QByteArray(reinterpret_cast<const char*>(&two), 8));
    QByteArray encrypted = bytes;
    encrypted[codePage] = 0x2F;

    file = openOk(folder.write("computed.xls", computed));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->readSheet(0, {}, sheet), SheetProblem::None);
    expected[5][1] = "2";
    EXPECT_EQ(texts(sheet), expected);
    EXPECT_FALSE(sheet.formulasNoValue);
    SheetProblem problem = SheetProblem::None;
    EXPECT_FALSE(Spreadsheet::open(folder.write("encrypted.xls", encrypted), &problem));
    EXPECT_EQ(problem, SheetProblem::Password);
}

// Cell references: at most three letters and within the sheet; anything else is no cell.
TEST(CellReference, WithinTheSheetOrNothing) {
    const struct {
        const char* ref;
        int column, row;  // -1: refused
    } cases[] = {
        {"A1", 0, 0},
        {"BC12", 54, 11},
        {"Z9", 25, 8},
        {"AA1", 26, 0},
        {"XFD1048576", 16383, 1048575},
        {"A01", 0, 0},
        {"XFE1", -1, -1},          // one column past the last
        {"A1048577", -1, -1},      // one row past the last
        {"AAAA1", -1, -1},         // four letters
        {"MWLKSYR1", -1, -1},      // seven letters: once wrapped to a negative column
        {"FXSHRXX1", -1, -1},      // eight letters: once landed in another column
        {"A99999999999", -1, -1},  // a row that overflows
        {"A0", -1, -1},
        {"A", -1, -1},
        {"1", -1, -1},
        {"", -1, -1},
        {"a1", -1, -1},
        {"A1 ", -1, -1},
        {"A-1", -1, -1},
        {"A1B", -1, -1},
    };
    for (const auto& c : cases) {
        int column = -7, row = -7;
        const bool ok = parseCellReference(c.ref, column, row);
        EXPECT_EQ(ok, c.column >= 0) << c.ref;
        if (ok) {
            EXPECT_EQ(column, c.column) << c.ref;
            EXPECT_EQ(row, c.row) << c.ref;
        }
    }
}

// What one read keeps is bounded by the sheet's real content and the limits, whatever
// addresses and sizes the file claims.
TEST_F(SpreadsheetTest, ReadsAreBoundedByContentAndLimits) {
    const auto read = [this](const char* name, const XlsxBook& book, SheetData& sheet,
                             int maxRows = SheetLimit::kRows) {
        const QString path = folder.root() + name;
        EXPECT_TRUE(writeXlsx(path, book));
        SheetProblem problem = SheetProblem::None;
        auto file = Spreadsheet::open(path, &problem);
        if (!file) return problem;
        SheetReadLimits limits;
        limits.maxRows = maxRows;
        return file->readSheet(0, limits, sheet);
    };
    SheetData sheet;
    // 300 columns holding data: the first 256 are kept, and the cut is reported.
    XlsxBook wide;
    QString cells;
    for (int c = 0; c < 300; ++c)
        cells += "<c r=\"" + columnName(c) + "1\" t=\"inlineStr\"><is><t>x</t></is></c>";
    wide.sheets = {{"S", "<row r=\"1\">" + cells + "</row>"}};
    ASSERT_EQ(read("wide.xlsx", wide, sheet), SheetProblem::None);
    EXPECT_EQ(sheet.columns.size(), SheetLimit::kKeptColumns);
    EXPECT_TRUE(sheet.columnsCut);
    EXPECT_EQ(sheet.rows[0].cells.size(), SheetLimit::kKeptColumns);

    // Rows past the kept ones are counted, not kept.
    XlsxBook tall;
    tall.sheets = {{"S", sharedTextRows({{"a"}, {"b"}, {"c"}, {"d"}}, tall.shared)}};
    ASSERT_EQ(read("tall.xlsx", tall, sheet, 2), SheetProblem::None);
    EXPECT_EQ(sheet.rowCount, 4);
    EXPECT_EQ(sheet.rows.size(), 2);

    // A cell of 32,767 characters is read; one more is refused, inline or shared.
    const QString longest(SheetLimit::kCellChars, QChar('a'));
    XlsxBook fits;
    fits.sheets = {{"S", sharedTextRows({{longest}}, fits.shared)}};
    ASSERT_EQ(read("fits.xlsx", fits, sheet), SheetProblem::None);
    EXPECT_EQ(sheet.rows[0].cells[0].text.size(), SheetLimit::kCellChars);
    XlsxBook sharedTooLong;
    sharedTooLong.sheets = {{"S", sharedTextRows({{longest + "b"}}, sharedTooLong.shared)}};
    EXPECT_EQ(read("shared.xlsx", sharedTooLong, sheet), SheetProblem::CellTooLong);
    XlsxBook inlineTooLong;
    inlineTooLong.sheets = {{"S", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + longest +
                                      "b</t></is></c></row>"}};
    EXPECT_EQ(read("inline.xlsx", inlineTooLong, sheet), SheetProblem::CellTooLong);

    // Shared strings that together pass their bound: refused however short each one is.
    XlsxBook many;
    const QString item(SheetLimit::kCellChars, QChar('s'));
    for (qint64 chars = 0; chars <= SheetLimit::kSharedChars; chars += item.size())
        many.shared << item;
    many.sheets = {{"S", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"}};
    EXPECT_EQ(read("many.xlsx", many, sheet), SheetProblem::TooLarge);

    // A row or cell address outside the sheet is a damaged file, not a far-away write.
    for (const char* row :
         {"<row r=\"1048577\"><c><v>1</v></c></row>", "<row r=\"-1\"><c><v>1</v></c></row>",
          "<row r=\"1\"><c r=\"ZZZZ1\"><v>1</v></c></row>",
          "<row r=\"1048576\"/><row><c><v>1</v></c></row>"}) {
        XlsxBook bad;
        bad.sheets = {{"S", row}};
        EXPECT_EQ(read("bad.xlsx", bad, sheet), SheetProblem::Damaged) << row;
    }
}

TEST_F(SpreadsheetTest, FilesThatAreNoReadableSpreadsheetGiveOneProblem) {
    XlsxBook good;
    good.sheets = {{"S", sharedTextRows({{"uno", "一"}, {"dos", "二"}}, good.shared)}};
    const QString goodPath = folder.root() + "good.xlsx";
    ASSERT_TRUE(writeXlsx(goodPath, good));
    QFile goodFile(goodPath);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = goodFile.readAll();
    // Corrupt the compressed data of every part but keep the zip directory whole.
    QByteArray flipped = goodBytes;
    for (int i = 60; i < flipped.size() / 2; i += 7) flipped[i] = char(flipped[i] ^ 0x5A);

    XlsxBook noWorkbook = good;
    noWorkbook.dropPart = "xl/workbook.xml";
    ASSERT_TRUE(writeXlsx(folder.root() + "noworkbook.xlsx", noWorkbook));
    XlsxBook noSheets;
    ASSERT_TRUE(writeXlsx(folder.root() + "nosheets.xlsx", noSheets));

    QByteArray encrypted("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    encrypted.append(QByteArray(500, '\0'));
    const QString stream = "EncryptionInfo";
    encrypted.append(reinterpret_cast<const char*>(stream.utf16()), stream.size() * 2);
    encrypted.append(QByteArray(500, '\0'));

    const struct {
        const char* name;  // the file written, or the path of a file made above
        QByteArray bytes;
        SheetProblem problem;
    } cases[] = {
        {"text.xlsx", "uno,一\ndos,二\n", SheetProblem::NotSpreadsheet},
        {"text.xls", "uno,一\ndos,二\n", SheetProblem::NotSpreadsheet},
        {"empty.xlsx", "", SheetProblem::NotSpreadsheet},
        {"cut.xlsx", goodBytes.left(goodBytes.size() / 2), SheetProblem::Damaged},
        {"flipped.xlsx", flipped, SheetProblem::Damaged},
        {"encrypted.xlsx", encrypted, SheetProblem::Password},
        {"noworkbook.xlsx", {}, SheetProblem::NotSpreadsheet},
        {"nosheets.xlsx", {}, SheetProblem::Empty},
        {"missing.xlsx", {}, SheetProblem::NotSpreadsheet},
    };
    for (const auto& c : cases) {
        const QString path =
            c.bytes.isNull() ? folder.root() + c.name : folder.write(c.name, c.bytes);
        SheetProblem problem = SheetProblem::None;
        auto file = Spreadsheet::open(path, &problem);
        SheetData sheet;
        // A package can look whole until a sheet is read.
        if (file) problem = file->readSheet(0, {}, sheet);
        EXPECT_EQ(problem, c.problem) << c.name;
        EXPECT_FALSE(problemText(c.problem).isEmpty()) << c.name;
    }
}

// Readers give cells in order or not (an .xls often not): the rows come out the same, a cell
// given twice keeps its last value, and the column cut and row limit hold either way.
TEST(SheetCollector, CellsInAnyOrderGiveTheSameRows) {
    struct Cell {
        int row, column;
        const char* text;
    };
    const auto collect = [](const QVector<Cell>& cells, int maxRows = SheetLimit::kRows) {
        SheetReadLimits limits;
        limits.maxRows = maxRows;
        SheetCollector collector(limits);
        for (const Cell& c : cells) EXPECT_TRUE(collector.addText(c.row, c.column, c.text));
        return collector.finish();
    };
    const auto shape = [](const SheetData& sheet) {
        QStringList out{QString::number(sheet.rowCount), QString::number(sheet.columnsCut)};
        for (const int c : sheet.columns) out << QString::number(c);
        for (const SheetRow& r : sheet.rows)
            for (const SheetCell& c : r.cells)
                out << QStringLiteral("%1:%2=%3").arg(r.index).arg(c.column).arg(c.text);
        return out;
    };
    const QVector<Cell> ordered{{0, 0, "a"}, {0, 2, "b"}, {3, 1, "c"}, {3, 2, "d"}, {5, 0, "e"}};
    const QStringList expected{"6",     "0",     "0",     "1",     "2",
                               "0:0=a", "0:2=b", "3:1=c", "3:2=d", "5:0=e"};
    EXPECT_EQ(shape(collect(ordered)), expected);
    const QVector<Cell> shuffled{{3, 2, "d"}, {0, 2, "b"}, {5, 0, "e"}, {0, 0, "a"}, {3, 1, "c"}};
    EXPECT_EQ(shape(collect(shuffled)), expected);
    // An earlier row's cell in a column right of the last one is still that earlier row's.
    const QVector<Cell> rowBack{{3, 1, "c"}, {0, 2, "b"}, {0, 0, "a"}, {3, 2, "d"}, {5, 0, "e"}};
    EXPECT_EQ(shape(collect(rowBack)), expected);
    QVector<Cell> twice = ordered;
    twice.insert(2, {0, 2, "old"});
    std::swap(twice[2], twice[1]);  // {0,2,"old"} then {0,2,"b"}: the last one wins
    EXPECT_EQ(shape(collect(twice)), expected);
    // Rows past the limit count, and are not kept.
    EXPECT_EQ(shape(collect(ordered, 4)),
              (QStringList{"6", "0", "0", "1", "2", "0:0=a", "0:2=b", "3:1=c", "3:2=d"}));
    // Past the kept columns, in order or not: the cut columns' cells and a row holding only
    // them are left out.
    QVector<Cell> wide;
    for (int c = 0; c <= SheetLimit::kKeptColumns; ++c) wide << Cell{0, c, "x"};
    wide << Cell{1, SheetLimit::kKeptColumns, "cut"} << Cell{2, 0, "y"};
    for (const bool reversed : {false, true}) {
        QVector<Cell> cells = wide;
        if (reversed) std::reverse(cells.begin(), cells.end());
        const SheetData sheet = collect(cells);
        EXPECT_TRUE(sheet.columnsCut);
        ASSERT_EQ(sheet.rows.size(), 2) << reversed;
        EXPECT_EQ(sheet.rows[0].cells.size(), SheetLimit::kKeptColumns);
        EXPECT_EQ(sheet.rows[1].index, 2);
    }
}

TEST(CellText, ValuesAsTheImportTableHoldsThem) {
    const struct {
        QVariant value;
        QString text;
    } cases[] = {
        {QVariant(), ""},
        {QVariant(true), "True"},
        {QVariant(false), "False"},
        {QVariant(15.0), "15"},
        {QVariant(-3.0), "-3"},
        {QVariant(0.1), "0.1"},
        {QVariant(1e20), "1e+20"},
        {QVariant(QDate(2024, 1, 5)), "2024-01-05"},
        {QVariant(QDateTime(QDate(2024, 1, 5), QTime(0, 0))), "2024-01-05"},
        {QVariant(QDateTime(QDate(2024, 1, 5), QTime(7, 30))), "2024-01-05 07:30:00"},
        {QVariant(QString("texto")), "texto"},
    };
    for (const auto& c : cases) EXPECT_EQ(cellText(c.value), c.text) << c.text.toStdString();
}

}  // namespace
