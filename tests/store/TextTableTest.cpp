#include "SheetGrid.h"
#include "store/CodePage.h"
#include "store/sheets/TextTableReader.h"
#include "store/sheets/Utf8Text.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

SheetProblem readFile(const QString& path, SheetData& sheet, QStringList* names = nullptr) {
    SheetProblem problem = SheetProblem::None;
    const auto table = Spreadsheet::open(path, &problem);
    if (!table) return problem;
    if (names) *names = table->sheetNames();
    return table->readSheet(0, {}, sheet);
}

// Separators, encodings, quoting and line ends as learners' files have them.
TEST(TextTable, DialectsAreFoundAndRead) {
    TempProgramFolder folder;
    const struct {
        const char* name;
        QByteArray bytes;
        char separator;
        TextEncoding encoding;
        QVector<QStringList> rows;
    } cases[] = {
        {"comma.csv", "uno,一\ndos,二\n", ',', TextEncoding::Utf8, {{"uno", "一"}, {"dos", "二"}}},
        // Commas inside the meanings do not outvote the tab that splits every line.
        {"tabs.txt",
         "comer\tv.\t吃, 进食\nbeber\tv.\t喝\nvivir\tv.\t住, 生活\n",
         '\t',
         TextEncoding::Utf8,
         {{"comer", "v.", "吃, 进食"}, {"beber", "v.", "喝"}, {"vivir", "v.", "住, 生活"}}},
        {"semi.csv",
         "casa;房子,住宅\nperro;狗\n",
         ';',
         TextEncoding::Utf8,
         {{"casa", "房子,住宅"}, {"perro", "狗"}}},
        // Quoted fields hold separators, doubled quotes and line breaks; CR LF ends records.
        {"quoted.csv",
         "\"a,b\",\"dice \"\"hola\"\"\"\r\n\"línea 1\nlínea 2\",x\r\n,\"\"\r\n",
         ',',
         TextEncoding::Utf8,
         {{"a,b", "dice \"hola\""}, {"línea 1\nlínea 2", "x"}}},
        {"bom.csv", "\xEF\xBB\xBFuno,一\n", ',', TextEncoding::Utf8Bom, {{"uno", "一"}}},
        {"gb.csv",
         encodeText("niño,男孩\n¿qué?,什么\n", CodePage::Chinese),
         ',',
         TextEncoding::Gb18030,
         {{"niño", "男孩"}, {"¿qué?", "什么"}}},
        // Old Mac line ends, no line end at the end, a blank line kept as an empty row.
        {"cr.csv", "a,b\r\rc,d", ',', TextEncoding::Utf8, {{"a", "b"}, {}, {"c", "d"}}},
        // One column: the extension's separator.
        {"one.tsv", "hola\nadiós\n", '\t', TextEncoding::Utf8, {{"hola"}, {"adiós"}}},
        {"one.txt", "hola\n", ',', TextEncoding::Utf8, {{"hola"}}},
        {"empty.csv", "", ',', TextEncoding::Utf8, {}},
        // Bytes on either side of a quote are no one character: not UTF-8, and each byte a
        // character GB18030 lacks.
        {"split.csv", "\"x\xC3\"\xA9,b\n", ',', TextEncoding::Gb18030, {{"x??", "b"}}},
        // A character cut off at the very end still leaves a UTF-8 file.
        {"cut.csv", "uno,d\xC3", ',', TextEncoding::Utf8, {{"uno", "d\uFFFD"}}},
    };
    for (const auto& c : cases) {
        SheetData sheet;
        QStringList names;
        ASSERT_EQ(readFile(folder.write(c.name, c.bytes), sheet, &names), SheetProblem::None)
            << c.name;
        EXPECT_EQ(names, QStringList{QString(c.name).section('.', 0, 0)}) << c.name;
        EXPECT_EQ(sheet.separator, c.separator) << c.name;
        EXPECT_EQ(sheet.encoding, c.encoding) << c.name;
        EXPECT_EQ(grid(sheet), c.rows) << c.name;
    }
}

// The decoder of fields and shared strings agrees with Qt on what is UTF-8 and on the text, over
// every lead byte with every second byte and the boundary values of the bytes after, behind a
// run of ASCII that goes through the eight-byte path.
TEST(Utf8Text, AgreesWithQtOnEverySequence) {
    const uchar thirds[] = {0x00, 0x41, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0};
    const uchar fourths[] = {0x41, 0x80, 0xBF};
    int valid = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int second = 0; second <= 0xFF; ++second)
            for (const uchar third : thirds)
                for (const uchar fourth : fourths) {
                    QByteArray bytes("abcdefgh");
                    bytes += char(lead);
                    bytes += char(second);
                    bytes += char(third);
                    bytes += char(fourth);
                    bytes += "xy";
                    bool ok = false;
                    const QString text = decodeUtf8(bytes, &ok);
                    ASSERT_EQ(ok, QByteArrayView(bytes).isValidUtf8())
                        << bytes.toHex().toStdString();
                    ASSERT_EQ(text, QString::fromUtf8(bytes)) << bytes.toHex().toStdString();
                    valid += ok;
                }
    // Two-, three- and four-byte characters were all among them.
    EXPECT_GT(valid, 1000);
    bool ok = false;
    EXPECT_EQ(decodeUtf8("", &ok), "");
    EXPECT_TRUE(ok);
    // A leading U+FEFF is kept, valid bytes after it or not (a field may start with one).
    EXPECT_EQ(decodeUtf8("\xEF\xBB\xBFno", &ok), QString(QChar(0xFEFF)) + "no");
    EXPECT_TRUE(ok);
    EXPECT_EQ(decodeUtf8("\xEF\xBB\xBFn\xFF", &ok), QString(QChar(0xFEFF)) + "n\uFFFD");
    EXPECT_FALSE(ok);
}

// A GB18030 line far below an ASCII start still makes the file GB18030.
TEST(TextTable, WholeFileDecidesTheEncoding) {
    TempProgramFolder folder;
    QByteArray bytes;
    for (int i = 0; i < 30000; ++i) bytes += "x,y\n";
    bytes += encodeText("último,最后\n", CodePage::Chinese);
    SheetData sheet;
    ASSERT_EQ(readFile(folder.write("late.csv", bytes), sheet), SheetProblem::None);
    EXPECT_EQ(sheet.encoding, TextEncoding::Gb18030);
    EXPECT_EQ(grid(sheet).back(), (QStringList{"último", "最后"}));
}

// However the bytes are cut into pieces (inside a character, too), quotes and line ends across
// the cuts read the same, in either encoding.
TEST(TextTable, PiecesReadAsTheWhole) {
    const QString text = QStringLiteral("\"a\"\"ñ\",\"x\r\n男\"\r\nc,孩d\re,\"f,g\"\"\"\n");
    const QVector<QStringList> expected{{"a\"ñ", "x\r\n男"}, {"c", "孩d"}, {"e", "f,g\""}};
    const auto parse = [](const QByteArray& all, TextEncoding encoding, int piece) {
        SheetCollector cells({});
        DelimitedParser parser(',', encoding, cells);
        for (int at = 0; at < all.size(); at += piece)
            EXPECT_TRUE(parser.feed(
                QByteArrayView(all).sliced(at, std::min<qsizetype>(piece, all.size() - at))));
        EXPECT_TRUE(parser.finish());
        return grid(cells.finish());
    };
    for (const auto& [bytes, encoding] :
         {std::pair{text.toUtf8(), TextEncoding::Utf8},
          std::pair{encodeText(text, CodePage::Chinese), TextEncoding::Gb18030}})
        for (int piece = 1; piece <= int(bytes.size()); ++piece)
            EXPECT_EQ(parse(bytes, encoding, piece), expected) << piece;
}

// The parser splits bytes before decoding them: no byte of a multibyte GB18030 character may be a
// separator, quote or line end (UTF-8 continuation and lead bytes are all 0x80 or more).
TEST(TextTable, NoGb18030CharacterHoldsASplittingByte) {
    const QByteArray splitting("\t\n\r\",;");
    QString all;
    for (char32_t c = 0x80; c <= 0x10FFFF; c += c < 0x10000 ? 1 : 97)
        if (c < 0xD800 || c > 0xDFFF) all += QString::fromUcs4(&c, 1);
    int checked = 0;
    for (qsizetype i = 0; i < all.size(); i += all[i].isHighSurrogate() ? 2 : 1) {
        const QString character = all.mid(i, all[i].isHighSurrogate() ? 2 : 1);
        const QByteArray bytes = encodeText(character, CodePage::Chinese);
        if (bytes == "?") continue;
        ++checked;
        for (const char b : bytes)
            ASSERT_FALSE(splitting.contains(b))
                << character.toStdString() << " " << bytes.toHex().toStdString();
    }
    EXPECT_GT(checked, 60000);
    TempProgramFolder folder;
    SheetData sheet;
    ASSERT_EQ(readFile(folder.write("semi.csv", encodeText("昂鞍;𝄞ñ\n€;é;x\n", CodePage::Chinese)),
                       sheet),
              SheetProblem::None);
    EXPECT_EQ(sheet.encoding, TextEncoding::Gb18030);
    EXPECT_EQ(sheet.separator, ';');
    EXPECT_EQ(grid(sheet), (QVector<QStringList>{{"昂鞍", "𝄞ñ"}, {"€", "é", "x"}}));
}

// The encoding found is the same however the bytes arrive, characters cut or not.
TEST(TextTable, EncodingFoundInAnyPieces) {
    const QString text = QStringLiteral("niño,男孩 𝄞\n¿qué?,什么\n");
    const struct {
        QByteArray bytes;
        TextEncoding encoding;
    } cases[] = {
        {text.toUtf8(), TextEncoding::Utf8},
        {"\xEF\xBB\xBF" + text.toUtf8(), TextEncoding::Utf8Bom},
        {encodeText(text, CodePage::Chinese), TextEncoding::Gb18030},
        {text.toUtf8().left(9) + "\xE7\x94", TextEncoding::Utf8},  // cut at the very end
        {QByteArray("a,\xC3\x28"), TextEncoding::Gb18030},         // a lead byte without its tail
        {QByteArray("a,b\0", 4), TextEncoding::None},
    };
    for (const auto& c : cases)
        for (const int piece : {1, 2, 3, 5, 64}) {
            EncodingSniffer sniffer;
            for (qsizetype at = 0; at < c.bytes.size(); at += piece)
                sniffer.feed(QByteArrayView(c.bytes).sliced(
                    at, std::min<qsizetype>(piece, c.bytes.size() - at)));
            EXPECT_EQ(sniffer.result(), c.encoding)
                << c.bytes.toHex().toStdString() << " " << piece;
        }
}

}  // namespace
