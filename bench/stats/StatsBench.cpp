// The statistics frame over a library of 100,000 cards and 1,000,000 reviews spread over two
// years, each figure against a floor measured in the same run:
//  - opened until its first chart (the last 30 days of reviews) is drawn, against a plain
//    aggregate SELECT of the same rows;
//  - a range change (30 → 365 → 90 days) once the frame has read its figures, until drawn;
//  - the longest time the GUI thread went without an event-loop turn while the frame opened.
#include "audio/AudioEngine.h"
#include "audio/NullBackend.h"
#include "audio/Player.h"
#include "audio/Recorder.h"
#include "components/ClipRoutine.h"
#include "components/ShellHost.h"
#include "components/ShellState.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "frames/stats/StudyStats.h"
#include "frames/stats/TStatsFrame.h"
#include "store/Databases.h"
#include "store/UserSchema.h"
#include "support/StallMeter.h"
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QChartView>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCards = 100'000;
constexpr int kReviews = 1'000'000;
constexpr int kDays = 730;

class NoHost : public ShellHost {
  public:
    void popupLessonMenu(MenuKind, const QPoint&) override {}
    void popupUserWordMenu(QWidget*) override {}
    FullScreenWindow* fullScreen() override { return nullptr; }
    QString mainTitle() const override { return {}; }
    void openDocument(const QString&) override {}
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool exec(QSqlQuery& q, const QString& sql) {
    if (q.exec(sql)) return true;
    std::fprintf(stderr, "bench_stats: %s\n", qPrintable(q.lastError().text()));
    return false;
}

// Cards of ten books in both directions, and reviews at even steps back from now over two
// years, grades and intervals mixed.
bool makeLibrary(qint64 now) {
    Databases::instance().bind("Setup", "data\\u_Data.dat", Databases::Access::Create);
    QSqlDatabase db = Databases::instance().database("Setup");
    if (UserSchema::upgrade(db)) return false;
    QSqlQuery q(db);
    db.transaction();
    const qint64 step = qint64(kDays) * 86400 / kReviews;
    const bool ok =
        exec(q, QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO ReviewCard (Book, Kind, Item, Direction, State, Due, Stability, "
                    "Difficulty, Reps, Lapses, Step, LastReview, Added) SELECT 'book' || (i % 10) "
                    "|| '.dat', i % 3 = 0, printf('%08X', i / 2), i % 2, i % 4, "
                    "%2 + (i % 60 - 10) * 86400, 10, 5, 3, 0, 0, %2 - (i % 40) * 86400, 0 FROM n")
                    .arg(kCards - 1)
                    .arg(now)) &&
        exec(q, QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO ReviewLog (CardID, Time, Grade, State, LastInterval, "
                    "ScheduledDays, Stability, Difficulty, Due, Source) SELECT i % %2 + 1, "
                    "%3 - i * %4, 1 + (i * 7) % 4, 2, (i * 13) % 40, (i * 11) % 50, 10, 5, 0, 1 "
                    "FROM n")
                    .arg(kReviews - 1)
                    .arg(kCards)
                    .arg(now)
                    .arg(step)) &&
        exec(q, QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT OR IGNORE INTO StudyDay (Day, Seconds) SELECT date(%2 - i * 86400, "
                    "'unixepoch', "
                    "'localtime'), 600 + i % 1800 FROM n")
                    .arg(kDays - 1)
                    .arg(now));
    q.finish();
    db.commit();
    db = {};
    Databases::instance().release("Setup");
    return ok;
}

// The floor: the first chart's rows counted by one plain aggregate.
double plainAggregate(qint64 from, qint64 to) {
    Databases::instance().bind("Plain", "data\\u_Data.dat", Databases::Access::ReadOnly);
    QElapsedTimer clock;
    clock.start();
    {
        QSqlDatabase db = Databases::instance().database("Plain");
        QSqlQuery q(db);
        q.prepare(
            "SELECT count(*), sum(Grade), sum(LastInterval >= 21) FROM ReviewLog WHERE "
            "Time >= ? AND Time < ?");
        q.addBindValue(from);
        q.addBindValue(to);
        q.exec();
        q.next();
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    Databases::instance().release("Plain");
    return ms;
}

struct Context {
    Settings settings{ProgramFolder::path(QStringLiteral("Config.ini"))};
    AudioEngine engine{std::make_unique<NullBackend>(NullBackend::Options{})};
    Player player{engine};
    Recorder recorder{engine};
    ClipRoutine clips{player, settings};
    ShellState state;
    NoHost host;
    FrameContext context{settings, player, recorder, Dialogs::instance(), clips, state, host};
};

// Until the frame has put a chart (not the reading notice) on screen and it is drawn.
void untilDrawn(TStatsFrame& frame) {
    while (!frame.currentChart()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    frame.chartView()->grab();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QtDialogs dialogs;
    Dialogs::install(&dialogs);
    QTemporaryDir folder;
    ProgramFolder::setRoot(folder.path());
    const QDateTime now = QDateTime::currentDateTime();
    if (!makeLibrary(now.toSecsSinceEpoch())) return 1;
    Context ctx;
    ctx.settings.writeInteger("StatsFrame", "Range", 30);
    ctx.settings.writeInteger("StatsFrame", "Chart", 0);

    const QDate today = now.date();
    const qint64 from = StudyStats::dayStart(today.addDays(-29));
    const qint64 to = StudyStats::dayStart(today.addDays(1));
    plainAggregate(from, to);  // warm the file cache

    std::vector<double> first, floor, to365, to90, stalls;
    for (int run = 0; run < 5; ++run) {
        floor.push_back(plainAggregate(from, to));
        QElapsedTimer clock;
        clock.start();
        auto frame = std::make_unique<TStatsFrame>(ctx.context);
        frame->resize(1000, 640);
        frame->show();
        frame->StartFrame();
        untilDrawn(*frame);
        first.push_back(clock.nsecsElapsed() / 1e6);
        frame->waitForFigures();

        clock.restart();
        frame->rangeButtonClick(365);
        untilDrawn(*frame);
        to365.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        frame->rangeButtonClick(90);
        untilDrawn(*frame);
        to90.push_back(clock.nsecsElapsed() / 1e6);
        frame->rangeButtonClick(30);
        frame->closeFrame();
        frame.reset();

        // The same opening watched for stalls: the event loop keeps turning while it reads.
        StallMeter meter;
        meter.start();
        frame = std::make_unique<TStatsFrame>(ctx.context);
        frame->resize(1000, 640);
        frame->show();
        frame->StartFrame();
        frame->waitForFigures();
        untilDrawn(*frame);
        meter.stop();
        stalls.push_back(meter.longestMs());
        frame->closeFrame();
    }
    const double f = median(first), base = median(floor);
    std::printf(
        "GOAL stats first chart (30 days of %d reviews, 100,000 cards): %.1f ms (%.1f vs plain "
        "aggregate SELECT of the same rows %.1f ms; target <= 200 ms)\n",
        kReviews, f, f / base, base);
    std::printf(
        "GOAL stats range change once read: 30->365 days %.1f ms, 365->90 days %.1f ms (%.2f / "
        "%.2f vs the first chart; target <= 100 ms)\n",
        median(to365), median(to90), median(to365) / f, median(to90) / f);
    std::printf("  longest GUI stall while the frame opens and reads everything: %.1f ms\n",
                median(stalls));
    Databases::instance().reset();
    return 0;
}
