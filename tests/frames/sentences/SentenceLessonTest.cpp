/*
 * Tests two things. The first is letterMask, which turns letters into '*' and keeps spaces, digits
 * and some signs. The second is SentenceLesson::load, which copies one lesson of a bound sentence
 * book into the working table TextTemp. Each load test first binds Sentence_Data read-only to a
 * book file, and SentenceFixture supplies that book's content. Load returns the number of rows
 * copied, with readable sentences and translations. When given an Alternatives pointer, it
 * replaces whatever that pointer held with the loaded lesson's other answers.
 */
#include "SentenceFixture.h"

#include "frames/sentences/LetterMask.h"
#include "frames/sentences/SentenceLesson.h"
#include "store/Databases.h"
#include "store/WorkingTable.h"

#include <gtest/gtest.h>
#include <QSet>
#include <algorithm>

namespace {

// The inverted signs '¡' and '¿' are masked while '!' and '?' stay. In "Son las 10.30 - 11" the
// digits, '.', '-' and spaces survive unchanged.
TEST(LetterMaskTest, KeepsSpacesDigitsAndTheListedSignsOnly) {
    struct Case {
        QString sentence, mask;
    };
    for (const Case& c : {
             Case{"¿Qué tal, amigo?", "**** ***, *****?"},
             Case{"¡Hola!", "*****!"},
             Case{"Mañana", "******"},
             Case{"Ángel ó ü", "***** * *"},
             Case{"Son las 10.30 - 11", "*** *** 10.30 - 11"},
             Case{"l’agua", "*’****"},         // the typographic apostrophe stays
             Case{"l'agua", "******"},         // the plain one is masked
             Case{"a;b:c\"(d)", "*********"},  // every other sign is masked
             Case{"", ""},
         }) {
        SCOPED_TRACE(c.sentence.toStdString());
        EXPECT_EQ(letterMask(c.sentence), c.mask);
        // Each character maps to exactly one character, so the mask lines up with the sentence
        // position by position; "Mañana" gives six stars.
        EXPECT_EQ(letterMask(c.sentence).size(), c.sentence.size());
    }
}

class SentenceLoadTest : public ::testing::Test {
  protected:
    void bindBook(const QString& file) {
        Databases::instance().bind("Sentence_Data", file, Databases::Access::ReadOnly);
    }
    // Records are numbered from 1, so this reads rows 1 through recordCount.
    QStringList column(const QString& field) const {
        QStringList values;
        for (int r = 1; r <= table.recordCount(); ++r) values << table.valueAt(r, field).toString();
        return values;
    }

    // Members are built in declaration order, so the fixture exists before the working table and
    // outlives it.
    SentenceFixture fx;
    WorkingTable table{QStringLiteral("TextTemp")};
};

TEST_F(SentenceLoadTest, CopiesTheLessonDecipheredWithItsClips) {
    bindBook("Data\\hhjz.dat");
    const auto keys = StoreKeys::FieldKeys::builtIn();
    // The false argument keeps book order, so the columns can be compared with the fixture lists
    // as they stand.
    EXPECT_EQ(SentenceLesson::load(table, "问候-情景会话", false, keys), 4);
    EXPECT_EQ(table.fields(),
              (QStringList{"ID", "JuZi", "JuYi", "Sound_Vq", "Sound_Chi", "Lesson", "SoundCode"}));
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(column("JuZi"), SentenceFixture::sentences());
    EXPECT_EQ(column("JuYi"), SentenceFixture::translations());
    EXPECT_EQ(column("Lesson"), QStringList(4, "问候-情景会话"));
    EXPECT_FALSE(table.blob("Sound_Vq").isEmpty());
    EXPECT_FALSE(table.blob("Sound_Chi").isEmpty());
    EXPECT_NE(table.blob("Sound_Vq"), table.blob("Sound_Chi"));

    // Random order: every sentence once, with its own translation.
    EXPECT_EQ(SentenceLesson::load(table, "问候-情景会话", true, keys), 4);
    // The first loop checks that each translation moved with its own sentence. The sort and
    // compare then show that each sentence appears exactly once.
    QStringList random = column("JuZi");
    for (int r = 0; r < random.size(); ++r)
        EXPECT_EQ(column("JuYi")[r],
                  SentenceFixture::translations()[SentenceFixture::sentences().indexOf(random[r])]);
    std::sort(random.begin(), random.end());
    QStringList sorted = SentenceFixture::sentences();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(random, sorted);

    // A lesson with no rows returns 0 and leaves the table empty, so the earlier four rows are
    // cleared.
    EXPECT_EQ(SentenceLesson::load(table, "没有这课", false, keys), 0);
    EXPECT_TRUE(table.isEmpty());
}

TEST_F(SentenceLoadTest, OtherAnswersComeDecipheredByAnswerAndPrompt) {
    bindBook("Data\\hhjz.dat");
    // The stale entry shows that load replaces the contents rather than adding to them.
    SentenceLesson::Alternatives others{{{"stale", "旧的"}, {"x"}}};
    EXPECT_EQ(SentenceLesson::load(table, "两句", true, StoreKeys::FieldKeys::builtIn(), &others),
              2);
    EXPECT_EQ(others, (SentenceLesson::Alternatives{
                          {{"Buenos días.", "早上好。"}, {"Buen día.", "¡Buenos días!"}},
                          {{"Buenas tardes.", "下午好。"}, {"¡Buenas tardes!"}}}));
    // Another lesson's are not taken.
    EXPECT_EQ(SentenceLesson::load(table, "问候-情景会话", false, StoreKeys::FieldKeys::builtIn(),
                                   &others),
              4);
    // The second lesson has no other answers, so the stale pair from the first load is gone.
    EXPECT_TRUE(others.isEmpty());
}

TEST_F(SentenceLoadTest, UserLibraryLoadsWithoutClips) {
    bindBook("Data\\u_Data.dat");
    SentenceLesson::Alternatives others{{{"stale", "旧的"}, {"x"}}};
    EXPECT_EQ(
        SentenceLesson::load(table, "我的句子", false, StoreKeys::FieldKeys::builtIn(), &others),
        2);
    EXPECT_TRUE(others.isEmpty());  // the library has no other answers
    EXPECT_EQ(column("JuZi"), (QStringList{"Buenas noches.", "Hasta mañana."}));
    EXPECT_EQ(column("JuYi"), (QStringList{"晚安。", "明天见。"}));
    // Both blobs are read on the current record; this book has no clips, so they come back empty.
    EXPECT_TRUE(table.blob("Sound_Vq").isEmpty());
    EXPECT_TRUE(table.blob("Sound_Chi").isEmpty());
}

}  // namespace
