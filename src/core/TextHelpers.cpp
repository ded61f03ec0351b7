/*
 * Character-by-character text routines that each build and return a new string.
 */
#include "core/TextHelpers.h"

namespace TextHelpers {

QString letterSpacing(const QString& text) {
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        // The blank goes before every character but the first, so no trailing blank ever needs
        // trimming.
        if (!out.isEmpty()) out += ' ';
        out += c;
    }
    return out;
}

QString letterMask(const QString& text) {
    static const QString kept = QStringLiteral(" .,\u2019?!-");
    QString out = text;
    for (QChar& c : out) {
        if (!kept.contains(c) && !(c >= '0' && c <= '9')) c = '*';
    }
    return out;
}

QString stripParenthesised(const QString& text) {
    QString out;
    int depth = 0;
    for (QChar c : text) {
        // An unmatched closing parenthesis at depth 0 is kept as text: "a)b" stays "a)b".
        if (c == '(' || c == QChar(0xFF08)) {
            ++depth;
        } else if ((c == ')' || c == QChar(0xFF09)) && depth > 0) {
            --depth;
        } else if (depth == 0) {
            out += c;
        }
    }
    return out;
}

QString studyTime(qint64 seconds) {
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Example: 3725 seconds gives 01, 02 and 05, so "时间［01:02:05］".
    return QStringLiteral("时间［%1:%2:%3］")
        .arg(two(seconds / 3600), two(seconds / 60 % 60), two(seconds % 60));
}

}  // namespace TextHelpers
