/*
 * Tests reading deck packages through the spreadsheet interface, and reading hostile files through
 * the separate reading process. DeckBuilder makes the packages. sampleDeck is written in both
 * layouts and in a package holding both collections, and each package must open as two sheets: the
 * rows are the notes' cleaned text and the titles are the field names. HostileFileTest writes
 * broken, oversized or mislabelled files into a temporary program folder and reads each through
 * SheetReadProcess. It expects exactly the listed problem and no rows. Both tests end by checking
 * that a temporary folder holds nothing unpacked.
 */
#include "DeckBuilder.h"
#include "SheetGrid.h"
#include "store/sheets/DeckReader.h"
#include "store/sheets/SheetReadProcess.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// There are two note types, and the notes of type 1001 are not adjacent, so rows must be grouped
// by type. The fields carry tags, entities and a sound reference for the reader to strip.
Deck sampleDeck() {
    Deck deck;
    deck.types = {{1001, "Básico", {"Español", "中文"}},
                  {1002, "Vocabulario", {"Palabra", "Tipo", "Significado"}}};
    deck.notes = {
        {1001, {"<b>hola</b>[sound:hola.mp3]", "你好"}},
        {1002, {"el ni&ntilde;o", "n.", "男孩<br>孩子"}},
        {1001, {"adiós", "<div>再见</div><div>回头见</div>"}},
    };
    return deck;
}

// Each case pairs raw field HTML with the text deckFieldText must give. Tags, style content and
// complete sound references go; line breaks and div boundaries become single spaces; named,
// decimal and hex entities are decoded. A lone '<', an unknown entity and an unclosed sound
// reference stay as they are.
TEST(DeckText, MarkupSoundsAndReferencesGo) {
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"<b>hola</b>[sound:hola.mp3]", "hola"},
        {"uno<br>dos<br/>tres<BR />cuatro", "uno dos tres cuatro"},
        {"<div>再见</div><div>回头见</div>", "再见 回头见"},
        {"el ni&ntilde;o &amp; la ni&#241;a &#x4E2D;&nbsp;&lt;x&gt;", "el niño & la niña 中 <x>"},
        {"<style>.card { color: red }</style>texto", "texto"},
        {"a < b &unknown; [sound:x", "a < b &unknown; [sound:x"},
        {"&#0;&#xD800;", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deckFieldText(QString::fromUtf8(c.html)), QString::fromUtf8(c.text)) << c.html;
}

// Both collection layouts: note types are the sheets, notes the rows, fields the columns; a
// package holding both collections is read from the compressed one.
TEST(DeckReader, ReadsBothLayouts) {
    TempProgramFolder folder;
    const Deck deck = sampleDeck();
    // The stub collection in the older member holds different content. The expected sheets
    // therefore match the both package only when the reader takes the compressed collection.
    Deck stub;
    stub.types = {{1, "Stub", {"Front"}}};
    stub.notes = {{1, {"update your program"}}};
    const QString both = folder.root() + "both.apkg";
    ASSERT_TRUE(writeZip(
        both, {{"collection.anki2", collectionBytes(stub, DeckLayout::Older)},
               {"collection.anki21b", zstdBytes(collectionBytes(deck, DeckLayout::Newer))}}));
    const QString older = folder.root() + "older.apkg";
    const QString newer = folder.root() + "newer.apkg";
    ASSERT_TRUE(writeApkg(older, deck, DeckLayout::Older));
    ASSERT_TRUE(writeApkg(newer, deck, DeckLayout::Newer));
    // Every package must give the same two sheets in note-type order. Sheet 0 holds the two
    // type-1001 notes in note order.
    for (const QString& path : {older, newer, both}) {
        SCOPED_TRACE(path.toStdString());
        SheetProblem problem = SheetProblem::None;
        const auto file = Spreadsheet::open(path, &problem);
        ASSERT_TRUE(file) << problemText(problem, SheetSource::Deck).toStdString();
        EXPECT_EQ(file->sheetNames(), (QStringList{"Básico", "Vocabulario"}));
        SheetData sheet;
        // The same SheetData is reused for sheet 1. Expecting exactly one row there also shows
        // that readSheet replaces the earlier rows rather than adding to them.
        ASSERT_EQ(file->readSheet(0, {}, sheet), SheetProblem::None);
        EXPECT_EQ(grid(sheet), (QVector<QStringList>{{"hola", "你好"}, {"adiós", "再见 回头见"}}));
        EXPECT_EQ(sheet.titles, (QStringList{"Español", "中文"}));
        ASSERT_EQ(file->readSheet(1, {}, sheet), SheetProblem::None);
        // &ntilde; is decoded, and <br> becomes one space.
        EXPECT_EQ(grid(sheet), (QVector<QStringList>{{"el niño", "n.", "男孩 孩子"}}));
        EXPECT_EQ(sheet.titles, (QStringList{"Palabra", "Tipo", "Significado"}));
    }
    // The unpacked collection is gone with the reader.
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({"vocalo-deck-*"}).isEmpty());
}

// zstd of `size` zero bytes, compressed in pieces (nothing that large is held).
QByteArray zeroBomb(qint64 size) {
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out, buffer(qsizetype(ZSTD_CStreamOutSize()), Qt::Uninitialized);
    // Each pass feeds the same 1 MiB of zeros, so the decompressed size is size rounded up to
    // whole MiB. A size of 0 or less gives empty output with no frame.
    for (qint64 done = 0; done < size; done += zeros.size()) {
        const bool last = done + zeros.size() >= size;
        ZSTD_inBuffer in{zeros.constData(), size_t(zeros.size()), 0};
        size_t left;
        do {
            ZSTD_outBuffer o{buffer.data(), size_t(buffer.size()), 0};
            // Earlier pieces loop until all their input is consumed. The last piece ends the frame
            // and is flushed until ZSTD_compressStream2 reports nothing left.
            left = ZSTD_compressStream2(cctx, &o, &in, last ? ZSTD_e_end : ZSTD_e_continue);
            out.append(buffer.constData(), qsizetype(o.pos));
        } while (last ? left != 0 : in.pos < in.size);
    }
    ZSTD_freeCCtx(cctx);
    return out;
}

class HostileFileTest : public ::testing::Test {
  protected:
    // Reads sheet 0 in the separate process with the preview row limit, waiting up to 60 seconds.
    // A timeout is reported as a failure, but the answer is still taken.
    SheetAnswer read(const QString& file) {
        SheetReadProcess process;
        process.start(file, 0, SheetLimit::kPreviewRows);
        EXPECT_TRUE(process.waitForDone(60000)) << file.toStdString();
        return process.takeAnswer();
    }
    TempProgramFolder folder;
};

// Files that are not what they say, or that would take far more than they are worth, are read
// in the reading process and come back as one problem with its message.
TEST_F(HostileFileTest, OneProblemEach) {
    // The closing check expects this folder to be empty after every read.
    QDir().mkpath(folder.root() + "Temp");
    const QString temp = folder.root() + "Temp";
    Deck deck = sampleDeck();
    const QByteArray good = collectionBytes(deck, DeckLayout::Older);
    Deck bigField = deck;
    // 10 << 20 gives 10,485,760 characters in one field of an otherwise valid collection.
    bigField.notes[0].fields[1] = QString(10 << 20, QChar('x'));
    // A valid database that has no notes table.
    const QByteArray noNotes = databaseBytes(
        "CREATE TABLE words (word text); "
        "INSERT INTO words VALUES ('hola')");
    // A view that never ends where the notes should be.
    const QByteArray notesView = databaseBytes(
        "CREATE TABLE col (models text); CREATE VIEW notes AS WITH RECURSIVE n(id) AS "
        "(SELECT 1 UNION ALL SELECT id + 1 FROM n) SELECT id, 1 AS mid, 'x' AS flds FROM n");
    QByteArray newer = zstdBytes(collectionBytes(deck, DeckLayout::Newer));
    // A case with empty members is written as its raw bytes; otherwise it is zipped. cutdb keeps
    // the first half of a valid database, cutzstd drops the last 8 bytes of a valid frame, and
    // bomb decompresses to kDeckBytes plus at least one more MiB.
    const struct {
        QString name;
        QList<QPair<QString, QByteArray>> members;  // a zip of these, or raw bytes
        QByteArray raw;
        SheetProblem problem;
    } cases[] = {
        {"notzip.apkg", {}, "uno,一\n", SheetProblem::NotSpreadsheet},
        {"nocollection.apkg", {{"hello.txt", "hola"}}, {}, SheetProblem::NotSpreadsheet},
        {"notdb.apkg", {{"collection.anki2", QByteArray(8192, 'z')}}, {}, SheetProblem::Damaged},
        {"notcollection.apkg", {{"collection.anki2", noNotes}}, {}, SheetProblem::Damaged},
        {"notesview.apkg", {{"collection.anki2", notesView}}, {}, SheetProblem::Damaged},
        {"cutdb.apkg",
         {{"collection.anki2", good.left(good.size() / 2)}},
         {},
         SheetProblem::Damaged},
        {"cutzstd.apkg",
         {{"collection.anki21b", newer.left(newer.size() - 8)}},
         {},
         SheetProblem::Damaged},
        {"bomb.apkg",
         {{"collection.anki21b", zeroBomb(SheetLimit::kDeckBytes + (1 << 20))}},
         {},
         SheetProblem::TooLarge},
        {"bigfield.apkg",
         {{"collection.anki2", collectionBytes(bigField, DeckLayout::Older)}},
         {},
         SheetProblem::CellTooLong},
        {"binary.csv", {}, QByteArray("a,b\n\0\0\0\0", 8), SheetProblem::NotSpreadsheet},
        {"utf16.txt",
         {},
         QByteArray("\xFF\xFE"
                    "a\0,\0b\0",
                    8),
         SheetProblem::NotSpreadsheet},
        {"field.csv", {}, "\"" + QByteArray(40000, 'a') + "\",b\n", SheetProblem::CellTooLong},
        // Forty fields of 30,000 characters: each one fits, the line does not.
        {"wide.csv",
         {},
         (QByteArray(30000, 'a') + ',').repeated(40) + "\n",
         SheetProblem::LineTooLong},
    };
    for (const auto& c : cases) {
        const QString path = folder.root() + c.name;
        if (c.members.isEmpty())
            folder.write(c.name, c.raw);
        else
            ASSERT_TRUE(writeZip(path, c.members)) << c.name.toStdString();
        const SheetAnswer answer = read(path);
        EXPECT_EQ(answer.problem, c.problem) << c.name.toStdString();
        // Whatever the problem, no partial rows come back.
        EXPECT_TRUE(answer.sheet.rows.isEmpty()) << c.name.toStdString();
        // Every problem has a non-empty message for the source kind the path maps to.
        EXPECT_FALSE(problemText(answer.problem, sourceOf(path)).isEmpty());
    }
    // A line of 100 MB with no line end.
    {
        QFile file(folder.root() + "line.csv");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 8 bytes repeated 131,072 times make 1 MiB per write, so 100 writes give 100 MiB of
        // commas and words with no newline.
        const QByteArray piece = QByteArray("palabra,").repeated(1 << 17);
        for (int i = 0; i < 100; ++i) file.write(piece);
    }
    EXPECT_EQ(read(folder.root() + "line.csv").problem, SheetProblem::LineTooLong);
    // Nothing unpacked stays in the temporary folder.
    EXPECT_TRUE(QDir(temp).isEmpty());
}

}  // namespace
