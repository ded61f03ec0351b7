#include "store/CodePage.h"
#include "store/StoreKeys.h"
#include "store/TextCipher.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kKey = "Zelkon-Test-Key";

TEST(TextCipher, LengthFollowsWholeZeroPaddedBlocks) {
    struct Case {
        QString text;
        int hexDigits;
    };
    const Case cases[] = {{"", 16}, {"abcdefgh", 16}, {"abcdefghi", 32}, {"ab", 16}};
    for (const Case& c : cases) {
        const QString hex = TextCipher::encipher(c.text, CodePage::Western1252, kKey);
        EXPECT_EQ(hex.size(), c.hexDigits) << c.text.toStdString();
        EXPECT_EQ(hex, hex.toUpper());
        EXPECT_EQ(TextCipher::decipher(hex, CodePage::Western1252, kKey), c.text);
    }
}

TEST(TextCipher, SpanishAndChineseSurviveTheirCodePages) {
    const QString spanish = "¿Señor Muñoz? ¡Adiós, pingüino! áéíóú ÁÉÍÓÚ";
    const QString chinese = "你好；再见（复数）";
    const QString hexEs = TextCipher::encipher(spanish, CodePage::Western1252, kKey);
    EXPECT_EQ(TextCipher::decipher(hexEs, CodePage::Western1252, kKey), spanish);
    const QString hexZh = TextCipher::encipher(chinese, CodePage::Chinese, kKey);
    EXPECT_EQ(TextCipher::decipher(hexZh, CodePage::Chinese, kKey), chinese);
    // The Chinese code page also keeps Spanish letters that code page 936 would lose.
    EXPECT_EQ(TextCipher::decipher(TextCipher::encipher("ñ ¿ ¡ 你", CodePage::Chinese, kKey),
                                   CodePage::Chinese, kKey),
              "ñ ¿ ¡ 你");
    // Single-byte Spanish: one byte per letter, so "señor" fits one block.
    EXPECT_EQ(encodeText("señor", CodePage::Western1252), QByteArray("se\xF1or"));
    // GBK characters keep their code page 936 bytes.
    EXPECT_EQ(encodeText("你好", CodePage::Chinese), QByteArray("\xC4\xE3\xBA\xC3"));
    EXPECT_EQ(encodeText("你", CodePage::Western1252), QByteArray("?"));
}

// Every byte a code page defines reads back to itself, whether it is decoded by the converter or
// taken as Latin-1.
TEST(TextCipher, EveryDefinedByteRoundTrips) {
    for (CodePage page : {CodePage::Western1252, CodePage::Chinese}) {
        const int last = page == CodePage::Western1252 ? 0xFF : 0x7F;
        for (int b = 1; b <= last; ++b) {
            const QByteArray byte(1, static_cast<char>(b));
            const QString text = decodeText(byte, page);
            if (text == "?" && b != '?') continue;  // undefined in the code page
            EXPECT_EQ(encodeText(text, page), byte) << "byte " << b;
        }
    }
    EXPECT_EQ(decodeText("se\xF1or \x80", CodePage::Western1252), "señor €");
}

// The Chinese code page's bytes are found character by character and kept: for every character
// of the Basic Multilingual Plane they are the converter's for the whole text (the text holds
// private-use characters the code page lacks, so the converter takes all of it at once).
TEST(TextCipher, ChineseCharactersOneByOneAsTheConverterHasThem) {
    QString all;
    for (char32_t c = 1; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF) all += QChar(char16_t(c));
    const QByteArray whole = encodeText(all, CodePage::Chinese);
    QByteArray joined;
    for (const QChar c : all) joined += encodeText(QString(c), CodePage::Chinese);
    EXPECT_EQ(joined, whole);
    EXPECT_EQ(decodeText(whole, CodePage::Chinese).size(), all.size());
    // Outside the plane, and a lone surrogate the code page cannot hold.
    EXPECT_EQ(decodeText(encodeText("a𝄞你", CodePage::Chinese), CodePage::Chinese), "a𝄞你");
    EXPECT_EQ(encodeText(QString(QChar(0xD800)) + "你", CodePage::Chinese), "?\xC4\xE3");
}

TEST(TextCipher, MatchesPublishedDesVector) {
    // Key 13 34 57 79 9B BC DF F1 with plaintext 01 23 45 67 89 AB CD EF enciphers to
    // 85 E8 13 54 0F 0A B4 05 (the classic worked DES example). The key string folds byte j
    // into key byte (j + 1) mod 8, so the key bytes are given rotated by one.
    const QByteArray keyString = QByteArray::fromHex("3457799BBCDFF113");
    ASSERT_EQ(TextCipher::foldKey(keyString).toHex(), "133457799bbcdff1");
    const QByteArray plain = QByteArray::fromHex("0123456789ABCDEF");
    EXPECT_EQ(TextCipher::encryptBlocks(plain, keyString).toHex(), "85e813540f0ab405");
    // The same through the text routine: those bytes are a Windows-1252 text.
    const QString text = decodeText(plain, CodePage::Western1252);
    EXPECT_EQ(TextCipher::encipher(text, CodePage::Western1252, keyString), "85E813540F0AB405");
}

// Stored values the library files already hold, one per field and code page (single and
// multi-block, an exact block, characters a code page lacks): any change to the cipher's
// code must give these same bytes.
TEST(TextCipher, BuiltInKeysGiveTheStoredValues) {
    using F = StoreKeys::Field;
    struct Case {
        F field;
        const char* text;
        const char* hex;
    };
    const Case cases[] = {
        {F::DanCi, "", "1A850EABE9A56D78"},
        {F::DanCi, "hola", "4D148AB6D69DEDA8"},
        {F::DanCi, "exactly8", "7E42D72DE480FC6C"},
        {F::DanCi, "palabra número 1234", "707BCA2BD1548FE2487A8C038D3DEAD350B3DFA31A366B55"},
        {F::DanCi, "¿Señor Muñoz? ¡Adiós, pingüino!",
         "F717C800835A49D53E633CFE7293FF0EF1A5F14881E85693B1C89B828B704A01"},
        {F::DanCi, "€ œ 你", "B911452FBF8AC2E5"},
        {F::CiYi, "第1234个词的意思", "B9C7EC74C2B302562A622F9AEF5468EF"},
        {F::CiYi, "你好；再见（复数）ñ", "6E069A363599CC26714716DBD4A9A56127E531BB7CD7A291"},
        {F::JuZi, "¿Dónde está la estación de tren?",
         "40D10D528D3D48CFB3DC08B398F781F5E030F8F71F9E6EB84172893130E86A3F"},
        {F::JuYi, "火车站在哪里？", "3A43BDA1C460D122AAC0F9F89B5EE01C"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(StoreKeys::encipher(c.field, text), QLatin1String(c.hex)) << c.text;
        // The one character code page 1252 lacks reads back as '?'.
        const bool spanish = c.field == F::DanCi || c.field == F::JuZi;
        EXPECT_EQ(StoreKeys::decipher(c.field, QLatin1String(c.hex)),
                  spanish ? QString(text).replace(u'你', u'?') : text)
            << c.text;
    }
}

TEST(TextCipher, KeyFoldingWrapsAndAddsModulo256) {
    QByteArray key(9, '\0');
    key[0] = char(0xF0);
    key[7] = 0x01;  // lands in byte 0
    key[8] = 0x20;  // byte 8 lands in byte 1 with byte 0 of the string: 0xF0 + 0x20 wraps
    EXPECT_EQ(TextCipher::foldKey(key).toHex(), "0110000000000000");
}

TEST(TextCipher, MalformedCipherTextDecipheresToEmpty) {
    const QString good = TextCipher::encipher("hola", CodePage::Western1252, kKey);
    const QString cases[] = {
        "", "ABC", "XYZ0000000000000", good.left(15), good.left(14), good + "0", "   " + good};
    for (const QString& c : cases)
        EXPECT_EQ(TextCipher::decipher(c, CodePage::Western1252, kKey), "") << c.toStdString();
    // Lower-case digits are still hexadecimal.
    EXPECT_EQ(TextCipher::decipher(good.toLower(), CodePage::Western1252, kKey), "hola");
    // A different key gives other bytes, never a crash.
    TextCipher::decipher(good, CodePage::Chinese, "other");
}

}  // namespace
