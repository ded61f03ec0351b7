// The stored-text cipher: enciphering then deciphering gives the text back (as its code page
// holds it), any input to the decipher is safe, and the block layer is its own inverse.
#include "FuzzCheck.h"
#include "store/TextCipher.h"

#include <QByteArray>
#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const CodePage page = data[0] & 1 ? CodePage::Chinese : CodePage::Western1252;
    // The key is the input's first few bytes, the text the rest.
    const size_t keyLength = std::min<size_t>(size - 1, (data[0] >> 1) % 24);
    const QByteArray key(reinterpret_cast<const char*>(data + 1), qsizetype(keyLength));
    const QByteArray rest(reinterpret_cast<const char*>(data + 1 + keyLength),
                          qsizetype(size - 1 - keyLength));

    // Blocks: padded with zeros to whole blocks, and back.
    const QByteArray cipher = TextCipher::encryptBlocks(rest, key);
    FUZZ_CHECK(cipher.size() % 8 == 0 && cipher.size() >= 8, "whole blocks, at least one");
    FUZZ_CHECK(cipher.size() - rest.size() <= 8, "at most one block of padding");
    const QByteArray plain = TextCipher::decryptBlocks(cipher, key);
    FUZZ_CHECK(plain.left(rest.size()) == rest, "the blocks decipher to the bytes");
    FUZZ_CHECK(plain.mid(rest.size()).count('\0') == plain.size() - rest.size(), "zero padding");

    // Text: what the code page holds comes back, cut at the first zero character.
    const QString text = QString::fromUtf8(rest);
    const QString hex = TextCipher::encipher(text, page, key);
    FUZZ_CHECK(hex.size() % 16 == 0 && !hex.isEmpty(), "16 hex digits per block");
    FUZZ_CHECK(hex == hex.toUpper(), "upper-case hexadecimal");
    QString held = decodeText(encodeText(text, page), page);
    held.truncate(held.indexOf(QChar(0)) < 0 ? held.size() : held.indexOf(QChar(0)));
    FUZZ_CHECK(TextCipher::decipher(hex, page, key) == held, "encipher then decipher");

    // Anything as stored text: no crash, and text that is not hexadecimal reads as empty.
    const QString stored = QString::fromLatin1(rest);
    const QString read = TextCipher::decipher(stored, page, key);
    static const QRegularExpression hexBlocks(QStringLiteral("^([0-9A-Fa-f]{16})+$"));
    if (!hexBlocks.match(stored).hasMatch())
        FUZZ_CHECK(read.isEmpty(), "not whole hexadecimal blocks reads as empty");
    return 0;
}
