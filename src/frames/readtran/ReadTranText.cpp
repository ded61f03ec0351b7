#include "frames/readtran/ReadTranText.h"

#include "core/TextEncoding.h"

#include <QStringDecoder>

namespace ReadTranText {
namespace {

bool endsSentence(QChar c) {
    static const QString ends = QStringLiteral(".!?…。！？；;\n");
    return ends.contains(c);
}

bool closesQuote(QChar c) {
    static const QString closers = QStringLiteral("\"'”’」』)）»");
    return closers.contains(c);
}

// UTF-16 decoding lets a half surrogate pair through; it could not be spoken or named.
QString withoutHalfPairs(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
    return text;
}

QString decodeWith(QStringConverter::Encoding encoding, const QByteArray& bytes, int skip) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return withoutHalfPairs(decoder.decode(bytes.mid(skip)));
}

}  // namespace

QString decodeFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return decodeWith(QStringConverter::Utf8, bytes, 3);
    if (bytes.startsWith("\xFF\xFE")) return decodeWith(QStringConverter::Utf16LE, bytes, 2);
    if (bytes.startsWith("\xFE\xFF")) return decodeWith(QStringConverter::Utf16BE, bytes, 2);
    return TextEncoding::decodeUtf8OrGb18030(bytes);
}

QStringList sentences(const QString& text) {
    QStringList pieces;
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (!endsSentence(text[i])) {
            ++i;
            continue;
        }
        // "¿Qué?!" and "...": a run of ends, then closing quotes, then whitespace. A Latin end
        // needs whitespace after it (a line break or a Chinese end does not), so "3.5" and
        // "www.x.es" stay whole.
        bool standsAlone = false;
        while (i < n && endsSentence(text[i])) {
            standsAlone = standsAlone || text[i].unicode() > 0x2000 || text[i] == QLatin1Char('\n');
            ++i;
        }
        while (i < n && closesQuote(text[i])) ++i;
        if (!standsAlone && i < n && !text[i].isSpace()) continue;
        while (i < n && text[i].isSpace()) ++i;
        pieces << text.mid(start, i - start);
        start = i;
    }
    if (start < n) pieces << text.mid(start);
    return pieces;
}

std::optional<QString> selectionToRead(const QString& paneText, const QString& selection) {
    if (paneText.trimmed().isEmpty()) return std::nullopt;
    const QString chosen = selection.trimmed();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

QString mp3FileName(const QString& text, const QDateTime& when) {
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString head = words.mid(0, 4).join(QLatin1Char(' '));
    // Chinese has no spaces: a long first "word" is cut to a readable length.
    if (head.size() > 24) {
        head.truncate(24);
        if (head.back().isHighSurrogate()) head.chop(1);  // no half character
    }
    QString name;
    for (const QChar c : head) {
        if (forbidden.contains(c) || c.category() == QChar::Other_Control) {
            name += QLatin1Char('_');
        } else {
            name += c;
        }
    }
    // No leading dots (hidden files) and no trailing dots or spaces (Windows drops them).
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    name = name.trimmed();
    while (name.endsWith(QLatin1Char('.'))) name.chop(1);
    if (name.isEmpty()) name = QStringLiteral("朗读");
    return name + QLatin1Char('-') + when.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral(".mp3");
}

}  // namespace ReadTranText
