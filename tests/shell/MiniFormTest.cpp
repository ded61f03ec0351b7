/*
 * Drives the mini window end to end through a started program. A word book is seeded with three
 * words in one lesson and the main window is shown. Each test then opens the mini window and loads
 * its lesson by calling the load timer's tick by hand. The reading cycle is stepped without real
 * time passing: the test fires whichever of the three AutoSpeakTimer timers is armed and finishes
 * the clip on player slot 3 on the null audio device. The current module, the autoPlay flag and
 * the Config.ini values are read back through the hub to check what each action changes and
 * stores.
 */
#include "ShellFixture.h"

#include "audio/AudioEngine.h"
#include "audio/Player.h"
#include "components/RepeatCycle.h"
#include "components/ShellState.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "shell/CatalogueMenus.h"
#include "shell/Startup.h"
#include "shell/TAboutForm.h"
#include "shell/TMainForm.h"
#include "shell/TMiniForm.h"
#include "store/StoreKeys.h"
#include "support/WavBytes.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QSqlQuery>

namespace {

// All three words are stored under this lesson, and tests that leave MiniWord/LessonName unset
// find them, so the window starts on this lesson.
const QString kLesson = QStringLiteral("现代西班牙语第一册第01课");
// With RandomOrder off, the reading order is this insert order: uno, dos, tres.
const QStringList kWords = {"uno", "dos", "tres"};

// Three words with clips in the first lesson of the fixture's word book; the second stays empty.
void addWords() {
    {
        // A separately named connection leaves the default one alone. The inner block ends db and
        // q before removeDatabase, because Qt warns about and keeps open a connection still held
        // by a live handle.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "words");
        // The fixture created this file as an empty word book; the words go straight into its
        // TB_Word.
        db.setDatabaseName(ProgramFolder::path("Data/xd.dat"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The nine positional binds follow the column list in order, so the initializer list below
        // must keep that order.
        q.prepare(
            "insert into TB_Word (DanCi, YinBiao, CiXing, CiYi, Sound_Vq, Sound_Chi, Lesson, Unit, "
            "Book) values (?,?,?,?,?,?,?,?,?)");
        for (int i = 0; i < kWords.size(); ++i) {
            // The word and the meaning are stored enciphered, as the program reads them. Only the
            // first word gets a CiXing, which is why its meaning shows as "[num.] 数字1" and the
            // second word's as plain "数字2". Each clip is 200 ms of Spanish and 100 ms of Chinese
            // silence.
            for (const QVariant& v :
                 {QVariant(StoreKeys::encipher(StoreKeys::Field::DanCi, kWords[i])), QVariant(),
                  i == 0 ? QVariant("num.") : QVariant(),
                  QVariant(
                      StoreKeys::encipher(StoreKeys::Field::CiYi, QString("数字%1").arg(i + 1))),
                  QVariant(silentWav(200)), QVariant(silentWav(100)), QVariant(kLesson),
                  QVariant("现代西班牙语第一册"), QVariant("现代西班牙语")})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec());
        }
    }
    QSqlDatabase::removeDatabase("words");
}

class MiniFormTest : public ::testing::Test {
  protected:
    // The probe frames must be registered and the words written before start(), so that the
    // program comes up with both in place.
    void SetUp() override {
        registerProbeFrames();
        addWords();
        fx.start();
        // The null device is stepped by hand in these tests: a clip ends only when finishClip says
        // so.
        hub().audio().setNullSpeed(0);
        settings().writeBool("SystemSet", "FirstRun", false);
        // The word order checked below depends on this being off.
        settings().writeBool("MiniWord", "RandomOrder", false);
        main().show();
    }
    // FrameRegistry is global, so the probe frames are removed to keep them out of later suites.
    void TearDown() override { unregisterProbeFrames(); }

    TAboutForm& hub() { return *fx.program().hub; }
    TMainForm& main() { return *fx.program().main; }
    Settings& settings() { return hub().settings(); }
    ShellState& state() { return hub().state(); }
    TMiniForm& mini() { return *main().miniForm(); }
    QString word() { return mini().findChild<QLabel*>("LearnDisp_Label")->text(); }
    QString meaning() { return mini().findChild<QLabel*>("ChineseDisp_Label")->text(); }
    // The one cycle timer armed, 0 when none.
    int armed() {
        // Scans timers 1 to 3 and keeps the highest-numbered active one; the tests expect at most
        // one to be armed.
        int found = 0;
        for (int n = 1; n <= 3; ++n)
            if (mini().timer(QString("AutoSpeakTimer0%1").arg(n))->isActive()) found = n;
        return found;
    }
    void fire(int n) {
        // Refuses to tick a timer the window has not armed, so a test cannot push the cycle ahead
        // of its own schedule. The tick is called directly instead of waiting out the interval.
        ASSERT_TRUE(mini().timer(QString("AutoSpeakTimer0%1").arg(n))->isActive()) << n;
        RepeatCycle& cycle = mini().cycle();
        if (n == 1) cycle.AutoSpeakTimer01Timer();
        if (n == 2) cycle.AutoSpeakTimer02Timer();
        if (n == 3) cycle.AutoSpeakTimer03Timer();
    }
    void finishClip() {
        // Slot 3 is the one the word clips play on. Finishing it is what arms the next cycle
        // timer.
        hub().SoundPlay().finishNow(3);
        hub().audio().advance(0);
    }
    void openAndLoad() {
        // openMini only arms Timer1; the lesson is loaded by Timer1's tick, which is called next.
        main().openMini();
        ASSERT_TRUE(mini().timer("Timer1")->isActive());
        mini().Timer1Timer();
    }

    ShellFixture fx;
};

TEST_F(MiniFormTest, OpensOnTopInPlaceOfTheMainWindowAndReadsEndlessly) {
    // A study module is opened first, so the mini window replaces a real module and the current
    // module is seen to switch to MiniWord.
    main().openModule(Shell::WordFrame01);
    openAndLoad();
    EXPECT_TRUE(mini().isVisible());
    EXPECT_FALSE(main().isVisible());
    EXPECT_EQ(mini().windowTitle(), "迷你窗口");
    EXPECT_TRUE(mini().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(mini().windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(mini().y(), 0);
    EXPECT_EQ(state().currentModule(), Shell::MiniWord);
    EXPECT_EQ(word(), "uno");
    EXPECT_EQ(meaning(), "[num.] 数字1");

    // Spanish, Chinese after the pause (JGTime, default 2 s), then the next word; after the
    // last word the first again, LoopSpeak or not.
    QStringList heard;
    // Four rounds over three words show the wrap back to the first word. Each round goes: timer 1
    // speaks the Spanish clip (one repeat by default), timer 2 speaks the Chinese after a 2000 ms
    // pause, and timer 3 advances.
    for (int w = 0; w < 4; ++w) {
        fire(1);
        EXPECT_EQ(hub().SoundPlay().status(3), Player::Playing);
        heard << word();
        finishClip();
        ASSERT_EQ(armed(), 2);
        EXPECT_EQ(mini().timer("AutoSpeakTimer02")->interval(), 2000);
        fire(2);
        finishClip();
        ASSERT_EQ(armed(), 3);
        fire(3);
    }
    EXPECT_EQ(heard, (QStringList{"uno", "dos", "tres", "uno"}));
    // The fourth round's advance leaves the second word showing; it has no CiXing, so its meaning
    // has no bracket.
    EXPECT_EQ(word(), "dos");
    EXPECT_EQ(meaning(), "数字2");
}

TEST_F(MiniFormTest, StopLetsTheClipEndAndReadsNothingMore) {
    openAndLoad();
    fire(1);
    // Stopping while a clip plays does not cut the clip. Only the clip's end is seen to arm
    // nothing.
    mini().M_StopClick();
    EXPECT_EQ(hub().SoundPlay().status(3), Player::Playing);
    finishClip();
    EXPECT_EQ(armed(), 0);
    EXPECT_FALSE(state().autoPlay());
    // menuOpening is what refreshes the items' enabled states, so it runs before they are checked.
    mini().menuOpening();
    EXPECT_TRUE(mini().item("M_AutoPlay")->isEnabled());
    EXPECT_FALSE(mini().item("M_Stop")->isEnabled());
}

TEST_F(MiniFormTest, ReturnRestoresTheMainWindowAndItsModule) {
    main().openModule(Shell::WordFrame02);
    openAndLoad();
    // The lesson menu is filled by background workers; they must finish before its actions are
    // read.
    mini().catalogue().waitForWorkers();
    ASSERT_GT(mini().popupMenu()->actions().size(), 3);
    EXPECT_EQ(mini().popupMenu()->actions()[3]->text(), "选择课程");
    fire(1);
    // Return stops the cycle and gives the main window back the module it had before the mini
    // window opened.
    mini().item("M_Return")->trigger();
    EXPECT_FALSE(mini().isVisible());
    EXPECT_TRUE(main().isVisible());
    EXPECT_EQ(state().currentModule(), Shell::WordFrame02);
    EXPECT_FALSE(state().autoPlay());
    EXPECT_EQ(armed(), 0);
    // The clip playing plays on; the lesson menu is taken out and comes back at the next show.
    EXPECT_EQ(hub().SoundPlay().status(3), Player::Playing);
    EXPECT_NE(mini().popupMenu()->actions()[3]->text(), "选择课程");
    openAndLoad();
    mini().catalogue().waitForWorkers();
    EXPECT_EQ(mini().popupMenu()->actions()[3]->text(), "选择课程");
    // Once the lesson menu is back, the popup holds 11 actions.
    EXPECT_EQ(mini().popupMenu()->actions().size(), 11);
}

TEST_F(MiniFormTest, EmptyLessonShowsNoneAndStops) {
    // The second lesson has no words, so loading it shows "无" and leaves the cycle stopped with
    // nothing armed.
    settings().writeString("MiniWord", "LessonName", "现代西班牙语第一册第02课");
    openAndLoad();
    EXPECT_EQ(word(), "无");
    EXPECT_FALSE(state().autoPlay());
    EXPECT_EQ(armed(), 0);
}

TEST_F(MiniFormTest, MenuCountsAndFlags) {
    openAndLoad();
    mini().menuOpening();
    // Both counts start at 1, the floor, so both Dec items are disabled. One Add makes the speak
    // count 2, and two Adds make the interval 3.
    EXPECT_EQ(mini().item("M_Timers")->text(), "发音次数[1]");
    EXPECT_EQ(mini().item("M_JGTimer")->text(), "间隔时间[1]");
    EXPECT_FALSE(mini().item("M_Timers_Dec")->isEnabled());
    EXPECT_FALSE(mini().item("M_JGTimer_Dec")->isEnabled());
    mini().item("M_Timers_Add")->trigger();
    mini().item("M_JGTimer_Add")->trigger();
    mini().item("M_JGTimer_Add")->trigger();
    mini().menuOpening();
    EXPECT_EQ(mini().item("M_Timers")->text(), "发音次数[2]");
    EXPECT_EQ(mini().item("M_JGTimer")->text(), "间隔时间[3]");
    EXPECT_TRUE(mini().item("M_Timers_Dec")->isEnabled());
    EXPECT_EQ(settings().readInteger("MiniWord", "VqSpeakCiShu", 0), 2);

    // Mute is the window's own: not stored, and "自动播放" forgets it.
    mini().item("M_Mute")->trigger();
    // Mute lives only on the window: Config.ini is untouched, and the AutoPlay item clears it.
    EXPECT_TRUE(mini().muted());
    EXPECT_FALSE(settings().readBool("MiniWord", "Mute", false));
    mini().M_StopClick();
    mini().menuOpening();
    mini().item("M_AutoPlay")->trigger();
    EXPECT_FALSE(mini().muted());

    // Without the Chinese voice the word advances right after its Spanish clips.
    mini().item("M_SpeakChinese")->trigger();
    EXPECT_FALSE(settings().readBool("MiniWord", "SpeakChinese", true));
    // Calls the load tick directly to restart the cycle under the new settings.
    mini().Timer1Timer();
    fire(1);
    finishClip();
    // The speak count is now 2, so timer 1 comes round again for the same word.
    ASSERT_EQ(armed(), 1);  // the second Spanish repeat
    fire(1);
    finishClip();
    // With SpeakChinese off, timer 3 follows the last Spanish clip directly. Its 3000 ms comes
    // from the interval of 3 set above.
    EXPECT_EQ(armed(), 3);
    EXPECT_EQ(mini().timer("AutoSpeakTimer03")->interval(), 3000);
}

TEST_F(MiniFormTest, LessonPickedFromItsOwnMenuIsStoredAndReadAtOnce) {
    openAndLoad();
    mini().M_StopClick();
    // The last index, 1, is what gets stored as LessonIdx. The pick also turns autoPlay back on
    // and arms Timer1 to load the new lesson.
    mini().lessonPicked(
        {{"现代西班牙语", "现代西班牙语第一册", "现代西班牙语第一册第02课"}, 0, 0, 1});
    EXPECT_EQ(settings().readString("MiniWord", "LessonName", ""), "现代西班牙语第一册第02课");
    EXPECT_EQ(settings().readInteger("MiniWord", "LessonIdx", -1), 1);
    EXPECT_TRUE(state().autoPlay());
    ASSERT_TRUE(mini().timer("Timer1")->isActive());
    mini().catalogue().waitForWorkers();
    // The check marks follow the pick.
    QMenu* lessons = mini().catalogue().menu(MenuKind::Word);
    ASSERT_FALSE(lessons->actions().isEmpty());
    EXPECT_TRUE(lessons->actions()[0]->isChecked());
}

}  // namespace
