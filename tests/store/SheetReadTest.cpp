/*
 * Tests the byte frames a reading process sends and the SheetReadProcess that runs one. The first
 * two tests build answers with SheetFrames, or by hand with the frame, u32 and string helpers, and
 * feed them to SheetFrameDecoder. A whole answer must come back field for field however it is
 * split, and each malformed one must end Invalid. The fixture's read starts a SheetReadProcess,
 * waits for it, checks that done fired exactly once and takes the answer. The last two tests use
 * it with the real reader on built and hostile files, and with sheetread_double in each of its
 * modes.
 */
#include "XlsxBuilder.h"
#include "store/sheets/SheetFrames.h"
#include "store/sheets/SheetReadProcess.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QtEndian>

namespace {

// The four-byte little-endian length counts the kind byte as well as the body, so an 8-byte body
// gives length 9 and 13 bytes in all; a zero length therefore never describes a real frame.
QByteArray frame(quint8 kind, const QByteArray& body) {
    QByteArray out(4, '\0');
    qToLittleEndian(quint32(body.size() + 1), out.data());
    return out + char(kind) + body;
}

// Encodes v in little-endian order, the order the decoder reads every count, index and length in.
QByteArray u32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The prefix counts UTF-8 bytes, not characters: "单词" is prefixed with 6.
QByteArray string(const QByteArray& utf8) {
    return u32(quint32(utf8.size())) + utf8;
}

// Each field is set away from its default so a round trip that dropped one would show. That covers
// the last sheet column 16383, rows 1 to 3 left empty, an empty title, a ';' separator, the
// Gb18030 encoding and the formulasNoValue flag.
SheetData sample() {
    SheetData data;
    data.rowCount = 5;
    data.columns = {0, 3, 16383};
    data.formulasNoValue = true;
    // A cell may start with U+FEFF (a text file's mark in the middle of it): it comes back too.
    data.rows = {{0, {{0, "单词"}, {16383, "词意"}}}, {4, {{3, QChar(0xFEFF) + QString("n.")}}}};
    data.separator = ';';
    data.encoding = TextEncoding::Gb18030;
    data.titles = {"Palabra", "", "中文"};
    return data;
}

// The bytes go in one feed call. A caller that passes into can inspect the decoder afterwards;
// otherwise only the resulting state is kept.
SheetFrameDecoder::State decode(const QByteArray& bytes, SheetFrameDecoder* into = nullptr) {
    SheetFrameDecoder local;
    SheetFrameDecoder& decoder = into ? *into : local;
    return decoder.feed(bytes);
}

// A whole answer arrives intact however the pipe cuts it, cells back in their sheet columns.
TEST(SheetFrames, AnswerComesBackWholeInAnyPieces) {
    const SheetData data = sample();
    const QByteArray answer = SheetFrames::names({"单词", "Hoja 2"}) + SheetFrames::sheet(data) +
                              SheetFrames::rows(data) + SheetFrames::end();
    // Pieces of 1 byte split every length prefix and string across calls; the last size sends the
    // answer in one piece.
    for (const int piece : {1, 3, 7, int(answer.size())}) {
        SheetFrameDecoder decoder;
        // The last slice may be shorter than piece: with 100 bytes and pieces of 7 it starts at 98
        // and the min gives it 2 bytes, so the slice never runs past the end.
        for (qsizetype at = 0; at < answer.size(); at += piece)
            decoder.feed(
                QByteArrayView(answer).sliced(at, std::min<qsizetype>(piece, answer.size() - at)));
        ASSERT_EQ(decoder.state(), SheetFrameDecoder::State::Done) << piece;
        EXPECT_EQ(decoder.names(), (QStringList{"单词", "Hoja 2"}));
        const SheetData& got = decoder.sheet();
        EXPECT_EQ(got.rowCount, 5);
        EXPECT_EQ(got.columns, data.columns);
        EXPECT_TRUE(got.formulasNoValue);
        EXPECT_FALSE(got.columnsCut);
        ASSERT_EQ(got.rows.size(), 2);
        // cells[1] is the second cell given for row 0, whose column is the far one, 16383, not
        // position 1 of the sheet.
        EXPECT_EQ(got.rows[0].cells[1].column, 16383);
        EXPECT_EQ(got.rows[0].cells[1].text, "词意");
        EXPECT_EQ(got.rows[1].index, 4);
        EXPECT_EQ(got.rows[1].cells[0].column, 3);
        EXPECT_EQ(got.rows[1].cells[0].text, QChar(0xFEFF) + QString("n."));
        EXPECT_EQ(got.separator, ';');
        EXPECT_EQ(got.encoding, TextEncoding::Gb18030);
        EXPECT_EQ(got.titles, (QStringList{"Palabra", "", "中文"}));
    }
    // A problem frame on its own, without names or a sheet, is already a complete answer.
    SheetFrameDecoder problem;
    EXPECT_EQ(problem.feed(SheetFrames::problem(SheetProblem::Password)),
              SheetFrameDecoder::State::Done);
    EXPECT_EQ(problem.problem(), SheetProblem::Password);
}

// Every frame a broken or hostile reading process could send is refused as a whole answer.
TEST(SheetFrames, AnythingOutOfPlaceMakesTheAnswerInvalid) {
    const QByteArray names = SheetFrames::names({"S"});
    SheetData two;
    two.rowCount = 3;
    two.columns = {0, 1};
    const QByteArray sheet = SheetFrames::sheet(two);
    // The body of a row frame: the row index, the number of cells, then for each cell a position
    // and a length-prefixed text.
    const auto row = [](quint32 index, const QList<std::pair<quint32, QByteArray>>& cells) {
        QByteArray body = u32(index) + u32(quint32(cells.size()));
        for (const auto& [position, text] : cells) body += u32(position) + string(text);
        return frame(SheetFrames::Row, body);
    };
    const QByteArray ok = row(0, {{0, "a"}});
    const QByteArray end = SheetFrames::end();
    // One character over the cell limit, for the case of a cell over the limit.
    const QByteArray tooLong(SheetLimit::kCellChars + 1, 'x');
    // Each case changes a single thing from a well-formed answer, so an Invalid state can only
    // come from that change.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a row before the sheet", names + ok + end},
        {"end without a sheet", names + end},
        {"a sheet before the names", sheet + end},
        {"two name frames", names + names + sheet + end},
        {"row past the row count", names + sheet + row(3, {{0, "a"}}) + end},
        {"rows out of order", names + sheet + row(2, {{0, "a"}}) + row(1, {{0, "b"}}) + end},
        {"the same row twice", names + sheet + ok + ok + end},
        {"position past the columns", names + sheet + row(0, {{2, "a"}}) + end},
        {"positions out of order", names + sheet + row(0, {{1, "a"}, {0, "b"}}) + end},
        {"a row without cells", names + sheet + row(0, {}) + end},
        {"an empty cell", names + sheet + row(0, {{0, ""}}) + end},
        {"a cell over the limit", names + sheet + row(0, {{0, tooLong}}) + end},
        {"a string longer than its frame",
         names + sheet + frame(SheetFrames::Row, u32(0) + u32(1) + u32(0) + u32(100) + "ab") + end},
        {"bytes after the end", names + sheet + end + "x"},
        {"an unknown kind", names + frame(9, {}) + sheet + end},
        {"a frame of length zero", names + u32(0) + end},
        {"a frame longer than any", names + u32(0x7fffffff) + "\x03"},
        {"columns out of order",
         names + frame(SheetFrames::Sheet, u32(1) + '\0' + u32(2) + u32(5) + u32(5)) + end},
        {"a column past the sheet",
         names + frame(SheetFrames::Sheet, u32(1) + '\0' + u32(1) + u32(16384)) + end},
        {"more rows than a sheet has",
         names + frame(SheetFrames::Sheet, u32(1048577) + '\0' + u32(0)) + end},
        {"more columns than are kept",
         names + frame(SheetFrames::Sheet, u32(1) + '\0' + u32(257)) + end},
        {"unknown flags", names + frame(SheetFrames::Sheet, u32(1) + '\x04' + u32(0)) + end},
        {"a source before the sheet",
         names + frame(SheetFrames::Source, QByteArray(",\x01", 2) + u32(0)) + sheet + end},
        {"a source after a row",
         names + sheet + ok + frame(SheetFrames::Source, QByteArray(",\x01", 2) + u32(0)) + end},
        {"a separator no reader finds",
         names + sheet + frame(SheetFrames::Source, QByteArray("|\x01", 2) + u32(0)) + end},
        {"an encoding without a separator",
         names + sheet + frame(SheetFrames::Source, QByteArray("\0\x01", 2) + u32(0)) + end},
        {"titles for fewer columns",
         names + sheet + frame(SheetFrames::Source, QByteArray(2, '\0') + u32(1) + string("a")) +
             end},
        {"a problem no reader gives", frame(SheetFrames::Problem, QByteArray(1, char(8)))},
        {"a sheet frame with bytes left over",
         names + frame(SheetFrames::Sheet, u32(1) + '\0' + u32(0) + QByteArray(1, '\0')) + end},
    };
    // Each case is fed whole to a fresh decoder. It must reach Invalid, not stay Reading. The
    // frame that claims length 0x7fffffff gets only one more byte, so it has to be refused on its
    // length alone.
    for (const auto& c : cases)
        EXPECT_EQ(decode(c.bytes), SheetFrameDecoder::State::Invalid) << c.what;
    // The well-formed neighbours of those cases are accepted.
    EXPECT_EQ(decode(names + sheet + ok + row(2, {{0, "a"}, {1, "b"}}) + end),
              SheetFrameDecoder::State::Done);
    // Cut short: still waiting, never done.
    EXPECT_EQ(decode(names + sheet + ok), SheetFrameDecoder::State::Reading);
}

class SheetReadProcessTest : public ::testing::Test {
  protected:
    // An empty program leaves the process's own reader in place. maxRows defaults to the preview's
    // row limit.
    SheetAnswer read(const QString& file, const QString& program = {}, int timeoutMs = 30000,
                     int maxRows = SheetLimit::kPreviewRows) {
        SheetReadProcess process;
        if (!program.isEmpty()) process.setProgram(program);
        process.setTimeoutMs(timeoutMs);
        int done = 0;
        // Counts the done signals so the check below catches a read that ends without reporting or
        // reports twice.
        QObject::connect(&process, &SheetReadProcess::done, [&done] { ++done; });
        process.start(file, 0, maxRows);
        // The 60-second wait is longer than the default 30-second timeout, so a stuck reader shows
        // up as TimedOut in the answer before this wait gives up.
        EXPECT_TRUE(process.waitForDone(60000)) << file.toStdString();
        // Handles pending events so any done signal delivered through the event loop is counted
        // before the check.
        QCoreApplication::processEvents();
        EXPECT_EQ(done, 1) << file.toStdString();
        return process.takeAnswer();
    }
    // Fixture files built to make a reader misbehave.
    static QString hostile(const char* name) {
        return TempProgramFolder::fixtures() + "/sheets/hostile/" + name;
    }
    // The double is built beside the test binary. The mode it should act out is passed where a
    // file path would go.
    static QString dbl() { return QCoreApplication::applicationDirPath() + "/sheetread_double"; }
    TempProgramFolder folder;
};

// The reading process of the program, on real files and on the hostile ones: the program's
// side sees a bounded sheet or one problem, never more.
TEST_F(SheetReadProcessTest, RealReaderOnGoodAndHostileFiles) {
    // A header plus 1500 word rows gives 1501 rows. The default read keeps only the preview's rows
    // but still counts them all; the read with SheetLimit::kRows keeps every row, the last holding
    // w1500.
    XlsxBook book;
    QVector<QStringList> rows{{"单词", "词性", "词意"}};
    for (int i = 1; i <= 1500; ++i) rows << QStringList{QString("w%1").arg(i), "n.", "词"};
    book.sheets = {{"Hoja", sharedTextRows(rows, book.shared)}};
    const QString path = folder.root() + "many.xlsx";
    ASSERT_TRUE(writeXlsx(path, book));
    SheetAnswer preview = read(path);
    ASSERT_EQ(preview.problem, SheetProblem::None);
    EXPECT_EQ(preview.names, QStringList{"Hoja"});
    EXPECT_EQ(preview.sheet.rowCount, 1501);
    EXPECT_EQ(preview.sheet.rows.size(), SheetLimit::kPreviewRows);  // the preview's rows only
    const SheetAnswer whole = read(path, {}, 30000, SheetLimit::kRows);
    EXPECT_EQ(whole.sheet.rows.size(), 1501);
    EXPECT_EQ(whole.sheet.rows.back().cells[0].text, "w1500");

    // R1: a seven-letter column is no cell of any sheet.
    EXPECT_EQ(read(hostile("colneg-100000-first.xlsx")).problem, SheetProblem::Damaged);
    // A cell in the last column and one in the last row: two columns, not 16,384.
    const SheetAnswer far = read(hostile("far-row-xfd.xlsx"));
    // The sheet reports only the columns holding data. The row count reaches the last row even
    // though that row is not kept.
    ASSERT_EQ(far.problem, SheetProblem::None);
    EXPECT_EQ(far.sheet.columns, (QVector<int>{0, 16383}));
    EXPECT_EQ(far.sheet.rowCount, 1048576);
    EXPECT_EQ(far.sheet.rows.size(), 1);  // row 1,048,576 is past the preview
    const SheetAnswer wide = read(hostile("columns-2000.xlsx"));
    ASSERT_EQ(wide.problem, SheetProblem::None);
    EXPECT_EQ(wide.sheet.columns, (QVector<int>{0, 1, 2, 16383}));
    // FreeXL crashes or reads out of bounds on these: whatever it does stays in its process.
    for (const char* name :
         {"CRASH-segv-freexl.xls", "freexl-heap-read.xls", "freexl-stack-read.xls"}) {
        // Any problem is accepted here as long as it is not None and has text to show.
        const SheetAnswer answer = read(hostile(name));
        EXPECT_NE(answer.problem, SheetProblem::None) << name;
        EXPECT_FALSE(problemText(answer.problem).isEmpty()) << name;
    }
}

// A reading process that crashes, aborts, hangs, fails or talks nonsense is one problem.
TEST_F(SheetReadProcessTest, MisbehavingProcessIsOneProblem) {
    // Only the hang case sets a timeout, 1.5 s, so it ends as TimedOut quickly instead of waiting
    // 30 s.
    const struct {
        const char* mode;
        SheetProblem problem;
        int timeoutMs = 30000;
    } cases[] = {
        {"good", SheetProblem::None},
        {"crash", SheetProblem::Failed},
        {"abort", SheetProblem::Failed},
        {"exit3", SheetProblem::Failed},
        {"cut", SheetProblem::Failed},
        {"silent", SheetProblem::Failed},
        {"garbage", SheetProblem::Failed},
        {"flood", SheetProblem::Failed},  // refused once it passes what a read may keep
        {"hang", SheetProblem::TimedOut, 1500},
    };
    for (const auto& c : cases) {
        // The double takes its mode from the last path component, so the plain mode name is
        // enough.
        const SheetAnswer answer = read(c.mode, dbl(), c.timeoutMs);
        EXPECT_EQ(answer.problem, c.problem) << c.mode;
        // A failed read gives no rows, even in exit3 and cut, where well-formed frames arrived
        // before the failure.
        if (c.problem != SheetProblem::None) {
            EXPECT_TRUE(answer.sheet.rows.isEmpty()) << c.mode;
        }
    }
    // The CJK cell of the double's one row survives the trip through the pipe.
    EXPECT_EQ(read("good", dbl()).sheet.rows[0].cells[1].text, "一");
    // A program that cannot be started ends as Failed, like one that crashes.
    EXPECT_EQ(read("x", folder.root() + "no-such-program").problem, SheetProblem::Failed);

    // Cancelled: the process ends at once and the answer says so.
    SheetReadProcess process;
    process.setProgram(dbl());
    process.start("hang", 0, 10);
    EXPECT_TRUE(process.isRunning());
    process.cancel();
    EXPECT_FALSE(process.isRunning());
    EXPECT_EQ(process.answer().problem, SheetProblem::Cancelled);
}

}  // namespace
