/*
 * Enciphers and deciphers stored texts with single DES in ECB mode through nettle, over
 * zero-padded 8-byte blocks written as upper-case hexadecimal. Every path gets its key schedule
 * from makeContext, which folds the key string with foldKey and caches the schedule per thread, so
 * a run of calls with one key skips rescheduling. encipherTo turns the text into code-page bytes,
 * or takes Latin-1 characters directly, then pads, encrypts in place and writes two digits per
 * byte. decipher reverses this and ends the text at the first zero byte.
 */
#include "store/TextCipher.h"

#include <nettle/des.h>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// A lesson deciphers thousands of fields with one key: each thread keeps the last key's schedule.
const des_ctx& makeContext(const QByteArray& keyString) {
    thread_local QByteArray lastKey;
    thread_local des_ctx ctx;
    thread_local bool ready = false;
    // The cache compares the raw key string, not the folded key, so two different strings that
    // fold to one key each cause a new schedule.
    if (ready && keyString == lastKey) return ctx;
    const QByteArray key = TextCipher::foldKey(keyString);
    // Weak keys are accepted as they are; the stored texts were made with whatever key folds to.
    des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.constData()));
    lastKey = keyString;
    ready = true;
    return ctx;
}

int hexDigit(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

namespace TextCipher {

QByteArray foldKey(const QByteArray& keyString) {
    QByteArray key(DES_KEY_SIZE, '\0');
    for (qsizetype j = 0; j < keyString.size(); ++j) {
        // For key string "AB", 'A' is added to byte 1 and 'B' to byte 2. The eighth character (j =
        // 7) goes to byte 0, the ninth (j = 8) adds onto byte 1 again, and each sum wraps modulo
        // 256.
        auto& slot = reinterpret_cast<uint8_t&>(key[(j + 1) % DES_KEY_SIZE]);
        slot = static_cast<uint8_t>(slot + static_cast<uint8_t>(keyString[j]));
    }
    return key;
}

QByteArray encryptBlocks(const QByteArray& plain, const QByteArray& keyString) {
    QByteArray data = plain;
    // Rounds up to whole blocks with at least one: 0 bytes give 8, 8 bytes give 8, and 9 bytes
    // give 16.
    const qsizetype padded = std::max<qsizetype>(DES_BLOCK_SIZE, (data.size() + 7) / 8 * 8);
    data.append(QByteArray(padded - data.size(), '\0'));
    const des_ctx& ctx = makeContext(keyString);
    QByteArray out(data.size(), '\0');
    des_encrypt(&ctx, static_cast<size_t>(data.size()), reinterpret_cast<uint8_t*>(out.data()),
                reinterpret_cast<const uint8_t*>(data.constData()));
    return out;
}

QByteArray decryptBlocks(const QByteArray& cipher, const QByteArray& keyString) {
    // Empty input and partial blocks give an empty result instead of being decrypted.
    if (cipher.isEmpty() || cipher.size() % DES_BLOCK_SIZE != 0) return {};
    const des_ctx& ctx = makeContext(keyString);
    QByteArray out(cipher.size(), '\0');
    des_decrypt(&ctx, static_cast<size_t>(cipher.size()), reinterpret_cast<uint8_t*>(out.data()),
                reinterpret_cast<const uint8_t*>(cipher.constData()));
    return out;
}

void encipherTo(QStringView text, CodePage page, const QByteArray& keyString, QByteArray& out) {
    // Most Spanish texts: their bytes are the characters themselves, taken without a copy.
    const bool direct = encodesAsLatin1(text, page);
    const QByteArray converted = direct ? QByteArray() : encodeText(text.toString(), page);
    const qsizetype length = direct ? text.size() : converted.size();
    // A 13-byte text gives size 16, so three zero bytes fill the last block.
    const qsizetype size = std::max<qsizetype>(DES_BLOCK_SIZE, (length + 7) / 8 * 8);
    QVarLengthArray<uint8_t, 512> bytes(size);
    if (direct)
        std::transform(text.begin(), text.end(), bytes.begin(),
                       [](QChar c) { return uint8_t(c.unicode()); });
    else
        std::copy(converted.cbegin(), converted.cend(), bytes.begin());
    // The zero padding is where decipher later cuts the text, keeping only the bytes before the
    // first zero.
    std::fill(bytes.begin() + length, bytes.end(), 0);
    des_encrypt(&makeContext(keyString), static_cast<size_t>(size), bytes.data(), bytes.data());
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out.resize(2 * size);
    char* hex = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        // The high nibble is written first, so byte 0x3A becomes "3A".
        hex[2 * i] = kDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kDigits[bytes[i] & 15];
    }
}

QString encipher(const QString& text, CodePage page, const QByteArray& keyString) {
    // The buffer is per thread and keeps its capacity from call to call, and fromLatin1 copies it
    // into a new QString.
    thread_local QByteArray hex;
    encipherTo(text, page, keyString, hex);
    return QString::fromLatin1(hex);
}

// A lesson deciphers thousands of short fields: the bytes go through one buffer on the stack,
// and the text is the only allocation.
QString decipher(const QString& hex, CodePage page, const QByteArray& keyString) {
    const qsizetype size = hex.size() / 2;
    // Any length that is not a whole number of blocks is refused: 16 digits give 8 bytes and are
    // accepted, 18 digits give 9 bytes and are refused, and an odd count is refused too. A
    // non-hexadecimal digit below also gives an empty string.
    if (hex.size() % 2 != 0 || size == 0 || size % DES_BLOCK_SIZE != 0) return {};
    QVarLengthArray<uint8_t, 512> bytes(size);
    const QChar* digits = hex.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const int high = hexDigit(digits[2 * i].unicode());
        const int low = hexDigit(digits[2 * i + 1].unicode());
        if (high < 0 || low < 0) return {};
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    des_decrypt(&makeContext(keyString), static_cast<size_t>(size), bytes.data(), bytes.data());
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    // The text stops at the first zero byte, which drops the padding; with no zero byte, all size
    // bytes are decoded.
    const auto end = std::find(text, text + size, '\0');
    return decodeText(QByteArrayView(text, end - text), page);
}

}  // namespace TextCipher
