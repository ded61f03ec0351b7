#include "components/LyricSheet.h"

#include "core/AtomicFile.h"

#include <iconv.h>
#include <vector>

namespace {

// Code page 850 by iconv, one character at a time so that each one it lacks becomes "?".
QByteArray toCodePage850(const QString& text) {
    iconv_t cd = iconv_open("CP850", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return text.toLatin1();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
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
    ms = std::max<qint64>(ms, 0);
    if (precise) {
        const qint64 hundredths = (ms + 5) / 10;
        return QStringLiteral("[%1:%2.%3]")
            .arg(hundredths / 6000, 2, 10, QLatin1Char('0'))
            .arg(hundredths / 100 % 60, 2, 10, QLatin1Char('0'))
            .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    }
    const qint64 seconds = ms / 1000;
    return QStringLiteral("[%1:%2]")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void LyricSheet::addLine(qint64 ms, const QString& text) {
    lines_ << stamp(ms, precise_) + text;
}

void LyricSheet::close(qint64 endMs) {
    lines_ << stamp(endMs + 1000, precise_) + QStringLiteral("Vocalo西班牙语")
           << stamp(endMs + 2000, precise_) + QStringLiteral("Zelkor软件工作室");
    if (!maker_.isEmpty()) lines_ << stamp(endMs + 3000, precise_) + maker_;
}

QByteArray LyricSheet::bytes(LyricEncoding encoding) const {
    QString text;
    for (const QString& line : lines_) text += line + QStringLiteral("\r\n");
    if (encoding == LyricEncoding::CodePage850) return toCodePage850(text);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool LyricSheet::save(const QString& path, LyricEncoding encoding) const {
    return writeFileAtomically(path, bytes(encoding));
}
