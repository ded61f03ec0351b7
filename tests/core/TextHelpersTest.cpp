/*
 * Tests the TextHelpers string functions on fixed examples: spacing letters apart, masking letters
 * with '*', stripping parenthesised parts in both bracket widths, and formatting seconds as study
 * time.
 */
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, LetterSpacing) {
    EXPECT_EQ(TextHelpers::letterSpacing("Vocalo西班牙语"), "V o c a l o 西 班 牙 语");
    EXPECT_EQ(TextHelpers::letterSpacing("abc"), "a b c");
    EXPECT_EQ(TextHelpers::letterSpacing(""), "");
}

TEST(TextHelpers, LetterMaskKeepsPunctuationDigitsAndBlanks) {
    // Letters, accented ones and the inverted marks ¡ and ¿ become '*'; commas, '!', '?', '’',
    // '-', '.', digits and spaces stay.
    EXPECT_EQ(TextHelpers::letterMask("¡Hola, José! ¿Tienes 2 años?"),
              "*****, ****! ******* 2 ****?");
    EXPECT_EQ(TextHelpers::letterMask("l’hôtel - 10."), "*’***** - 10.");
}

TEST(TextHelpers, StripParenthesisedBothWidths) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Nested pairs go as a whole, the space before a bracket stays, and a lone ')' is kept.
    const Case cases[] = {{"护士（男）", "护士"},
                          {"padre (m.)", "padre "},
                          {"a(b(c)d)e", "ae"},
                          {"无括号", "无括号"},
                          {"不成对)", "不成对)"}};
    for (const Case& c : cases)
        EXPECT_EQ(TextHelpers::stripParenthesised(QString::fromUtf8(c.in)),
                  QString::fromUtf8(c.out));
}

TEST(TextHelpers, StudyTimeHasTwoDigitParts) {
    EXPECT_EQ(TextHelpers::studyTime(0), "时间［00:00:00］");
    EXPECT_EQ(TextHelpers::studyTime(3 * 3600 + 7 * 60 + 5), "时间［03:07:05］");
    // Hours are not capped at two digits: 100 hours gives "100".
    EXPECT_EQ(TextHelpers::studyTime(100 * 3600), "时间［100:00:00］");
}

}  // namespace
