/*
 * Builds an LRC lyric sheet and writes it either as UTF-8 with a byte-order mark or in code page
 * 850. The constructor adds the tag header and a blank line. addLine() adds one stamped line per
 * clip, and close() adds the credit lines after the end. save() joins all lines with CRLF and
 * writes them through writeFileAtomically. Stamps take the form [mm:ss], or [mm:ss.xx] when
 * precise.
 */
#include "components/LyricSheet.h"

#include "core/AtomicFile.h"

#include <iconv.h>
#include <vector>

namespace {

// Code page 850 by iconv, one character at a time so that each one it lacks becomes "?".
QByteArray toCodePage850(const QString& text) {
    iconv_t cd = iconv_open("CP850", "UTF-8");
    // If no CP850 converter can be opened, the text falls back to Latin-1.
    if (cd == reinterpret_cast<iconv_t>(-1)) return text.toLatin1();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is converted as one character, so a character outside the BMP becomes a
        // single '?' instead of two.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QByteArray in = text.mid(i, n).toUtf8();
        char* inPtr = in.data();
        size_t inLeft = size_t(in.size());
        char buffer[8];
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
            out.append('?');
        else
            out.append(buffer, qsizetype(outPtr - buffer));
        // The converter's state is reset after each character so that a failed one does not affect
        // the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        i += n;
    }
    iconv_close(cd);
    return out;
}

}  // namespace

LyricSheet::LyricSheet(const QString& lesson, const QString& book, const QString& makerAddress,
                       bool precise)
    : maker_(makerAddress.trimmed()), precise_(precise) {
    lines_ << "[ti:" + lesson + "]" << QStringLiteral("[ar:]") << "[al:" + book + "]"
           << QStringLiteral("[by:Vocalo西班牙语]") << QStringLiteral("[by:Zelkor软件工作室]");
    if (!maker_.isEmpty()) lines_ << "[by:" + maker_ + "]";
    lines_ << QString();
}

QString LyricSheet::stamp(qint64 ms, bool precise) {
    // A line per clip: the digits are put in place without the formatting machinery.
    ms = std::max<qint64>(ms, 0);
    // Precise stamps round to hundredths; plain ones truncate to whole seconds. 61234 ms gives
    // [01:01.23] or [01:01]. 1995 ms precise rounds to 200 hundredths, which gives [00:02.00].
    const qint64 units = precise ? (ms + 5) / 10 : ms / 1000;
    const qint64 seconds = precise ? units / 100 : units;
    QString text;
    text.reserve(12);
    const auto twoDigits = [&text](qint64 n) {
        text += QChar(char16_t(u'0' + n / 10));
        text += QChar(char16_t(u'0' + n % 10));
    };
    text += u'[';
    // Minutes above 99 are written in full, so 6000 s gives [100:00] instead of an overflowing
    // two-digit field.
    if (seconds / 60 >= 100)
        text += QString::number(seconds / 60);
    else
        twoDigits(seconds / 60);
    text += u':';
    twoDigits(seconds % 60);
    if (precise) {
        text += u'.';
        twoDigits(units % 100);
    }
    return text += u']';
}

void LyricSheet::addLine(qint64 ms, const QString& text) {
    lines_ << stamp(ms, precise_) + text;
}

void LyricSheet::close(qint64 endMs) {
    // The credits are stamped 1, 2 and 3 s after the sound ends; with endMs 30000 the first one
    // gets [00:31].
    lines_ << stamp(endMs + 1000, precise_) + QStringLiteral("Vocalo西班牙语")
           << stamp(endMs + 2000, precise_) + QStringLiteral("Zelkor软件工作室");
    if (!maker_.isEmpty()) lines_ << stamp(endMs + 3000, precise_) + maker_;
}

QByteArray LyricSheet::bytes(LyricEncoding encoding) const {
    QString text;
    for (const QString& line : lines_) text += line + QStringLiteral("\r\n");
    if (encoding == LyricEncoding::CodePage850) return toCodePage850(text);
    // Only the UTF-8 form carries the byte-order mark; the code page 850 form has none.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool LyricSheet::save(const QString& path, LyricEncoding encoding) const {
    return writeFileAtomically(path, bytes(encoding));
}
