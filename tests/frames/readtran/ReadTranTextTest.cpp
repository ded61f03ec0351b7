/*
 * Checks ReadTranText's text helpers with table-driven cases. decodeFile must turn file bytes into
 * text, whether they carry a byte-order mark, plain UTF-8 or GB18030. sentences splits text into
 * pieces that rejoin to the input. selectionToRead decides whether a selection yields anything to
 * read. mp3FileName builds a file name from text and a time. Each table runs in a loop so a
 * failure names its case.
 */
#include "frames/readtran/ReadTranText.h"

#include <gtest/gtest.h>
#include <QStringEncoder>

namespace {

// Mixes accented Spanish and Chinese so every encoding case holds non-ASCII characters and the
// GB18030 bytes really differ from UTF-8.
const QString kText = QStringLiteral("¿Qué tal? 你好，世界！ñ");

QByteArray encoded(QStringConverter::Encoding encoding, const QString& text) {
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// QStringConverter::Encoding has no GB18030 value, so the encoder is looked up by name.
QByteArray gb18030(const QString& text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

}  // namespace

TEST(ReadTranText, LoadedFilesAreDecodedByMarkOrByContent) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"utf-8 without mark", kText.toUtf8()},
        {"utf-8 with mark", "\xEF\xBB\xBF" + kText.toUtf8()},
        {"utf-16 le with mark", "\xFF\xFE" + encoded(QStringConverter::Utf16LE, kText)},
        {"utf-16 be with mark", "\xFE\xFF" + encoded(QStringConverter::Utf16BE, kText)},
        {"gb18030 (not valid utf-8)", gb18030(kText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadTranText::decodeFile(c.bytes), kText);
    }
    // The GB18030 case must really differ from UTF-8, or it proves nothing.
    EXPECT_NE(gb18030(kText), kText.toUtf8());
    // Half a surrogate pair (a damaged UTF-16 file) is replaced; a whole pair stays.
    const QByteArray halves(
        "\xFF\xFE"
        "a\0\xFF\xDF"
        "b\0\x3D\xD8"
        "\x3D\xD8\x00\xDE",
        14);
    // The literal holds zero bytes, so its length of 14 is given explicitly. Each broken half
    // decodes to U+FFFD, while the final pair survives as one emoji.
    EXPECT_EQ(ReadTranText::decodeFile(halves), QStringLiteral("a\uFFFDb\uFFFD😀"));
}

TEST(ReadTranText, SentencesKeepEveryCharacterAndCutAfterSentenceEnds) {
    struct Case {
        QString text;
        QStringList pieces;
    };
    // 3.5 stays whole because no space follows its dot. The ellipsis stays with its word, and a
    // closing quote stays with the sentence its exclamation mark ends. A newline ends a piece, and
    // full-width Chinese marks cut with no following space.
    const Case cases[] = {
        {QStringLiteral("Hola. ¿Qué tal? Bien!"),
         {QStringLiteral("Hola. "), QStringLiteral("¿Qué tal? "), QStringLiteral("Bien!")}},
        {QStringLiteral("Cuesta 3.5 euros. Vale"),
         {QStringLiteral("Cuesta 3.5 euros. "), QStringLiteral("Vale")}},
        {QStringLiteral("你好！我是学生。好"),
         {QStringLiteral("你好！"), QStringLiteral("我是学生。"), QStringLiteral("好")}},
        {QStringLiteral("Dijo: \"¡Ya!\" Luego\nfin"),
         {QStringLiteral("Dijo: \"¡Ya!\" "), QStringLiteral("Luego\n"), QStringLiteral("fin")}},
        {QStringLiteral("Espera... ya"), {QStringLiteral("Espera... "), QStringLiteral("ya")}},
    };
    for (const Case& c : cases) {
        const QStringList pieces = ReadTranText::sentences(c.text);
        EXPECT_EQ(pieces, c.pieces) << c.text.toStdString();
        // Rejoining must give the input back, so no space or newline between pieces is dropped.
        EXPECT_EQ(pieces.join(QString()), c.text);
    }
}

TEST(ReadTranText, SelectionOfOnlySpacesRecordsNothing) {
    struct Case {
        QString pane, selection;
        std::optional<QString> read;
    };
    // Empty or whitespace-only selections give no value at all; any other selection comes back
    // trimmed.
    const Case cases[] = {
        {QStringLiteral("Hola  amigo"), QStringLiteral("  "), std::nullopt},
        {QStringLiteral("Hola\n\namigo"), QStringLiteral("\n\n"), std::nullopt},
        {QStringLiteral("   "), QStringLiteral("   "), std::nullopt},
        {QStringLiteral("Hola amigo"), QString(), std::nullopt},
        {QStringLiteral("Hola amigo"), QStringLiteral(" amigo "), QStringLiteral("amigo")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadTranText::selectionToRead(c.pane, c.selection), c.read)
            << c.selection.toStdString();
    }
}

TEST(ReadTranText, Mp3NameIsTheFirstWordsAndATimeStampWithoutUnsafeCharacters) {
    // The fixed time appears in every expected name as eight date digits, a dash and six time
    // digits.
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    struct Case {
        QString text, name;
    };
    // The expectations show several rules. Trailing words are dropped from the first case.
    // Slashes, colons and wildcards become underscores. Unspaced Chinese is cut to 24 characters.
    // Text with nothing usable falls back to a fixed name.
    const Case cases[] = {
        {QStringLiteral("Hola, ¿qué tal estás hoy, amigo?"),
         QStringLiteral("Hola, ¿qué tal estás-20260304-050607.mp3")},
        {QStringLiteral("../../etc/passwd: a*b?"),
         QStringLiteral("_.._etc_passwd_ a_b_-20260304-050607.mp3")},
        {QStringLiteral("我们学习西班牙语我们学习西班牙语我们学习西班牙语我们"),
         QStringLiteral("我们学习西班牙语我们学习西班牙语我们学习西班牙语-20260304-050607.mp3")},
        {QStringLiteral("..."), QStringLiteral("朗读-20260304-050607.mp3")},
        // Cut at 24: the pair that would be split is left out whole.
        {QString(23, QLatin1Char('x')) + QStringLiteral("😀y"),
         QString(23, QLatin1Char('x')) + QStringLiteral("-20260304-050607.mp3")},
    };
    for (const Case& c : cases) {
        const QString name = ReadTranText::mp3FileName(c.text, when);
        EXPECT_EQ(name, c.name);
        // Whatever the input, no slash survives, so the name cannot reach into another folder.
        EXPECT_FALSE(name.contains(QLatin1Char('/')));
    }
}
