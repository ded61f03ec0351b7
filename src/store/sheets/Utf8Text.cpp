#include "store/sheets/Utf8Text.h"

#include <QVarLengthArray>
#include <cstring>

namespace {

// Walks UTF-8 as RFC 3629 has it (no overlong forms, surrogates or code points past U+10FFFF),
// writing UTF-16 to out (it needs room for as many units as there are bytes). The units written,
// or -1 for bytes that are no valid UTF-8.
qsizetype walkUtf8(QByteArrayView bytes, char16_t* out) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = p + bytes.size();
    qsizetype n = 0;
    while (p < end) {
        // ASCII eight bytes at a time: most of a table is.
        quint64 word;
        while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ull) == 0)) {
            for (int k = 0; k < 8; ++k) out[n + k] = p[k];
            p += 8;
            n += 8;
        }
        if (p == end) break;
        const uchar b = *p;
        const auto tail = [&](qsizetype k) { return k < end - p && (p[k] & 0xC0) == 0x80; };
        if (b < 0x80) {
            out[n++] = b;
            p += 1;
        } else if (b >= 0xC2 && b < 0xE0 && tail(1)) {
            out[n++] = char16_t((b & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
        } else if (b >= 0xE0 && b < 0xF0 && tail(1) && tail(2) && (b != 0xE0 || p[1] >= 0xA0) &&
                   (b != 0xED || p[1] < 0xA0)) {
            out[n++] = char16_t((b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            p += 3;
        } else if (b >= 0xF0 && b < 0xF5 && tail(1) && tail(2) && tail(3) &&
                   (b != 0xF0 || p[1] >= 0x90) && (b != 0xF4 || p[1] < 0x90)) {
            const char32_t c =
                char32_t(b & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F);
            out[n++] = QChar::highSurrogate(c);
            out[n++] = QChar::lowSurrogate(c);
            p += 4;
        } else {
            return -1;
        }
    }
    return n;
}

}  // namespace

QString decodeUtf8(QByteArrayView bytes, bool* valid) {
    QVarLengthArray<char16_t, 512> units(bytes.size());
    const qsizetype size = walkUtf8(bytes, units.data());
    *valid = size >= 0;
    if (size < 0) {
        // Qt's replacement characters, but a leading U+FEFF is kept as any other character.
        const QByteArrayView bom("\xEF\xBB\xBF", 3);
        if (bytes.startsWith(bom)) return QChar(0xFEFF) + QString::fromUtf8(bytes.sliced(3));
        return QString::fromUtf8(bytes);
    }
    return QString(reinterpret_cast<const QChar*>(units.constData()), size);
}
