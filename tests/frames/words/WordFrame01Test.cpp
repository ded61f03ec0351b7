/*
 * Tests the word learning frame: the automatic reading cycle on the browse page, the follow-read
 * page and its keys, resuming a saved position, the mini window, and the repeat settings other
 * modes store. Each test first writes Config.ini for a lesson, then opens the frame through the
 * fixture. Timers are fired by calling their handlers and clips are ended with finishClip, so
 * every step is deterministic.
 */
#include "WordFixture.h"

#include "audio/Player.h"
#include "components/ShellState.h"
#include "components/WordSettingsStrip.h"
#include "core/Settings.h"
#include "frames/words/TWordFrame01.h"
#include "frames/words/WordBrowsePage.h"
#include "frames/words/WordFollowPage.h"
#include "shell/TAboutForm.h"
#include "shell/TMainForm.h"
#include "shell/TMiniForm.h"

#include <gtest/gtest.h>
#include <QTest>

namespace {

class WordFrame01Test : public ::testing::Test {
  protected:
    void SetUp() override { useLesson("现代西班牙语第一册第01课"); }
    // The frame reads this file when it loads, so a test that changes the lesson must call this
    // before openWordFrame. RandomOrder=0 keeps the words in source order, which the expected logs
    // depend on.
    void useLesson(const QString& lesson) {
        fx.folder.write("Config.ini", ("[WordSteno]\nRandomOrder=0\nLessonName=" + lesson +
                                       "\n[SystemSet]\nFirstRun=0\n")
                                          .toUtf8());
    }
    // Settings written here after the frame is open are read when the cycle starts, not when the
    // frame loads.
    Settings& settings() { return fx.hub().settings(); }
    TWordFrame01& frame() { return fx.frame(); }

    // Runs the automatic cycle by firing whichever timer is armed and finishing each clip,
    // logging clips with their word, pauses in seconds and a 1 ms start as "1ms".
    QStringList runCycle(int steps) {
        QStringList log;
        RepeatCycle& cycle = frame().cycle();
        // The loop stops at the step limit or as soon as the frame turns automatic play off. Each
        // fired timer and each finished clip counts as one step.
        for (int i = 0; i < steps && fx.hub().state().autoPlay(); ++i) {
            int armed = 0;
            // If more than one timer were active, the highest-numbered one wins, since later
            // matches overwrite armed.
            for (int n = 1; n <= 3; ++n)
                if (cycle.timer(n)->isActive()) armed = n;
            // No timer armed means a clip is playing, and the cycle moves on only when it ends.
            if (armed == 0) {
                fx.finishClip();
                continue;
            }
            const int interval = cycle.timer(armed)->interval();
            // The pause is logged before the step it delays. For example, an interval of 3000 logs
            // "3s", and 1 logs "1ms".
            log << (interval == 1 ? QStringLiteral("1ms") : QString("%1s").arg(interval / 1000));
            // The word is read from the working table's current record before the handler runs, so
            // "next" is logged against the word it leaves.
            const QString word = frame().table().text("DanCi");
            if (armed == 1) log << "es:" + word, cycle.AutoSpeakTimer01Timer();
            if (armed == 2) log << "zh:" + word, cycle.AutoSpeakTimer02Timer();
            if (armed == 3) log << "next", cycle.AutoSpeakTimer03Timer();
        }
        return log;
    }

    WordFixture fx;
};

// With counts 2 and 1, fourteen steps are: timer, finish, timer, finish, timer, finish, next, then
// the same for dos. That is eight firings and so sixteen entries. The first fifteen stop just
// before dos's "next". The 1 ms start after "next" shows that the move arms the first Spanish read
// at once.
TEST_F(WordFrame01Test, ReadingCycleTwoSpanishOneChineseThreeSecondPauses) {
    fx.openWordFrame();
    for (auto [key, value] : {std::pair{"VqSpeakCiShu", 2}, {"ChiSpeakCiShu", 1}, {"JGTime", 3}})
        settings().writeInteger("WordSteno", key, value);
    frame().browsePage()->play->click();
    // While the cycle runs, only stop is enabled and the settings strip is locked.
    EXPECT_FALSE(frame().browsePage()->play->isEnabled());
    EXPECT_TRUE(frame().browsePage()->stop->isEnabled());
    EXPECT_FALSE(frame().browsePage()->next->isEnabled());
    EXPECT_FALSE(frame().strip()->isEnabled());
    const QStringList log = runCycle(14);
    EXPECT_EQ(log.mid(0, 15),
              (QStringList{"1ms", "es:uno", "3s", "es:uno", "3s", "zh:uno", "3s", "next", "1ms",
                           "es:dos", "3s", "es:dos", "3s", "zh:dos", "3s"}));
    frame().browsePage()->stop->click();
    EXPECT_FALSE(fx.hub().state().autoPlay());
    // Stopping re-enables navigation and leaves slot 3 idle.
    EXPECT_TRUE(frame().browsePage()->prior->isEnabled());
    EXPECT_EQ(fx.hub().SoundPlay().status(3), Player::Idle);
}

// With nothing stored, the learner hears the counts and pauses the strip shows.
TEST_F(WordFrame01Test, CycleReadsTheCountsShown) {
    // The expected log is built from the strip's own values. With defaults 3, 1 and 1 it has 10
    // entries. That takes 9 steps: 5 firings (three Spanish, one Chinese, next) and 4 clip
    // finishes between them, hence size minus one.
    fx.openWordFrame();
    auto* strip = frame().strip();
    const int spanish = strip->spanishRepeats->value();
    const int chinese = strip->chineseRepeats->value();
    const int pause = strip->pause->value();
    EXPECT_EQ(QList<int>({spanish, chinese, pause}), QList<int>({3, 1, 1}));
    frame().sBitBtn1Click();
    QStringList expected{"1ms"};
    for (int i = 0; i < spanish; ++i) expected << "es:uno" << QString("%1s").arg(pause);
    for (int i = 0; i < chinese; ++i) expected << "zh:uno" << QString("%1s").arg(pause);
    expected << "next";
    EXPECT_EQ(runCycle(int(expected.size()) - 1), expected);
}

// Chinese is switched off so a single Spanish read precedes "next". Ten steps are asked for, but
// the loop ends after four entries because the frame turns automatic play off at the last word.
TEST_F(WordFrame01Test, LastWordEndsTheCycleUnlessLooping) {
    useLesson("一个词");
    fx.openWordFrame();
    settings().writeBool("WordSteno", "SpeakChinese", false);
    settings().writeInteger("WordSteno", "VqSpeakCiShu", 1);
    settings().writeInteger("WordSteno", "JGTime", 1);
    frame().sBitBtn1Click();
    EXPECT_EQ(runCycle(10), (QStringList{"1ms", "es:hola", "1s", "next"}));
    EXPECT_FALSE(fx.hub().state().autoPlay());
    EXPECT_TRUE(frame().browsePage()->play->isEnabled());
}

TEST_F(WordFrame01Test, BrowseMeaningGainsPartOfSpeechAfterTheFirstMove) {
    fx.openWordFrame();
    auto* page = frame().browsePage();
    EXPECT_EQ(page->text->text(), "uno");
    // The meaning has no part of speech right after the load. After any move, words with one show
    // it in brackets.
    EXPECT_EQ(page->meaning->text(), "数字1");  // the load shows the meaning alone
    EXPECT_EQ(page->position->text(), "1/20");
    EXPECT_FALSE(page->prior->isEnabled());
    page->next->click();
    // dos has no part of speech, so its meaning is the same either way.
    EXPECT_EQ(page->meaning->text(), "数字2");
    page->prior->click();
    EXPECT_EQ(page->meaning->text(), "[num.] 数字1");
    // A manual move speaks the word after half a second.
    EXPECT_TRUE(frame().timer("Speak_Timer")->isActive());
    EXPECT_EQ(frame().timer("Speak_Timer")->interval(), 500);
}

// An empty lesson shows "无" in both fields and a position of 1 of 0.
TEST_F(WordFrame01Test, EmptyLessonShowsNoneAndOneOfZero) {
    useLesson("空课");
    fx.openWordFrame();
    EXPECT_EQ(frame().browsePage()->text->text(), "无");
    EXPECT_EQ(frame().browsePage()->meaning->text(), "无");
    EXPECT_EQ(frame().browsePage()->position->text(), "1/0");
    frame().sBitBtn1Click();
    // Firing the first Spanish step with no record plays nothing, and no clip end will come to
    // drive the cycle on.
    frame().cycle().AutoSpeakTimer01Timer();
    EXPECT_EQ(fx.hub().SoundPlay().status(3), Player::Idle);  // nothing to play: the cycle waits
}

TEST_F(WordFrame01Test, FollowReadNeighboursAndKeys) {
    fx.openWordFrame();
    // A mode change arms the load, and Timer1Timer runs it at once.
    frame().modeButtonClick(TWordFrame01::FollowRead);
    frame().Timer1Timer();
    auto* page = frame().followPage();
    EXPECT_EQ(page->word->text(), "uno");
    // On the first word the previous-word label is empty; on the last, the next-word label is.
    EXPECT_EQ(page->previousWord->text(), "");
    EXPECT_EQ(page->nextWord->text(), "dos");
    EXPECT_EQ(page->position->text(), "1/20");
    QTest::keyClick(&fx.main(), Qt::Key_Right);
    EXPECT_EQ(page->word->text(), "dos");
    EXPECT_EQ(page->previousWord->text(), "uno");
    frame().table().last();
    EXPECT_EQ(page->previousWord->text(), "diecinueve");
    EXPECT_EQ(page->nextWord->text(), "");
    EXPECT_FALSE(page->next->isEnabled());

    // With this setting off, the neighbour labels are cleared on the next move.
    settings().writeBool("WordSteno", "GD_YX_WX_Disp", false);
    frame().table().moveTo(5);
    EXPECT_EQ(page->previousWord->text(), "");
    EXPECT_EQ(page->nextWord->text(), "");
    // The mark is kept in the working table.
    page->markButton->click();
    EXPECT_TRUE(page->mark->isVisibleTo(page));
    EXPECT_EQ(frame().table().text("GD_Flag"), "1");
}

// The window routes Enter, Space and the arrows to the frame; the frame takes them only on its
// follow-read page, the arrows only while their buttons are enabled, Enter and Space only while
// no cycle runs.
TEST_F(WordFrame01Test, KeysReachTheFrameOnlyWhereTheyAct) {
    // The helper sends keys to the browse page's grid, so they reach the grid rather than the
    // frame.
    fx.openWordFrame();
    Player& player = fx.hub().SoundPlay();
    const auto key = [this](int k) { QTest::keyClick(frame().browsePage()->grid, Qt::Key(k)); };
    // Browse page: the keys are the grid's own.
    for (int k : {Qt::Key_Space, Qt::Key_Return}) {
        player.close(3);
        // On the browse page mainWindowKey refuses every key, and neither key starts a clip.
        EXPECT_FALSE(frame().mainWindowKey(k));
        key(k);
        EXPECT_EQ(player.status(3), Player::Idle) << k;
    }

    frame().modeButtonClick(TWordFrame01::FollowRead);
    frame().Timer1Timer();
    auto* page = frame().followPage();
    player.close(3);
    EXPECT_FALSE(page->prior->isEnabled());
    // The left arrow is refused on the first word because its button is disabled.
    EXPECT_FALSE(frame().mainWindowKey(Qt::Key_Left));  // first word: "上一个" is disabled
    EXPECT_EQ(page->word->text(), "uno");
    QTest::keyClick(page, Qt::Key_Return);  // "发 音"
    EXPECT_EQ(player.status(3), Player::Playing);

    // While automatic play is on, Space is refused and starts no clip. The flag is cleared again
    // so the later keys act.
    fx.hub().state().setAutoPlay(true);
    player.close(3);
    EXPECT_FALSE(frame().mainWindowKey(Qt::Key_Space));
    EXPECT_EQ(player.status(3), Player::Idle);
    fx.hub().state().setAutoPlay(false);

    frame().table().last();
    // On the last word the right arrow is refused, while Left sent to the page moves back one
    // word.
    EXPECT_FALSE(frame().mainWindowKey(Qt::Key_Right));
    EXPECT_EQ(page->word->text(), "veinte");
    QTest::keyClick(page, Qt::Key_Left);
    EXPECT_EQ(page->word->text(), "diecinueve");
}

TEST_F(WordFrame01Test, FollowReadResumesOnTheSavedWord) {
    fx.openWordFrame();
    frame().modeButtonClick(TWordFrame01::FollowRead);
    frame().Timer1Timer();
    frame().table().moveTo(7);
    // Leaving through the first page closes the frame, which stores the follow-read mode (1) and
    // the record (7).
    fx.main().FirstPage_SpeedButtonClick();  // closing saves the follow-read position
    EXPECT_EQ(settings().readInteger("WordSteno", "FinishProgress", -1), 1);
    EXPECT_EQ(settings().readInteger("WordSteno", "RecordWZ", -1), 7);
    // The answer is queued before the reopen, whose resume question it answers.
    fx.dialogs.answerMessage(Dialogs::Yes);
    fx.openWordFrame();  // starts in follow-read and asks
    EXPECT_EQ(fx.dialogs.messageTexts().last(), "上次未学完，是否要接着继续学完吗？");
    EXPECT_EQ(frame().mode(), TWordFrame01::FollowRead);
    EXPECT_EQ(frame().followPage()->position->text(), "7/20");
    EXPECT_EQ(frame().followPage()->word->text(), "siete");
    // Accepting the resume clears the stored progress back to 0.
    EXPECT_EQ(settings().readInteger("WordSteno", "FinishProgress", -1), 0);
}

// The mini window reads in place of the frame: a step the frame had pending must not speak over
// it, and back in the main window the frame is idle.
TEST_F(WordFrame01Test, OpeningTheMiniWindowStopsTheFramesReading) {
    fx.openWordFrame();
    settings().writeInteger("WordSteno", "JGTime", 3);
    frame().browsePage()->play->click();
    frame().cycle().AutoSpeakTimer01Timer();
    fx.finishClip();
    // The pause is JGTime in seconds times 1000: 3 gives 3000.
    QTimer* next = frame().cycle().timer(1);  // the next Spanish repeat, after the pause
    ASSERT_TRUE(next->isActive());
    ASSERT_EQ(next->interval(), 3000);
    fx.main().openMini();
    // Opening the mini window stops all three cycle timers and gives the controls back as if stop
    // had been pressed.
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(frame().cycle().timer(n)->isActive()) << n;
    EXPECT_TRUE(frame().browsePage()->play->isEnabled());
    EXPECT_FALSE(frame().browsePage()->stop->isEnabled());
    EXPECT_TRUE(frame().strip()->isEnabled());
    // The return item brings the main window back.
    fx.main().miniForm()->item("M_Return")->trigger();
}

// Leaving browse for follow-read and coming back shows the stored single repeats. Chinese is off
// and locked, and UnfinishedWZ holds 1.
TEST_F(WordFrame01Test, OtherModesStoreSingleRepeatsAndBrowseShowsThem) {
    fx.openWordFrame();
    frame().modeButtonClick(TWordFrame01::FollowRead);
    frame().modeButtonClick(TWordFrame01::Browse);
    auto* strip = frame().strip();
    EXPECT_EQ(strip->spanishRepeats->value(), 1);
    EXPECT_EQ(strip->chineseRepeats->value(), 1);
    EXPECT_EQ(strip->pause->value(), 1);
    EXPECT_FALSE(strip->speakChinese->isChecked());
    EXPECT_FALSE(strip->speakChinese->isEnabled());
    EXPECT_FALSE(settings().readBool("WordSteno", "SpeakChinese", true));
    EXPECT_EQ(settings().readInteger("WordSteno", "UnfinishedWZ", -1), 1);
}

}  // namespace
