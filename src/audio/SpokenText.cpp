/*
 * Chooses what the voice says for a shown text. Spanish passes through unchanged. Chinese loses
 * its bracketed notes and Latin-letter runs, and the punctuation those leave behind is tidied.
 */
#include "audio/SpokenText.h"

#include <QRegularExpression>

namespace speech {

QString withoutNotes(const QString& text) {
    static const QRegularExpression note(QStringLiteral(R"(（[^（）]*）|\([^()]*\))"));
    QString out = text;
    // Notes may nest: strip from the inside out.
    for (QString before; before != out;) {
        before = out;
        out.remove(note);
    }
    return out;
}

QString speakableChinese(const QString& meaning) {
    static const QRegularExpression latin(
        QStringLiteral(R"([¡¿]?\p{Latin}+(?:[\s'’\-]+\p{Latin}+)*[!?.]?)"));
    static const QRegularExpression leftover(QStringLiteral(R"([\s\-/'’":]+)"));
    static const QRegularExpression doubled(QStringLiteral("([；，、：])[；，、：]+"));
    static const QRegularExpression edges(QStringLiteral("^[；，、：]+|[；，、：]+$"));
    // Notes go first, so Latin text inside them disappears with them. Runs of the four Chinese
    // marks then collapse to their first mark, and marks at either end are dropped.
    QString text = withoutNotes(meaning);
    text.remove(latin);
    text.remove(leftover);
    text.replace(doubled, QStringLiteral("\\1"));
    text.remove(edges);
    return text;
}

QString shownTextToSay(bool chinese, const QString& shown) {
    return chinese ? speakableChinese(shown) : shown;
}

}  // namespace speech
