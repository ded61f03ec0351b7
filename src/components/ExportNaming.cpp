/*
 * Turns book and lesson names into single file-name parts and builds the export folder and the
 * .mp3 and .lrc paths from them. paths() runs both names through safeName(), so the only '/' in
 * the result are the ones it adds itself.
 */
#include "components/ExportNaming.h"

#include <QDir>

namespace exportnaming {

QString safeName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const bool reserved = c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
                              c == '"' || c == '<' || c == '>' || c == '|';
        // Control characters below 0x20 and DEL are replaced as well, so a tab inside a name
        // becomes '_'.
        out += reserved || c.unicode() < 0x20 || c.unicode() == 0x7f ? QChar('_') : c;
    }
    qsizetype begin = 0;
    qsizetype end = out.size();
    while (begin < end && (out[begin] == ' ' || out[begin] == '.')) ++begin;
    while (end > begin && (out[end - 1] == ' ' || out[end - 1] == '.')) --end;
    out = out.mid(begin, end - begin);
    return out.isEmpty() ? QStringLiteral("_") : out;
}

Paths paths(const QString& outputFolder, const QString& book, const QString& lesson, bool text) {
    QString root = QDir::fromNativeSeparators(outputFolder);
    // The folder is given one trailing '/' so that a folder passed with or without it yields the
    // same paths.
    if (!root.endsWith('/')) root += '/';
    Paths p;
    p.folder = root + safeName(book) + (text ? QStringLiteral("-句子") : QStringLiteral("-单词"));
    const QString base = p.folder + '/' + safeName(lesson);
    p.mp3 = base + QStringLiteral(".mp3");
    p.lrc = base + QStringLiteral(".lrc");
    return p;
}

}  // namespace exportnaming
