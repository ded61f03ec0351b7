/*
 * Tests RepeatCycle on its own, outside any window. A two-row working table supplies the words and
 * clips. The hooks given to the cycle log each clip as voice:word and play it through the hub's
 * clip routine; they also move the table cursor and log "stop" when the cycle ends. Counts and the
 * pause are written under WordSteno before start(). runCycle steps the cycle by hand: when no
 * timer is armed, a clip is playing and is finished; otherwise the armed timer is ticked and its
 * pause is logged in seconds. Clip ends reach the cycle through the ShellState handler for
 * WordFrame01, which is why that module is made current.
 */
#include "ShellFixture.h"

#include "audio/AudioEngine.h"
#include "audio/Player.h"
#include "components/ClipRoutine.h"
#include "components/RepeatCycle.h"
#include "components/ShellState.h"
#include "core/Settings.h"
#include "shell/Startup.h"
#include "shell/TAboutForm.h"
#include "store/WorkingTable.h"
#include "store/WorkingTableScripts.h"
#include "support/WavBytes.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

// Drives the cycle of the word learning module through the hub, with the null device stepped by
// hand: each clip is finished on demand and the armed timer is fired by calling its tick.
class RepeatCycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fx.start();
        hub().audio().setNullSpeed(0);
        ASSERT_TRUE(table.create(WorkingTableScripts::words()));
        // Each row has a 300 ms Spanish clip and a 200 ms Chinese clip.
        for (const char* word : {"uno", "dos"})
            table.append(
                {{"DanCi", word}, {"Sound_Vq", silentWav(300)}, {"Sound_Chi", silentWav(200)}});
        // The cycle reads from the table's current row, so the cursor starts on the first one.
        table.first();
        cycle = std::make_unique<RepeatCycle>(
            &owner, settings(), state(), "WordSteno", RepeatCycle::Counts{1, 1, 2},
            RepeatCycle::Hooks{[this](int voice) {
                                   // Voice 0 is Spanish and any other voice is Chinese. A clip is
                                   // logged even when it then fails to play.
                                   log << QString("%1:%2").arg(voice ? "zh" : "es",
                                                               table.text("DanCi"));
                                   // What play returns tells the cycle whether a clip-end will
                                   // come. The ClipThatCannotPlay test shows that a failed play is
                                   // treated as already finished.
                                   return hub().clips().play(
                                       table.blob(voice ? "Sound_Chi" : "Sound_Vq"), false, 0);
                               },
                               [this] { return table.isLast(); }, [this] { table.next(); },
                               [this] { table.first(); },
                               [this] {
                                   log << "stop";
                                   state().setAutoPlay(false);
                               },
                               [] { return true; }});
        // Without this handler, clip ends would never reach the cycle and it would stall after the
        // first clip.
        state().setPlaybackHandler(Shell::WordFrame01, [this] { cycle->playbackDone(); });
        state().setCurrentModule(Shell::WordFrame01);
    }

    TAboutForm& hub() { return *fx.program().hub; }
    Settings& settings() { return hub().settings(); }
    ShellState& state() { return hub().state(); }

    void finishClip() {
        hub().SoundPlay().finishNow(3);
        hub().audio().advance(0);
    }
    // The armed timer (1..3) and its interval; 0 when none is armed.
    std::pair<int, int> armed() {
        for (int n = 1; n <= 3; ++n)
            if (cycle->timer(n)->isActive()) return {n, cycle->timer(n)->interval()};
        return {0, 0};
    }
    void fire(int n) {
        if (n == 1) cycle->AutoSpeakTimer01Timer();
        if (n == 2) cycle->AutoSpeakTimer02Timer();
        if (n == 3) cycle->AutoSpeakTimer03Timer();
    }
    // Runs the cycle until it stops or steps run out, recording clips and pauses.
    void runCycle(int steps) {
        // The loop ends when the stop hook clears autoPlay, or when the steps run out. With
        // LoopSpeak set, the cycle never stops, so the step cap ends it.
        for (int i = 0; i < steps && state().autoPlay(); ++i) {
            const auto [timer, interval] = armed();
            if (timer == 0) {
                finishClip();
                continue;
            }
            // Intervals of 1 ms or less are not logged, so the immediate first tick and zero
            // pauses leave no entry. For example, 2000 ms is logged as "2s".
            if (interval > 1) log << QString("%1s").arg(interval / 1000);
            fire(timer);
        }
    }

    ShellFixture fx;
    QObject owner;
    WorkingTable table{"WordTemp"};
    std::unique_ptr<RepeatCycle> cycle;
    QStringList log;
};

TEST_F(RepeatCycleTest, TwoSpanishOneChineseWithPauses) {
    for (auto [key, value] : {std::pair{"VqSpeakCiShu", 2}, {"ChiSpeakCiShu", 1}, {"JGTime", 2}})
        settings().writeInteger("WordSteno", key, value);
    cycle->start();
    // start() arms timer 1 at 1 ms, so the first clip is spoken at once.
    EXPECT_EQ(armed(), std::make_pair(1, 1));
    runCycle(40);
    // Two Spanish clips, then one Chinese clip, each followed by the 2 s pause; then the next row.
    // After the last row's final pause, the isLast hook leads to stop.
    EXPECT_EQ(log, (QStringList{"es:uno", "2s", "es:uno", "2s", "zh:uno", "2s",  // next row
                                "es:dos", "2s", "es:dos", "2s", "zh:dos", "2s", "stop"}));
    // Played clips are written to the routine's file; the test waits for that write before
    // checking that the file exists.
    hub().clips().waitWritten();
    EXPECT_TRUE(QFile::exists(ClipRoutine::filePath()));
}

TEST_F(RepeatCycleTest, WithoutChineseTheAdvanceFollowsTheLastSpanish) {
    settings().writeInteger("WordSteno", "JGTime", 1);
    settings().writeBool("WordSteno", "SpeakChinese", false);
    // The Chinese count of 3 is ignored while SpeakChinese is off.
    settings().writeInteger("WordSteno", "ChiSpeakCiShu", 3);
    cycle->start();
    runCycle(40);
    EXPECT_EQ(log, (QStringList{"es:uno", "1s", "es:dos", "1s", "stop"}));
}

TEST_F(RepeatCycleTest, LoopStartsAgainAtTheFirstRow) {
    settings().writeBool("WordSteno", "LoopSpeak", true);
    settings().writeBool("WordSteno", "SpeakChinese", false);
    settings().writeInteger("WordSteno", "JGTime", 0);
    cycle->start();
    // JGTime 0 logs no pauses; 12 steps are enough to see the wrap back to "uno".
    runCycle(12);
    EXPECT_EQ(log.mid(0, 3), (QStringList{"es:uno", "es:dos", "es:uno"}));
    EXPECT_FALSE(log.contains("stop"));
}

TEST_F(RepeatCycleTest, CountsBelowOneCountAsOne) {
    // A count of 0 and a count of -2 each behave as a single play.
    settings().writeInteger("WordSteno", "VqSpeakCiShu", 0);
    settings().writeInteger("WordSteno", "ChiSpeakCiShu", -2);
    settings().writeInteger("WordSteno", "JGTime", 0);
    cycle->start();
    runCycle(40);
    EXPECT_EQ(log, (QStringList{"es:uno", "zh:uno", "es:dos", "zh:dos", "stop"}));
}

TEST_F(RepeatCycleTest, StopMakesLaterTimersAndClipEndsDoNothing) {
    cycle->start();
    fire(1);
    // Clearing autoPlay mid-clip means the clip's end arms nothing. Direct ticks on timers 2 and 3
    // then speak nothing and leave the cursor on record 1.
    state().setAutoPlay(false);
    finishClip();
    EXPECT_EQ(armed().first, 0);
    fire(2);
    fire(3);
    EXPECT_EQ(log, QStringList{"es:uno"});
    EXPECT_EQ(table.recNo(), 1);
}

// A clip that is empty or cannot be played counts as played: its pause follows at once and the
// cycle goes on, whichever voice it is.
TEST_F(RepeatCycleTest, ClipThatCannotPlayCountsAsPlayed) {
    struct Case {
        const char* field;
        QByteArray clip;
        std::pair<int, int> armedAfterFirstClip;  // what follows the Spanish clip of "uno"
    };
    settings().writeInteger("WordSteno", "JGTime", 1);
    // An empty or non-sound Spanish clip arms the 1000 ms pause on timer 2 as soon as timer 1
    // fires. An empty Chinese clip arms nothing yet, because the Spanish clip is still playing.
    // Either way, the log ends the same as for a full run.
    const Case cases[] = {{"Sound_Vq", QByteArray(), {2, 1000}},
                          {"Sound_Vq", QByteArray("no es un sonido"), {2, 1000}},
                          {"Sound_Chi", QByteArray(), {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + ":" + c.clip.toStdString());
        // The clip is swapped on row 1 and put back after the run, so each case starts from the
        // original table.
        table.moveTo(1);
        const QByteArray kept = table.blob(c.field);
        table.setValue(c.field, c.clip);
        log.clear();
        cycle->start();
        fire(1);
        EXPECT_EQ(armed(), c.armedAfterFirstClip);
        runCycle(40);
        EXPECT_EQ(log, (QStringList{"es:uno", "1s", "zh:uno", "1s", "es:dos", "1s", "zh:dos", "1s",
                                    "stop"}));
        table.moveTo(1);
        table.setValue(c.field, kept);
    }
}

// A cycle stopped during a pause leaves no pause behind: the next start speaks at once.
TEST_F(RepeatCycleTest, StartAfterAStopDuringAPauseSpeaksAtOnce) {
    settings().writeInteger("WordSteno", "VqSpeakCiShu", 2);
    // With a Spanish count of 2, the first clip's end re-arms timer 1 with the 9000 ms pause.
    // stop() drops it, and the next start() arms the usual 1 ms.
    settings().writeInteger("WordSteno", "JGTime", 9);
    cycle->start();
    fire(1);
    finishClip();
    ASSERT_EQ(armed(), std::make_pair(1, 9000));
    state().setAutoPlay(false);
    cycle->stop();
    EXPECT_EQ(armed().first, 0);
    cycle->start();
    EXPECT_EQ(armed(), std::make_pair(1, 1));
}

}  // namespace
