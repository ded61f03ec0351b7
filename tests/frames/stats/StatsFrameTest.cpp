// The statistics frame on a library in a temporary program folder.
#include "StatsFixture.h"
#include "frames/stats/TStatsFrame.h"
#include "frames/support/TestFrameContext.h"
#include "store/Databases.h"
#include "store/UserSchema.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace StatsFixture;

namespace {

// The frame's "now": noon on 03-30, the day after the spring clock change.
const QString kNow = QStringLiteral("2026-03-30T12:00:00");

struct StatsFrameTest : ::testing::Test {
    // Creates the user data file under the Setup alias and upgrades it, so a test can insert rows
    // before the frame opens.
    StatsFrameTest() {
        Databases::instance().bind("Setup", "data\\u_Data.dat", Databases::Access::Create);
        db = Databases::instance().database("Setup");
        EXPECT_FALSE(UserSchema::upgrade(db).has_value());
    }
    ~StatsFrameTest() override {
        frame.reset();
        db = {};
        Databases::instance().reset();
    }
    // The test's handle is dropped and the Setup binding released before the frame opens; the
    // fixed now makes 03-30 today, and waitForFigures returns once the figures are read.
    TStatsFrame& open() {
        db = {};
        Databases::instance().release("Setup");
        frame = std::make_unique<TStatsFrame>(ctx.context);
        frame->resize(1000, 640);
        frame->setNow(local(kNow));
        frame->StartFrame();
        frame->waitForFigures();
        return *frame;
    }
    QString todayText() const {
        return frame->findChild<QLabel*>(QStringLiteral("TodayLabel"))->text();
    }
    QLabel* message() const { return frame->findChild<QLabel*>(QStringLiteral("StatsMessage")); }
    bool messageShowing() const {
        return frame->findChild<QStackedWidget*>()->currentWidget() == message();
    }

    TempProgramFolder folder;
    TestFrameContext ctx;
    QSqlDatabase db;
    std::unique_ptr<TStatsFrame> frame;
};

TEST_F(StatsFrameTest, AnEmptyLibraryShowsItsEmptyStateWithoutAnError) {
    TStatsFrame& f = open();
    EXPECT_EQ(todayText(),
              QStringLiteral("今天：学习 0 分钟　复习 0 张（0 次）　正确率 —　明天到期 0 张"));
    // Every chart kind, last to first: with no reviews each shows the message page and has no
    // chart.
    for (int k = StatsCharts::kKinds - 1; k >= 0; --k) {
        f.chartButtonClick(StatsCharts::Kind(k));
        SCOPED_TRACE(k);
        EXPECT_TRUE(messageShowing());
        EXPECT_EQ(f.currentChart(), nullptr);
    }
    EXPECT_TRUE(message()->text().startsWith(QStringLiteral("这段时间还没有复习记录。")));
    // No dialog was raised; the joined message texts explain any that were.
    EXPECT_TRUE(ctx.dialogs.asked().empty()) << ctx.dialogs.messageTexts().join('\n').toStdString();
}

TEST_F(StatsFrameTest, ChartsShowTheFiguresAndTheirHoverTextsAndTheRangeFollowsTheButtons) {
    const qint64 card =
        addCard(db, {"b1.dat", 0, "X1", 0, 2, "2026-03-31T09:00:00", "2026-03-24T09:00:00", 3});
    // Two reviews today, graded 3 and 1, of one card give 1 card, 2 reviews and 50% right; the
    // card due 03-31 is the one due tomorrow, and the study day adds 25 minutes.
    addReview(db, card, "2026-03-30T08:00:00", 3, 7);
    addReview(db, card, "2026-03-30T08:01:00", 1, 7);
    addReview(db, card, "2026-03-29T08:00:00", 2, 7);
    addReview(db, card, "2026-01-10T08:00:00", 4, 0);  // only in the year
    addStudyDay(db, "2026-03-30", 25 * 60);
    TStatsFrame& f = open();
    EXPECT_EQ(todayText(),
              QStringLiteral("今天：学习 25 分钟　复习 1 张（2 次）　正确率 50%　明天到期 1 张"));

    f.chartButtonClick(StatsCharts::Kind::Reviews);
    f.rangeButtonClick(30);
    ASSERT_NE(f.currentChart(), nullptr);
    auto* series = qobject_cast<QStackedBarSeries*>(f.currentChart()->series().value(0));
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->count(), 4);
    // Bar sets run in grade order, index = grade - 1 (again, hard, good, easy, as in the hover
    // text), and bar 29 is today; the grade-2 review of 03-29 lands in set 1 at bar 28.
    QBarSet* again = series->barSets()[0];
    QBarSet* good = series->barSets()[2];
    ASSERT_EQ(good->count(), 30);
    EXPECT_EQ(again->at(29), 1);
    EXPECT_EQ(good->at(29), 1);
    EXPECT_EQ(series->barSets()[1]->at(28), 1);

    // Emitting hovered stands in for the pointer: entering bar 29 fills the hover text and leaving
    // clears it.
    emit good->hovered(true, 29);
    EXPECT_EQ(
        f.hoverText(),
        QStringLiteral("2026-03-30  复习 2 次（忘记 1，困难 0，良好 1，简单 0），正确率 50%"));
    emit good->hovered(false, 29);
    EXPECT_TRUE(f.hoverText().isEmpty());

    // The year reaches January; its bars are the year's days.
    f.rangeButtonClick(365);
    EXPECT_EQ(ctx.settings.readInteger("StatsFrame", "Range", 0), 365);
    series = qobject_cast<QStackedBarSeries*>(f.currentChart()->series().value(0));
    ASSERT_NE(series, nullptr);
    // Bars count back from today at 364; 01-10 lies 21 + 28 + 30 = 79 days before 03-30, so its
    // grade-4 review is at bar 285 of set 3.
    const int jan10 = 364 - int(QDate(2026, 1, 10).daysTo(QDate(2026, 3, 30)));
    EXPECT_EQ(series->barSets()[3]->count(), 365);
    EXPECT_EQ(series->barSets()[3]->at(jan10), 1);

    f.chartButtonClick(StatsCharts::Kind::Minutes);
    ASSERT_NE(f.currentChart(), nullptr);
    auto* minutes = f.currentChart()->series().value(0);
    ASSERT_NE(minutes, nullptr);
    f.chartButtonClick(StatsCharts::Kind::Forecast);
    // With the forecast shown, the 30-day range button is disabled.
    EXPECT_FALSE(f.findChild<QToolButton*>(QStringLiteral("RangeButton30"))->isEnabled());
    ASSERT_NE(f.currentChart(), nullptr);
    EXPECT_TRUE(ctx.dialogs.asked().empty());
}

TEST_F(StatsFrameTest, ExportsTheVisibleChartAsPngAndTheLogAsCsv) {
    const qint64 card =
        addCard(db, {"b1.dat", 0, "X1", 0, 2, "2026-03-31T09:00:00", "2026-03-24T09:00:00", 3});
    addReview(db, card, "2026-03-30T08:00:00", 3, 7, 9);
    addReview(db, card, "2026-03-29T08:00:00", 2, 7, 7);
    TStatsFrame& f = open();
    f.chartButtonClick(StatsCharts::Kind::Reviews);
    QTemporaryDir out;
    // The answered path has no suffix; the frame appends .png, so the image is read back from
    // chart.png and must have the chart view's size.
    const QString png = out.filePath(QStringLiteral("chart"));  // the suffix is added
    ctx.dialogs.answerPath(png);
    f.exportImageClick();
    QImage image(png + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), f.chartView()->size());
    // asked records each dialog in turn.
    ASSERT_EQ(ctx.dialogs.asked().size(), 2u);  // the file question, then the result
    EXPECT_EQ(ctx.dialogs.asked()[0].file.filter, QStringLiteral("PNG 图片 (*.png)"));
    EXPECT_TRUE(ctx.dialogs.asked()[1].message.text.startsWith(QStringLiteral("图表已保存到")));

    ctx.dialogs.clear();
    const QString csv = out.filePath(QStringLiteral("log.csv"));
    ctx.dialogs.answerPath(csv);
    f.exportDataClick();
    // Waits for the figures so the export's result message has been shown before the dialogs are
    // counted.
    f.waitForFigures();
    ASSERT_EQ(ctx.dialogs.asked().size(), 2u);
    EXPECT_TRUE(
        ctx.dialogs.asked()[1].message.text.startsWith(QStringLiteral("已导出 2 条复习记录")))
        << ctx.dialogs.asked()[1].message.text.toStdString();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Three line ends: the header and the two reviews; the folder of the chosen file is remembered
    // for the next export.
    EXPECT_EQ(file.readAll().count('\n'), 3);
    EXPECT_EQ(ctx.settings.readString("StatsFrame", "ExportFolder", ""), out.path());
}

}  // namespace
