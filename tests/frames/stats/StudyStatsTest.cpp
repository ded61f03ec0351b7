// The figures of the statistics frame on a small fixed library, in Madrid's zone.
#include "StatsFixture.h"
#include "core/ProgramFolder.h"
#include "frames/stats/StudyStats.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QSqlQuery>
#include <QVariant>

using namespace StatsFixture;
using StudyStats::Day;

namespace {

// Now: 2026-03-30 12:00, the day after the spring clock change.
const QString kNow = QStringLiteral("2026-03-30T12:00:00");

class StudyStatsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db = memoryLibrary(QStringLiteral("stats-figures"));
        const qint64 c1 =
            addCard(db, {"b1.dat", 0, "X1", 0, 2, "2026-03-22T09:00:00", "2026-03-01T09:00:00", 5});
        const qint64 c2 =
            addCard(db, {"b1.dat", 0, "X2", 0, 2, "2026-04-09T09:00:00", "2026-03-20T09:00:00", 2});
        // Reviews on both sides of midnight, of cards just under and at the mature interval.
        addReview(db, c1, "2026-03-24T09:00:00", 3, 0);
        addReview(db, c1, "2026-03-24T23:59:59", 1, 21);
        addReview(db, c1, "2026-03-25T00:00:00", 2, 21);
        addReview(db, c2, "2026-03-25T10:00:00", 4, 20);
        // 03-26 to 03-28: no study. 03-29 has 23 hours; 23:30 still belongs to it.
        addReview(db, c2, "2026-03-29T01:30:00", 1, 0);
        addReview(db, c1, "2026-03-29T23:30:00", 3, 30);
        addReview(db, c1, "2026-03-30T08:00:00", 3, 2);
        addReview(db, c1, "2026-03-30T08:05:00", 3, 2);
        addReview(db, c2, "2026-03-30T09:00:00", 1, 2);
        addReview(db, c2, "2026-03-17T09:00:00", 3, 25);  // before the 7-day range
        addStudyDay(db, "2026-03-24", 600);
        addStudyDay(db, "2026-03-25", 90);
        addStudyDay(db, "2026-03-29", 3600);
        addStudyDay(db, "2026-03-30", 1200);
        addStudyDay(db, "2026-03-10", 500);
    }
    void TearDown() override {
        db.close();
        db = {};
        QSqlDatabase::removeDatabase(QStringLiteral("stats-figures"));
    }
    QSqlDatabase db;
};

struct DayCase {
    const char* date;
    std::array<int, 4> grades;
    int matureReviews, matureRight;
    qint64 seconds;
};

TEST_F(StudyStatsTest, DaysOfARangeCountReviewsByGradeMatureReviewsAndStudyTime) {
    const StudyStats::Range range = StudyStats::readRange(db, local(kNow), 7);
    const DayCase expected[] = {
        {"2026-03-24", {1, 0, 1, 0}, 1, 0, 600},  // 23:59:59 stays on the 24th
        {"2026-03-25", {0, 1, 0, 1}, 1, 1, 90},   // midnight starts the 25th; interval 20 is young
        {"2026-03-26", {0, 0, 0, 0}, 0, 0, 0},    // no study
        {"2026-03-27", {0, 0, 0, 0}, 0, 0, 0},    {"2026-03-28", {0, 0, 0, 0}, 0, 0, 0},
        {"2026-03-29", {1, 0, 1, 0}, 1, 1, 3600},  // the 23-hour day
        {"2026-03-30", {1, 0, 2, 0}, 0, 0, 1200},
    };
    ASSERT_EQ(range.days.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const Day& d = range.days[i];
        const DayCase& e = expected[i];
        SCOPED_TRACE(e.date);
        EXPECT_EQ(d.date, QDate::fromString(QLatin1String(e.date), Qt::ISODate));
        EXPECT_EQ(d.grades, e.grades);
        EXPECT_EQ(d.matureReviews, e.matureReviews);
        EXPECT_EQ(d.matureRight, e.matureRight);
        EXPECT_EQ(d.seconds, e.seconds);
    }
    // Today: three reviews of two cards, two right.
    EXPECT_EQ(range.cardsToday, 2);
    EXPECT_EQ(range.days.last().right(), 2);
    EXPECT_FALSE(range.empty());

    // The longer range reaches the review of the 17th and the study time of the 10th.
    const StudyStats::Range longer = StudyStats::readRange(db, local(kNow), 30);
    ASSERT_EQ(longer.days.size(), 30);
    const auto on = [&longer](const char* date) {
        for (const Day& d : longer.days)
            if (d.date == QDate::fromString(QLatin1String(date), Qt::ISODate)) return d;
        return Day{};
    };
    EXPECT_EQ(on("2026-03-17").grades[2], 1);
    EXPECT_EQ(on("2026-03-17").matureRight, 1);
    EXPECT_EQ(on("2026-03-10").seconds, 500);
}

TEST_F(StudyStatsTest, WeeksEndOnTheRangesLastDayAndTheOldestMayBeShort) {
    const StudyStats::Range range = StudyStats::readRange(db, local(kNow), 10);
    const QList<StudyStats::Week> weeks = StudyStats::weeks(range.days);
    ASSERT_EQ(weeks.size(), 2);
    EXPECT_EQ(weeks[0].first, QDate(2026, 3, 21));
    EXPECT_EQ(weeks[0].last, QDate(2026, 3, 23));
    EXPECT_EQ(weeks[0].matureReviews, 0);
    EXPECT_EQ(weeks[1].first, QDate(2026, 3, 24));
    EXPECT_EQ(weeks[1].last, QDate(2026, 3, 30));
    // Intervals 21, 21 and 30 are mature (one wrong); 20 and 2 are not.
    EXPECT_EQ(weeks[1].matureReviews, 3);
    EXPECT_EQ(weeks[1].matureRight, 2);
}

TEST_F(StudyStatsTest, ForecastStatesAndBooksCountScheduledCardsByLocalDay) {
    QSqlQuery wipe(db);
    ASSERT_TRUE(wipe.exec(QStringLiteral("DELETE FROM ReviewCard")));
    // A: overdue, interval exactly 21 days (mature). B: in 10 days, interval 20 (young).
    addCard(db, {"b1.dat", 0, "X1", 0, 2, "2026-03-22T09:00:00", "2026-03-01T09:00:00", 5});
    addCard(db, {"b1.dat", 0, "X2", 0, 2, "2026-04-09T09:00:00", "2026-03-20T09:00:00", 2});
    // C: learning, later today. D: new, never due. E: relearning, the last second of tomorrow.
    addCard(db, {"u_Data.dat", 1, "S1", 0, 1, "2026-03-30T12:10:00", "2026-03-30T12:00:00", 1});
    addCard(db, {"b1.dat", 0, "X3", 0, 0, "2026-03-30T00:00:00", "", 0});
    addCard(db, {"b2.dat", 1, "S2", 0, 3, "2026-03-31T23:59:59", "2026-03-30T11:00:00", 4});
    // F: the first second after tomorrow, mature. G: X2's other direction, mature.
    addCard(db, {"b1.dat", 0, "X1", 1, 2, "2026-04-01T00:00:00", "2026-03-01T09:00:00", 3});
    addCard(db, {"b1.dat", 0, "X2", 1, 2, "2026-04-05T09:00:00", "2026-03-01T09:00:00", 3});

    const QList<StudyStats::Book> books = {
        {"第一册", "B1.dat", 0, 10}, {"用户句子", "u_Data.dat", 1, 3}, {"第三册", "b3.dat", 0, 5}};
    const StudyStats::Overview o = StudyStats::readOverview(db, local(kNow), 30);
    QList<int> forecast(30, 0);
    forecast[0] = 2;   // A (overdue) and C
    forecast[1] = 1;   // E
    forecast[2] = 1;   // F
    forecast[6] = 1;   // G
    forecast[10] = 1;  // B
    EXPECT_EQ(o.forecast, forecast);
    EXPECT_EQ(o.dueTomorrow(), 3);  // A, C, E
    EXPECT_EQ(o.states.fresh, 1);
    EXPECT_EQ(o.states.learning, 2);
    EXPECT_EQ(o.states.young, 1);
    EXPECT_EQ(o.states.mature, 3);

    struct BookCase {
        int met, mature;
    };
    // X1 mature in both directions; X2 met but young one way; X3 new. b2 is not in the list.
    const BookCase expected[] = {{2, 1}, {1, 0}, {0, 0}};
    const QList<StudyStats::Book> progress = StudyStats::readBooks(db, books);
    ASSERT_EQ(progress.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(progress[i].name.toStdString());
        EXPECT_EQ(progress[i].met, expected[i].met);
        EXPECT_EQ(progress[i].mature, expected[i].mature);
        EXPECT_EQ(progress[i].size, books[i].size);
    }
}

TEST(StudyStatsEmpty, ALibraryWithoutReviewTablesReadsAsEmpty) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(Schema::create(db, Schema::Kind::User));  // a file from before the review
    const StudyStats::Range range = StudyStats::readRange(db, local(kNow), 30);
    EXPECT_EQ(range.days.size(), 30);
    EXPECT_TRUE(range.empty());
    const StudyStats::Overview o = StudyStats::readOverview(db, local(kNow), 30);
    EXPECT_EQ(o.forecast, QList<int>(30, 0));
    EXPECT_EQ(o.states.total(), 0);
    EXPECT_EQ(StudyStats::readBooks(db, {{"第一册", "b1.dat", 0, 10}}).value(0).met, 0);
    db.close();
    db = {};
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
}

TEST(StudyStatsBooks, CatalogueBooksCountDistinctItemsOfEachFileAndSkipMissingOnes) {
    TempProgramFolder folder;
    Databases& registry = Databases::instance();
    registry.bind("Menu_Data", "data\\m_Data.dat", Databases::Access::Create);
    registry.bind("Words", "data\\w1.dat", Databases::Access::Create);
    registry.bind("Library", "data\\u_Data.dat", Databases::Access::Create);
    QSqlDatabase menu = registry.database("Menu_Data");
    QSqlDatabase words = registry.database("Words");
    QSqlDatabase user = registry.database("Library");
    ASSERT_TRUE(Schema::create(menu, Schema::Kind::Catalogue));
    ASSERT_TRUE(Schema::create(words, Schema::Kind::WordBook));
    ASSERT_TRUE(Schema::create(user, Schema::Kind::User));
    QSqlQuery q(menu);
    for (const char* sql :
         {"INSERT INTO TB_cBook (Book, DBFileName) VALUES ('第一册', 'W1.dat')",
          "INSERT INTO TB_cBook (Book, DBFileName) VALUES ('丢失的书', 'gone.dat')",
          "INSERT INTO TB_cBook (Book, DBFileName) VALUES ('用户词库', 'u_Data.dat')",
          "INSERT INTO TB_jBook (Book, DBFileName) VALUES ('用户句子', 'u_Data.dat')"})
        ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
    QSqlQuery w(words);
    // The same word in two lessons counts once.
    for (const char* word : {"A1", "A2", "A2"})
        ASSERT_TRUE(w.exec(QStringLiteral("INSERT INTO TB_Word (DanCi, Lesson) VALUES ('%1', 'L')")
                               .arg(QLatin1String(word))));
    QSqlQuery u(user);
    ASSERT_TRUE(u.exec("INSERT INTO TB_Sentence (JuZi, Lesson) VALUES ('S1', 'G')"));
    ASSERT_TRUE(u.exec("INSERT INTO TB_Sentence (JuZi, Lesson) VALUES ('S2', 'G')"));

    const QList<StudyStats::Book> books = StudyStats::catalogueBooks("Stats_Book", user);
    ASSERT_EQ(books.size(), 3);
    EXPECT_EQ(books[0].name, QStringLiteral("第一册"));
    EXPECT_EQ(books[0].size, 2);
    EXPECT_EQ(books[1].name, QStringLiteral("用户词库"));
    EXPECT_EQ(books[1].size, 0);
    EXPECT_EQ(books[2].name, QStringLiteral("用户句子"));
    EXPECT_EQ(books[2].kind, 1);
    EXPECT_EQ(books[2].size, 2);
    q.finish();
    w.finish();
    u.finish();
    menu = words = user = {};
    registry.reset();
}

}  // namespace
