/*
 * Judges a typed answer against a stored text and shows where they differ. isExact and isRight
 * compare the normalized or lenient forms. compare fills a weighted edit-distance table over the
 * two normalized texts, walks it back into one Piece per letter step, and merges neighbouring
 * steps with the same mark into runs. closestAnswer uses isRight and compare to pick among several
 * answers. markedHtml renders the pieces as two aligned rich-text lines styled by mark.
 */
#include "components/AnswerCheck.h"

#include <algorithm>
#include <vector>

namespace AnswerCheck {

namespace {

// The letter without its accents, in lower case; "ñ" keeps its tilde.
QString baseLetter(QChar c) {
    // Case folding comes before NFD so both case and accents drop: "É" becomes "é", then "e" plus
    // a combining mark, then "e". "ñ" is checked first because NFD would split it too.
    const QString folded = QString(c).toCaseFolded();
    if (folded == QStringLiteral("ñ")) return folded;
    QString base;
    for (QChar d : folded.normalized(QString::NormalizationForm_D))
        if (d.category() != QChar::Mark_NonSpacing) base += d;
    return base;
}

bool isDroppedSign(QChar c) {
    return QStringLiteral("¿¡.,!?").contains(c);
}

// Edit costs: two near letters are closer than two different ones, and a change is cheaper
// than dropping one letter and adding another.
constexpr int kAccent = 1;
// A wrong letter (3) costs less than dropping one and adding another (2 + 2), so a substitution is
// preferred; an accent or case difference costs 1.
constexpr int kWrong = 3;
constexpr int kGap = 2;

// Example: "a" against "A", or "e" against "é", is Accent; "e" against "i" is Wrong.
Mark markOf(QChar typed, QChar stored) {
    if (typed == stored) return Mark::Same;
    return baseLetter(typed) == baseLetter(stored) ? Mark::Accent : Mark::Wrong;
}

int costOf(Mark mark) {
    return mark == Mark::Same ? 0 : mark == Mark::Accent ? kAccent : kWrong;
}

// A marked space shows as "·"; a zero-width space after it keeps a line break possible there,
// so a long marked run still wraps instead of running off the edge.
const QString kMarkedSpace = QStringLiteral("·\u200B");

QString shown(const QString& text) {
    QString out = text.toHtmlEscaped();
    return out.replace(' ', kMarkedSpace);
}

// The gap left where stored text is missing: a "_" a letter, breakable where it has spaces.
QString gapFor(const QString& stored) {
    QString gap;
    for (QChar c : stored) gap += c == ' ' ? QStringLiteral("_\u200B") : QStringLiteral("_");
    return gap;
}

QString span(const QString& text, const char* style) {
    // Empty text gives no span at all.
    if (text.isEmpty()) return {};
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(QLatin1String(style), shown(text));
}

}  // namespace

QString normalized(const QString& text) {
    return text.normalized(QString::NormalizationForm_C).trimmed();
}

QString lenientForm(const QString& text) {
    QString out;
    // The final trim matters once signs are gone: "¿ hola ?" becomes " hola ", then "hola".
    for (QChar c : normalized(text))
        if (!isDroppedSign(c)) out += baseLetter(c);
    return out.trimmed();
}

bool isExact(const QString& typed, const QString& stored) {
    return normalized(typed) == normalized(stored);
}

bool isRight(const QString& typed, const QString& stored, bool lenient) {
    if (isExact(typed, stored)) return true;
    return lenient && lenientForm(typed) == lenientForm(stored);
}

QList<Piece> compare(const QString& typedText, const QString& storedText) {
    const QString a = normalized(typedText);
    const QString b = normalized(storedText);
    const int n = static_cast<int>(a.size());
    const int m = static_cast<int>(b.size());
    // cost[at(i, j)] is the cheapest alignment of the first i typed letters with the first j
    // stored letters, in a row-major (n+1)×(m+1) table.
    const auto at = [m](int i, int j) { return static_cast<size_t>(i) * (m + 1) + j; };
    std::vector<int> cost(static_cast<size_t>(n + 1) * (m + 1));
    // Against an empty prefix, every letter is a gap.
    for (int i = 0; i <= n; ++i) cost[at(i, 0)] = i * kGap;
    for (int j = 0; j <= m; ++j) cost[at(0, j)] = j * kGap;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j)
            cost[at(i, j)] = std::min({cost[at(i - 1, j - 1)] + costOf(markOf(a[i - 1], b[j - 1])),
                                       cost[at(i - 1, j)] + kGap, cost[at(i, j - 1)] + kGap});

    // Walk back from the end, one letter step at a time. Among equal alignments the gaps go as
    // late as they can, so a learner who stopped early sees the rest as missing.
    QList<Piece> steps;
    int i = n, j = m;
    while (i > 0 || j > 0) {
        // Walking backwards, gaps are tested before the diagonal. The else branch is only reached
        // with both i and j above 0, since along row 0 or column 0 a gap test always matches.
        if (j > 0 && cost[at(i, j)] == cost[at(i, j - 1)] + kGap) {
            steps.prepend({Mark::Missing, QString(), QString(b[j - 1])});
            --j;
        } else if (i > 0 && cost[at(i, j)] == cost[at(i - 1, j)] + kGap) {
            steps.prepend({Mark::Extra, QString(a[i - 1]), QString()});
            --i;
        } else {
            steps.prepend({markOf(a[i - 1], b[j - 1]), QString(a[i - 1]), QString(b[j - 1])});
            --i;
            --j;
        }
    }
    QList<Piece> pieces;
    for (const Piece& step : steps) {
        // Example: "gato" against "pato" gives the steps Wrong g/p and then three Same letters,
        // merged into Wrong "g"/"p" and Same "ato".
        if (!pieces.isEmpty() && pieces.last().mark == step.mark) {
            pieces.last().typed += step.typed;
            pieces.last().stored += step.stored;
        } else {
            pieces << step;
        }
    }
    return pieces;
}

QString closestAnswer(const QString& typed, const QStringList& answers, bool lenient) {
    // The first right answer in list order wins.
    for (const QString& answer : answers)
        if (isRight(typed, answer, lenient)) return answer;
    QString best;
    int fewest = -1;
    for (const QString& answer : answers) {
        int differing = 0;
        // Each non-Same run counts the longer of its two sides. Ties keep the earlier answer
        // because the test is a strict <, and an empty list returns an empty string.
        for (const Piece& p : compare(typed, answer))
            if (p.mark != Mark::Same)
                differing += static_cast<int>(std::max(p.typed.size(), p.stored.size()));
        if (fewest < 0 || differing < fewest) {
            fewest = differing;
            best = answer;
        }
    }
    return best;
}

QString markedHtml(const QList<Piece>& pieces) {
    static const char* kWrongStyle = "color:#C62828; font-weight:bold; text-decoration:underline";
    static const char* kExtraStyle = "color:#C62828; text-decoration:line-through";
    static const char* kMissingStyle = "color:#2E7D32; font-weight:bold; text-decoration:underline";
    static const char* kFixStyle = "color:#2E7D32; font-weight:bold; text-decoration:underline";
    static const char* kAccentStyle = "color:#E65100; font-weight:bold; text-decoration:underline";
    QString typed, stored;
    for (const Piece& p : pieces) {
        // Both lines are built side by side. Extra adds nothing to the stored line, and Missing
        // shows underscores on the typed line.
        switch (p.mark) {
            case Mark::Same:
                typed += p.typed.toHtmlEscaped();
                stored += p.stored.toHtmlEscaped();
                break;
            case Mark::Missing:
                typed += span(gapFor(p.stored), kWrongStyle);
                stored += span(p.stored, kMissingStyle);
                break;
            case Mark::Extra:
                typed += span(p.typed, kExtraStyle);
                break;
            case Mark::Wrong:
                typed += span(p.typed, kWrongStyle);
                stored += span(p.stored, kFixStyle);
                break;
            case Mark::Accent:
                typed += span(p.typed, kAccentStyle);
                stored += span(p.stored, kAccentStyle);
                break;
        }
    }
    // pre-wrap keeps the plain spaces of Same runs, which are not turned into "·".
    return QStringLiteral(
               "<table align=\"center\" cellspacing=\"2\"><tr><td>你的答案：</td>"
               "<td style=\"white-space:pre-wrap\">%1</td></tr><tr><td>正确答案：</td>"
               "<td style=\"white-space:pre-wrap\">%2</td></tr></table>")
        .arg(typed, stored);
}

QString legend() {
    // The colours named here match the span styles in markedHtml: red for wrong or extra letters,
    // green for fixes or missing letters, orange for accent or case.
    return QStringLiteral("红色：写错或多余　绿色：正确写法或漏写　橙色：重音或大小写不同");
}

}  // namespace AnswerCheck
