/*
 * Masks a sentence character by character, keeping only a fixed set of signs and the digits.
 */
#include "frames/sentences/LetterMask.h"

QString letterMask(const QString& sentence) {
    static const QString kKept = QStringLiteral(" .,\u2019?!-0123456789");
    QString mask = sentence;
    for (QChar& c : mask)
        if (!kKept.contains(c)) c = QLatin1Char('*');
    return mask;
}
