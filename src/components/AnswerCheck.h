#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// How a typed answer is judged against the stored text, and where the two differ. Both texts are
// compared in Unicode NFC with their outer spaces dropped, so a composed "é" and "e" followed by a
// combining accent are the same letter. No widgets: the drills' answer box renders the result.
namespace AnswerCheck {

// NFC, outer white space trimmed.
QString normalized(const QString& text);
// The lenient form: normalized, accents and case dropped, ¿ ¡ . , ! ? removed. "ñ" stays a letter
// of its own (it is not an accented "n").
QString lenientForm(const QString& text);

// Right when equal after normalizing; with lenient, when equal in the lenient form.
bool isRight(const QString& typed, const QString& stored, bool lenient);
bool isExact(const QString& typed, const QString& stored);

// Where an exercise has several right answers (the stored text first): the one the typed text is
// judged and compared against — the first it is right for, else the one it differs least from,
// else the first. answers must not be empty.
QString closestAnswer(const QString& typed, const QStringList& answers, bool lenient);

enum class Mark {
    Same,
    Missing,  // in the stored text, not typed
    Extra,    // typed, not in the stored text
    Wrong,    // another letter typed in its place
    Accent    // the same letter with another accent or case
};

// A run of letters with one mark; typed and stored are what each side has there (one of them is
// empty for Missing and Extra).
struct Piece {
    Mark mark;
    QString typed;
    QString stored;
    bool operator==(const Piece&) const = default;
};

// The typed answer aligned to the stored text with the fewest edits (an accent or case change
// counts less than another letter), as runs of equal marks. Both texts are normalized first.
QList<Piece> compare(const QString& typed, const QString& stored);

// Rich text of two lines, "你的答案：" and "正确答案：", with the differing letters coloured and
// marked spaces shown as "·".
QString markedHtml(const QList<Piece>& pieces);
// What the colours of markedHtml mean.
QString legend();

}  // namespace AnswerCheck
