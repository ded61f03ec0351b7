/*
 * Tests how AnswerCheck judges a typed answer against a stored one: the exact and lenient
 * verdicts, the choice among several stored answers, the pieces compare marks, and the HTML
 * markedHtml builds from them. Exact judging ignores outer spaces and Unicode composition; lenient
 * judging also forgives case, accents (diaeresis included) and the marks ¿ ¡ , ! ?, but not n for
 * ñ, a semicolon, or a missing letter.
 */
#include "components/AnswerCheck.h"

#include <gtest/gtest.h>

namespace {

using AnswerCheck::Mark;
using AnswerCheck::Piece;

// Together with the next line: the same text in composed and decomposed form, which must compare
// equal.
const QString kComposed = QStringLiteral("Qu\u00e9 tal");     // é as one letter
const QString kDecomposed = QStringLiteral("Que\u0301 tal");  // e + combining acute

TEST(AnswerCheckTest, VerdictExactAndLenient) {
    struct Case {
        QString typed, stored;
        bool exact, lenient;
    };
    // Each case is judged three ways, and the non-lenient isRight must always agree with isExact.
    for (const Case& c : {
             Case{"¿Qué tal?", "¿Qué tal?", true, true},
             Case{"  ¿Qué tal? ", "¿Qué tal?", true, true},  // outer spaces typed
             Case{"¿Qué tal?", " ¿Qué tal?  ", true, true},  // outer spaces stored
             Case{"¿Qué  tal?", "¿Qué tal?", false, false},  // an inner double space counts
             Case{kDecomposed, kComposed, true, true},       // NFD typed, NFC stored
             Case{kComposed, kDecomposed, true, true},
             Case{"¿Que tal?", "¿Qué tal?", false, true},       // accent
             Case{"¿qué TAL?", "¿Qué tal?", false, true},       // case
             Case{"Que tal", "¿Qué tal?", false, true},         // ¿ ? and the accent
             Case{"¡Hola, amigo!", "Hola amigo", false, true},  // ¡ , !
             Case{"pinguino", "pingüino", false, true},         // diaeresis is an accent
             Case{"manana", "mañana", false, false},            // ñ is a letter of its own
             Case{"¿Qué tal?", "¿Qué tal;", false, false},      // ; is not forgiven
             Case{"¿Qué tl?", "¿Qué tal?", false, false},       // a missing letter
             Case{"", "Hola", false, false},
         }) {
        SCOPED_TRACE((c.typed + " | " + c.stored).toStdString());
        EXPECT_EQ(AnswerCheck::isExact(c.typed, c.stored), c.exact);
        EXPECT_EQ(AnswerCheck::isRight(c.typed, c.stored, false), c.exact);
        EXPECT_EQ(AnswerCheck::isRight(c.typed, c.stored, true), c.lenient);
    }
}

TEST(AnswerCheckTest, SeveralAnswersJudgeAgainstTheFirstRightOrTheNearest) {
    const QStringList answers{"Estudio español.", "Yo estudio español.", "Estudio el español."};
    struct Case {
        QString typed;
        bool lenient;
        QString answer;
    };
    // The first answer the typed text is right against wins; otherwise the nearest one, so a
    // non-lenient "yo estudio espanol" still yields "Yo estudio español.".
    for (const Case& c : {
             Case{"Estudio español.", false, "Estudio español."},
             Case{"Yo estudio español.", false, "Yo estudio español."},  // an alternative
             Case{"yo estudio espanol", true, "Yo estudio español."},    // leniently right
             Case{"yo estudio espanol", false, "Yo estudio español."},   // wrong: the nearest
             Case{"Estudio el espanol.", false, "Estudio el español."},
             Case{"Estudio españo", false, "Estudio español."},
         }) {
        SCOPED_TRACE((c.typed + (c.lenient ? " (lenient)" : "")).toStdString());
        EXPECT_EQ(AnswerCheck::closestAnswer(c.typed, answers, c.lenient), c.answer);
    }
    // A single stored answer is returned even when the typed text is far from it.
    EXPECT_EQ(AnswerCheck::closestAnswer("x", {"Sí."}, false), "Sí.");
}

TEST(AnswerCheckTest, MarksEachKindOfDifference) {
    struct Case {
        QString typed, stored;
        QList<Piece> pieces;
    };
    // Each piece carries a mark, the typed part and the stored part; Missing has an empty typed
    // part and Extra an empty stored part. A case difference counts as Accent, while n against ñ
    // counts as Wrong.
    for (const Case& c : {
             Case{"Hola", "Hola", {{Mark::Same, "Hola", "Hola"}}},
             Case{"Hola amigo",
                  "Hola, amigo",
                  {{Mark::Same, "Hola", "Hola"},
                   {Mark::Missing, "", ","},
                   {Mark::Same, " amigo", " amigo"}}},
             Case{"Holax", "Hola", {{Mark::Same, "Hola", "Hola"}, {Mark::Extra, "x", ""}}},
             Case{"Hila",
                  "Hola",
                  {{Mark::Same, "H", "H"}, {Mark::Wrong, "i", "o"}, {Mark::Same, "la", "la"}}},
             Case{"Que", "Qué", {{Mark::Same, "Qu", "Qu"}, {Mark::Accent, "e", "é"}}},
             Case{"hola", "Hola", {{Mark::Accent, "h", "H"}, {Mark::Same, "ola", "ola"}}},
             Case{"nino",
                  "niño",
                  {{Mark::Same, "ni", "ni"}, {Mark::Wrong, "n", "ñ"}, {Mark::Same, "o", "o"}}},
             Case{kDecomposed, kComposed, {{Mark::Same, kComposed, kComposed}}},
             Case{"", "Sí", {{Mark::Missing, "", "Sí"}}},
             Case{"Holaa", "Hola", {{Mark::Same, "Hola", "Hola"}, {Mark::Extra, "a", ""}}},
             Case{"Buenos",  // stopped early: the rest is missing, not spread out
                  "¡Buenos días!",
                  {{Mark::Missing, "", "¡"},
                   {Mark::Same, "Buenos", "Buenos"},
                   {Mark::Missing, "", " días!"}}},
         }) {
        SCOPED_TRACE((c.typed + " | " + c.stored).toStdString());
        EXPECT_EQ(AnswerCheck::compare(c.typed, c.stored), c.pieces);
    }
}

TEST(AnswerCheckTest, MarkedTextShowsBothSidesEscaped) {
    // The "<" on both sides must come out escaped in the HTML.
    const QString html = AnswerCheck::markedHtml(AnswerCheck::compare("a<b c", "a<b, c"));
    EXPECT_TRUE(html.contains("你的答案："));
    EXPECT_TRUE(html.contains("正确答案："));
    EXPECT_TRUE(html.contains("a&lt;b"));
    EXPECT_FALSE(html.contains("a<b"));
    // The missing comma shows as a gap on the learner's side and marked on the right side.
    EXPECT_TRUE(html.contains(">_</span>"));
    EXPECT_TRUE(html.contains(">,</span>"));
}

}  // namespace
