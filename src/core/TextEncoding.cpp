/*
 * Chooses between UTF-8 and GB18030 for imported text: isUtf8() runs a stateless Qt decoder over
 * the bytes and checks its error flag, and fromGb18030() converts through iconv into UTF-16 in
 * fixed-size chunks.
 */
#include "core/TextEncoding.h"

#include <QStringDecoder>

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace TextEncoding {

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

QString fromGb18030(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-16LE", "GB18030");
    // If iconv cannot open a GB18030 converter the bytes come back as Latin-1 text.
    if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bytes);
    QString out;
    out.reserve(bytes.size());
    std::vector<char16_t> buffer(4096);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer.data());
        size_t outLeft = buffer.size() * sizeof(char16_t);
        const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const auto units = (reinterpret_cast<char16_t*>(outPtr) - buffer.data());
        out.append(reinterpret_cast<const QChar*>(buffer.data()), units);
        // E2BIG only means the 4096-unit buffer filled; the loop goes round again from the current
        // input position.
        if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // EILSEQ (invalid) or EINVAL (cut short at the end): keep the byte as itself.
        out.append(QChar(static_cast<unsigned char>(*in)));
        ++in;
        --inLeft;
        // Resets the converter's shift state before carrying on after the skipped byte.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

QString decodeUtf8OrGb18030(const QByteArray& bytes) {
    return isUtf8(bytes) ? QString::fromUtf8(bytes) : fromGb18030(bytes);
}

}  // namespace TextEncoding
