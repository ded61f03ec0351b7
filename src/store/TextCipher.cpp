#include "store/TextCipher.h"

#include <nettle/des.h>

namespace {

// A lesson deciphers thousands of fields with one key: each thread keeps the last key's schedule.
const des_ctx& makeContext(const QByteArray& keyString) {
    thread_local QByteArray lastKey;
    thread_local des_ctx ctx;
    thread_local bool ready = false;
    if (ready && keyString == lastKey) return ctx;
    const QByteArray key = TextCipher::foldKey(keyString);
    // Weak keys are accepted as they are; the stored texts were made with whatever key folds to.
    des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.constData()));
    lastKey = keyString;
    ready = true;
    return ctx;
}

bool isHexText(const QString& hex) {
    for (QChar c : hex) {
        const bool digit =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!digit) return false;
    }
    return true;
}

}  // namespace

namespace TextCipher {

QByteArray foldKey(const QByteArray& keyString) {
    QByteArray key(DES_KEY_SIZE, '\0');
    for (qsizetype j = 0; j < keyString.size(); ++j) {
        auto& slot = reinterpret_cast<uint8_t&>(key[(j + 1) % DES_KEY_SIZE]);
        slot = static_cast<uint8_t>(slot + static_cast<uint8_t>(keyString[j]));
    }
    return key;
}

QByteArray encryptBlocks(const QByteArray& plain, const QByteArray& keyString) {
    QByteArray data = plain;
    const qsizetype padded = std::max<qsizetype>(DES_BLOCK_SIZE, (data.size() + 7) / 8 * 8);
    data.append(QByteArray(padded - data.size(), '\0'));
    const des_ctx& ctx = makeContext(keyString);
    QByteArray out(data.size(), '\0');
    des_encrypt(&ctx, static_cast<size_t>(data.size()), reinterpret_cast<uint8_t*>(out.data()),
                reinterpret_cast<const uint8_t*>(data.constData()));
    return out;
}

QByteArray decryptBlocks(const QByteArray& cipher, const QByteArray& keyString) {
    if (cipher.isEmpty() || cipher.size() % DES_BLOCK_SIZE != 0) return {};
    const des_ctx& ctx = makeContext(keyString);
    QByteArray out(cipher.size(), '\0');
    des_decrypt(&ctx, static_cast<size_t>(cipher.size()), reinterpret_cast<uint8_t*>(out.data()),
                reinterpret_cast<const uint8_t*>(cipher.constData()));
    return out;
}

QString encipher(const QString& text, CodePage page, const QByteArray& keyString) {
    return QString::fromLatin1(encryptBlocks(encodeText(text, page), keyString).toHex().toUpper());
}

QString decipher(const QString& hex, CodePage page, const QByteArray& keyString) {
    if (hex.size() % 2 != 0 || !isHexText(hex)) return {};
    QByteArray plain = decryptBlocks(QByteArray::fromHex(hex.toLatin1()), keyString);
    const qsizetype zero = plain.indexOf('\0');
    if (zero >= 0) plain.truncate(zero);
    return decodeText(plain, page);
}

}  // namespace TextCipher
