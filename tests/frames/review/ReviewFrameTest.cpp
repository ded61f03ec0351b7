#include "components/AnswerBox.h"
#include "frames/review/ReviewPages.h"
#include "frames/review/TReviewFrame.h"
#include "frames/support/TestFrameContext.h"
#include "review/ReviewRecorder.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StoreKeys.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QSqlQuery>

namespace {

using namespace review;

constexpr qint64 kDay = 86400;

void makeBook() {
    Databases::instance().bind("Build", "Data/curso.dat", Databases::Access::Create);
    QSqlDatabase db = Databases::instance().database("Build");
    ASSERT_TRUE(Schema::create(db, Schema::Kind::WordBook));
    QSqlQuery q(db);
    for (const auto& [es, zh] : {std::pair{"casa", "房子"},
                                 {"perro", "狗"},
                                 {"gato", "猫"},
                                 {"sol", "太阳"},
                                 {"luna", "月亮"}}) {
        q.prepare("insert into TB_Word (DanCi, CiXing, CiYi, Lesson) values (?, 'n.', ?, 'L1')");
        q.addBindValue(StoreKeys::encipher(StoreKeys::Field::DanCi, es));
        q.addBindValue(StoreKeys::encipher(StoreKeys::Field::CiYi, zh));
        ASSERT_TRUE(q.exec());
    }
    Databases::instance().release("Build");
    Databases::instance().bind("Build", "Data/u_Data.dat", Databases::Access::Create);
    QSqlDatabase user = Databases::instance().database("Build");
    ASSERT_TRUE(Schema::create(user, Schema::Kind::User));
    QSqlQuery s(user);
    s.prepare("insert into TB_Sentence (JuZi, JuYi, Lesson) values (?, ?, 'G1')");
    s.addBindValue(StoreKeys::encipher(StoreKeys::Field::JuZi, "Hola, ¿qué tal?"));
    s.addBindValue(StoreKeys::encipher(StoreKeys::Field::JuYi, "你好，怎么样？"));
    ASSERT_TRUE(s.exec());
    Databases::instance().release("Build");
}

class ReviewFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        makeBook();
        Databases::instance().bind("User_Data", "data\\u_Data.dat", Databases::Access::ReadWrite);
        Databases::instance().bind("Word_Data", "Data\\curso.dat", Databases::Access::ReadOnly);
        Databases::instance().bind("Sentence_Data", "data\\u_Data.dat",
                                   Databases::Access::ReadWrite);
        ctx.settings.writeInteger("Review", "SoundDrill", 2);  // words by ear: dictation
        ctx.context.review = &recorder;
    }
    void TearDown() override { Databases::instance().reset(); }

    // A lesson verdict at a time in the past.
    void studied(Source source, const QString& text, bool right, qint64 daysAgo) {
        clock = now - daysAgo * kDay;
        recorder.verdict({source,
                          kindOf(source) == ItemKind::Word ? "Word_Data" : "Sentence_Data",
                          text,
                          {right, false, 8000}});
        clock = now;
    }
    int logged(Source source, int grade) {
        QSqlQuery q(Databases::instance().database("User_Data"));
        q.prepare("select count(*) from ReviewLog where Source = ? and Grade = ?");
        q.addBindValue(int(source));
        q.addBindValue(grade);
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }

    TempProgramFolder folder;
    TestFrameContext ctx;
    qint64 now = QDateTime::currentSecsSinceEpoch();
    qint64 clock = now;
    ReviewRecorder recorder{"User_Data", ctx.settings, [this] { return clock; }};
};

// Due cards come most overdue first, each on its page; the day's new card follows; a card whose
// word left the book is skipped; every answer is in the log at once; the end shows the figures.
TEST_F(ReviewFrameTest, SessionAsksDueCardsInOrderThenTheNewOneAndEnds) {
    // Two "Good" steps on one day leave a card in review, due two days later; all are overdue
    // now, the longest-unseen least likely remembered.
    for (const char* w : {"casa", "perro"}) {
        studied(Source::Recall, w, true, 90);
        studied(Source::Recall, w, true, 90);
    }
    studied(Source::Recall, "perro", true, 80);  // perro: reviewed again, much stronger
    studied(Source::Dictation, "sol", true, 60);
    studied(Source::Dictation, "sol", true, 60);
    studied(Source::SentenceInput, "Hola, ¿qué tal?", true, 40);
    studied(Source::SentenceInput, "Hola, ¿qué tal?", true, 40);
    // A word that is no longer in the book.
    studied(Source::Recall, "ratón", true, 50);
    studied(Source::Recall, "ratón", true, 50);
    ctx.settings.writeInteger("Review", "NewPerDay", 1);

    TReviewFrame frame(ctx.context);
    frame.resize(860, 620);
    frame.show();
    frame.StartFrame();

    // casa first, recalled from its meaning; forgotten.
    ASSERT_TRUE(frame.current());
    EXPECT_EQ(frame.current()->item.spanish, "casa");
    EXPECT_EQ(frame.pages()->currentWidget(), frame.recallCard());
    EXPECT_EQ(frame.recallCard()->meaning->text(), "n. 房子");
    EXPECT_TRUE(frame.recallCard()->answer->text().isEmpty());
    frame.showAnswerClick();
    EXPECT_EQ(frame.recallCard()->answer->text(), "casa");
    frame.recallJudged(false);
    EXPECT_EQ(logged(Source::DailyRecall, 1), 1);

    // sol by ear (dictation), heard again before answering: Hard.
    ASSERT_TRUE(frame.current());
    EXPECT_EQ(frame.current()->item.spanish, "sol");
    EXPECT_EQ(frame.pages()->currentWidget(), frame.typeCard());
    frame.replayClick();
    frame.typeCard()->answerBox->edit->setText("sol");
    frame.typedEntered();
    EXPECT_EQ(logged(Source::DailyDictation, 2), 1);
    frame.nextClick();

    // The sentence, typed from its meaning: a wrong answer shows the marked comparison.
    ASSERT_TRUE(frame.current());
    EXPECT_EQ(frame.pages()->currentWidget(), frame.typeCard());
    EXPECT_EQ(frame.typeCard()->meaning->text(), "你好，怎么样？");
    frame.typeCard()->answerBox->edit->setText("Hola que tal");
    frame.typedEntered();
    EXPECT_FALSE(frame.typeCard()->answerBox->marks->text().isEmpty());
    EXPECT_EQ(frame.typeCard()->answer->text(), "Hola, ¿qué tal?");
    EXPECT_EQ(logged(Source::DailySentence, 1), 1);
    frame.nextClick();

    // perro last of the due ones.
    ASSERT_TRUE(frame.current());
    EXPECT_EQ(frame.current()->item.spanish, "perro");
    frame.showAnswerClick();
    frame.recallJudged(true);

    // One new card, the oldest added (casa by ear), then the end.
    ASSERT_TRUE(frame.current());
    EXPECT_EQ(frame.current()->card.memory.state, CardState::New);
    EXPECT_EQ(frame.current()->item.spanish, "casa");
    EXPECT_EQ(frame.current()->card.key.direction, Direction::FromSound);
    frame.typeCard()->answerBox->edit->setText("casa");
    frame.typedEntered();
    frame.nextClick();

    EXPECT_FALSE(frame.current());
    EXPECT_EQ(frame.pages()->currentWidget(), frame.doneCard());
    EXPECT_EQ(frame.doneCard()->title->text(), "今日复习完成！");
    const QString figures = frame.doneCard()->figures->text();
    EXPECT_TRUE(figures.contains("今天复习了 5 次，其中忘记 2 次，新学 1 个"))
        << figures.toStdString();
    EXPECT_TRUE(figures.contains("1 张卡片")) << figures.toStdString();
    // The skipped card is kept.
    QSqlQuery q(Databases::instance().database("User_Data"));
    ASSERT_TRUE(q.exec("select count(*) from ReviewCard where Item = '" +
                       StoreKeys::encipher(StoreKeys::Field::DanCi, "ratón") + "'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
}

// Nothing due and no new cards: the end at once.
TEST_F(ReviewFrameTest, EmptyLibraryEndsAtOnce) {
    TReviewFrame frame(ctx.context);
    frame.StartFrame();
    EXPECT_FALSE(frame.current());
    EXPECT_EQ(frame.pages()->currentWidget(), frame.doneCard());
    EXPECT_TRUE(frame.doneCard()->figures->text().contains("今天复习了 0 次"));
}

}  // namespace
