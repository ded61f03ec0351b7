// The study time per day: cutting a run's time at local midnights and writing it now and then.
#include "StatsFixture.h"
#include "core/Clock.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StudyDays.h"
#include "store/UserSchema.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace StatsFixture;

namespace {

// A run ending at end and lasting seconds, with the day shares split must return in order.
struct SplitCase {
    const char* name;
    const char* end;
    qint64 seconds;
    QList<std::pair<QString, qint64>> shares;
};

TEST(StudyDaysSplit, TimeIsCutAtEachLocalMidnight) {
    // Each case is traced back from its end: 90 s ending at 00:00:30 gives 60 s to the 24th and 30
    // s to the 25th; ending exactly at midnight gives no zero share to the next day, and zero
    // seconds give no shares.
    const SplitCase cases[] = {
        {"within a day", "2026-03-24T10:00:00", 600, {{"2026-03-24", 600}}},
        {"across midnight", "2026-03-25T00:00:30", 90, {{"2026-03-24", 60}, {"2026-03-25", 30}}},
        {"ending at midnight", "2026-03-25T00:00:00", 60, {{"2026-03-24", 60}}},
        {"over a whole day",
         "2026-03-26T00:10:00",
         86400 + 1200,
         {{"2026-03-24", 600}, {"2026-03-25", 86400}, {"2026-03-26", 600}}},
        // 03-29 has 23 hours: a real day back from 00:30 on the 30th starts at 23:30 on the 28th.
        {"over the spring change",
         "2026-03-30T00:30:00",
         86400,
         {{"2026-03-28", 1800}, {"2026-03-29", 82800}, {"2026-03-30", 1800}}},
        {"nothing", "2026-03-24T10:00:00", 0, {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        QList<std::pair<QString, qint64>> got;
        for (const auto& s : StudyDays::split(local(QLatin1String(c.end)), c.seconds))
            got.push_back({s.day, s.seconds});
        // The shares are compared as an ordered list, so order and the absence of empty days both
        // count.
        EXPECT_EQ(got, c.shares);
    }
}

TEST(StudyDaysAdd, SharesAddUpOnTheirDays) {
    QSqlDatabase db = memoryLibrary(QStringLiteral("study-days"));
    // add returns a falsy value on success; a second share for an existing day adds to it (30 + 45
    // = 75 on the 25th), and a day without a row reads 0.
    ASSERT_FALSE(StudyDays::add(db, {{"2026-03-24", 60}, {"2026-03-25", 30}}));
    ASSERT_FALSE(StudyDays::add(db, {{"2026-03-25", 45}}));
    EXPECT_EQ(StudyDays::secondsOf(db, "2026-03-24"), 60);
    EXPECT_EQ(StudyDays::secondsOf(db, "2026-03-25"), 75);
    EXPECT_EQ(StudyDays::secondsOf(db, "2026-03-26"), 0);
    db.close();
    db = {};
    QSqlDatabase::removeDatabase(QStringLiteral("study-days"));
}

TEST(StudyTimeLog, WritesOnceAMinuteKeepsPartSecondsAndUpgradesTheLibrary) {
    TempProgramFolder folder;
    // clock moves the elapsed study time and wall moves the day it falls on; the test advances the
    // two separately.
    ManualClock clock;
    {
        // A library from before the review: the first write upgrades it.
        Databases::instance().bind("Setup", "data\\u_Data.dat", Databases::Access::Create);
        QSqlDatabase setup = Databases::instance().database("Setup");
        // The older user schema, without review tables; the handle is dropped and the binding
        // released so the log opens the file under its own alias.
        ASSERT_TRUE(Schema::create(setup, Schema::Kind::User));
        setup = {};
        Databases::instance().release("Setup");
    }
    StudyTimeLog log(QStringLiteral("StudyTime"), QStringLiteral("data\\u_Data.dat"));
    QDateTime wall = local("2026-03-24T23:58:00");
    log.setWallClock([&wall] { return wall; });
    const auto stored = [](const char* day) {
        QSqlDatabase db = Databases::instance().database("StudyTime");
        return StudyDays::secondsOf(db, QLatin1String(day));
    };
    log.start();
    // 59 s is under a minute, so tick writes nothing.
    clock.advance(59'000);
    log.tick();
    EXPECT_EQ(stored("2026-03-24"), 0) << "less than a minute waits";

    // 59 + 2.5 = 61.5 s: a minute has passed, so 61 whole seconds go to 03-24 and the half second
    // is held back.
    clock.advance(2'500);
    wall = wall.addMSecs(61'500);
    log.tick();
    EXPECT_EQ(stored("2026-03-24"), 61);
    {
        QSqlDatabase db = Databases::instance().database("StudyTime");
        EXPECT_EQ(UserSchema::versionOf(db), UserSchema::currentVersion());
    }

    // The half second left over makes the next minute whole; the write crosses midnight.
    clock.advance(59'500);
    // 0.5 held + 59.5 = 60 s ending at 00:00:20; flush writes without waiting for a minute, 40 s
    // before midnight and 20 s after.
    wall = local("2026-03-25T00:00:20");
    log.flush();
    EXPECT_EQ(stored("2026-03-24"), 61 + 40);
    EXPECT_EQ(stored("2026-03-25"), 20);

    // 0.9 s is below a whole second, so flush stores nothing.
    clock.advance(900);
    log.flush();
    EXPECT_EQ(stored("2026-03-25"), 20) << "no whole second yet";
    // The log lets go of its connection before the registry is reset.
    log.release();
    Databases::instance().reset();
}

}  // namespace
