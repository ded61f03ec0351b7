#include "SentenceFixture.h"

#include "audio/Player.h"
#include "components/LessonGrammarButton.h"
#include "components/ShellState.h"
#include "components/WordSettingsStrip.h"
#include "core/Settings.h"
#include "frames/docs/TGrammarFrame.h"
#include "frames/sentences/SentenceBrowsePage.h"
#include "frames/sentences/TTextFrame01.h"
#include "shell/GrammarWindow.h"
#include "shell/TAboutForm.h"
#include "shell/TFullScreenForm.h"
#include "shell/TMainForm.h"

#include <gtest/gtest.h>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

namespace {

class SentenceFrameTest : public ::testing::Test {
  protected:
    TTextFrame01& open(const QString& extra = {}, const QString& lesson = "问候-情景会话",
                       const QString& book = "西班牙语会话") {
        fx.configure(lesson, extra, book);
        return fx.openFrame();
    }
    TTextFrame01& frame() { return fx.frame(); }
    SentenceBrowsePage& browse() { return *frame().browsePage(); }
    bool slot3Playing() { return fx.hub().SoundPlay().status(3) == Player::Playing; }

    // Fires the cycle timer that is armed and reports it as "<timer>@<interval>", then the voice
    // heard (" es", " zh") and the row; a clip that plays is finished (playback-done follows).
    QString step() {
        for (int n = 1; n <= 3; ++n) {
            QTimer* t = frame().cycle().timer(n);
            if (!t->isActive()) continue;
            QString s = QString("%1@%2").arg(n).arg(t->interval());
            t->stop();
            if (n == 1) frame().cycle().AutoSpeakTimer01Timer();
            if (n == 2) frame().cycle().AutoSpeakTimer02Timer();
            if (n == 3) frame().cycle().AutoSpeakTimer03Timer();
            if (n != 3 && slot3Playing()) {
                s += frame().cycle().voice() == 0 ? " es" : " zh";
                fx.finishClip();
            }
            return s + QString(" r%1").arg(frame().table().recNo());
        }
        return "idle";
    }
    QStringList run(int steps) {
        QStringList trace;
        for (int i = 0; i < steps; ++i) trace << step();
        return trace;
    }
    // Which of play, stop, prior, next are enabled, as "PSpn" with '-' for disabled.
    QString buttons() {
        QString s;
        s += browse().play->isEnabled() ? 'P' : '-';
        s += browse().stop->isEnabled() ? 'S' : '-';
        s += browse().prior->isEnabled() ? 'p' : '-';
        s += browse().next->isEnabled() ? 'n' : '-';
        return s;
    }

    SentenceFixture fx;
};

TEST_F(SentenceFrameTest, StartsOnTheBrowsePageWithTheDefaultLesson) {
    open();
    EXPECT_EQ(frame().module(), Shell::TextFrame01);
    EXPECT_EQ(frame().strip()->lessonLabel->text(), "问候-情景会话");
    EXPECT_EQ(frame().strip()->positionLabel->text(), "朗读句子");
    EXPECT_EQ(browse().text->text(), "¡Hola, Ana!");
    EXPECT_EQ(browse().meaning->text(), "你好，安娜！");
    EXPECT_EQ(browse().position->text(), "1/4");
    EXPECT_EQ(buttons(), "P--n");
    EXPECT_FALSE(browse().pauseButton->isVisibleTo(&browse()));
    EXPECT_EQ(browse().grid->model()->headerData(0, Qt::Horizontal).toString(), "句子");
    EXPECT_EQ(browse().grid->model()->headerData(1, Qt::Horizontal).toString(), "中文");
    // The strip shows the counts the cycle will use where the section has none.
    EXPECT_EQ(frame().strip()->spanishRepeats->value(), 3);
    EXPECT_EQ(frame().strip()->chineseRepeats->value(), 1);
    EXPECT_EQ(frame().strip()->pause->value(), 1);
    EXPECT_EQ(frame().strip()->speed->minimum(), -50);
    EXPECT_EQ(frame().strip()->speed->maximum(), 50);
}

// "本课语法" opens the grammar viewer in a window of its own at the lesson's section; the frame
// stays in the main window with its lesson, in whichever mode.
TEST_F(SentenceFrameTest, LessonGrammarOpensTheViewerAtTheLessonsSectionBesideTheFrame) {
    open();
    frame().modeButtonClick(TTextFrame01::Practice);
    frame().Timer1Timer();
    LessonGrammarButton* button = frame().grammarButton();
    ASSERT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isVisibleTo(&frame()));
    QTest::mouseClick(button, Qt::LeftButton);
    GrammarWindow* window = fx.main().grammarWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    auto* viewer = qobject_cast<TGrammarFrame*>(window->viewer());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->view()->toPlainText().trimmed(), "hola");
    EXPECT_EQ(viewer->tree()->currentItem()->text(0), "问候语");
    EXPECT_EQ(fx.main().currentFrame(), &frame());
    EXPECT_EQ(fx.hub().state().currentModule(), Shell::TextFrame01);
    EXPECT_EQ(frame().mode(), TTextFrame01::Practice);
    EXPECT_EQ(frame().table().recordCount(), 4);

    // A lesson that names nothing for its sentences (a word lesson's "冠词" is not its own) and
    // the learner's own sentences grey the button.
    open({}, "两句");
    EXPECT_FALSE(frame().grammarButton()->isEnabled());
    open({}, "我的句子", "用户句子");
    EXPECT_EQ(frame().table().recordCount(), 2);
    EXPECT_FALSE(frame().grammarButton()->isEnabled());
}

TEST_F(SentenceFrameTest, CycleReadsSpanishTwiceThenChineseWithThePauseBeforeEachStep) {
    open("VqSpeakCiShu=2\nChiSpeakCiShu=1\nJGTime=2\nSpeakChinese=1");
    browse().play->click();
    EXPECT_TRUE(fx.hub().state().autoPlay());
    EXPECT_EQ(buttons(), "-S--");
    EXPECT_FALSE(frame().strip()->isEnabled());
    EXPECT_EQ(run(5),
              (QStringList{"1@1 es r1", "1@2000 es r1", "2@2000 zh r1", "3@2000 r2", "1@1 es r2"}));
    EXPECT_EQ(browse().text->text(), "¿Qué tal?");
    EXPECT_EQ(browse().position->text(), "2/4");
    // No manual speak is armed by the cycle's own moves.
    EXPECT_FALSE(frame().timer("Speak_Timer")->isActive());

    browse().stop->click();
    EXPECT_FALSE(fx.hub().state().autoPlay());
    EXPECT_EQ(buttons(), "P-pn");
    EXPECT_TRUE(frame().strip()->isEnabled());
    EXPECT_FALSE(slot3Playing());
}

TEST_F(SentenceFrameTest, CountsBelowOneCountAsOne) {
    open("VqSpeakCiShu=0\nChiSpeakCiShu=0\nJGTime=1\nSpeakChinese=1");
    browse().play->click();
    EXPECT_EQ(run(4), (QStringList{"1@1 es r1", "2@1000 zh r1", "3@1000 r2", "1@1 es r2"}));
}

TEST_F(SentenceFrameTest, TheLastSentenceStopsOrLoopsByLoopSpeak) {
    struct Case {
        QString loop;
        QString after;  // the trace's last step
        bool playing;
        QString buttons;
    };
    for (const Case& c :
         {Case{"", "3@1000 r4", false, "P-p-"}, Case{"LoopSpeak=0", "3@1000 r4", false, "P-p-"},
          Case{"LoopSpeak=1", "3@1000 r1", true, "-S--"}}) {
        SCOPED_TRACE(c.loop.toStdString());
        open("VqSpeakCiShu=1\nJGTime=1\nSpeakChinese=0\n" + c.loop);
        browse().next->click();
        browse().next->click();
        browse().next->click();
        EXPECT_EQ(buttons(), "P-p-");
        browse().play->click();
        EXPECT_EQ(run(2), (QStringList{"1@1 es r4", c.after}));
        EXPECT_EQ(fx.hub().state().autoPlay(), c.playing);
        EXPECT_EQ(buttons(), c.buttons);
        if (c.playing) browse().stop->click();
    }
}

TEST_F(SentenceFrameTest, ItemsWithoutClipsDoNotStallTheCycle) {
    open("VqSpeakCiShu=2\nJGTime=1\nSpeakChinese=1", "我的句子", "用户句子");
    EXPECT_EQ(browse().text->text(), "Buenas noches.");
    EXPECT_EQ(browse().position->text(), "1/2");
    browse().play->click();
    // Nothing is heard, yet every step follows after its pause.
    EXPECT_EQ(run(5), (QStringList{"1@1 r1", "1@1000 r1", "2@1000 r1", "3@1000 r2", "1@1 r2"}));
    EXPECT_EQ(browse().text->text(), "Hasta mañana.");
}

TEST_F(SentenceFrameTest, ManualMovesSpeakAfterHalfASecondAndPlayCutsThemOff) {
    open("VqSpeakCiShu=1\nJGTime=1\nSpeakChinese=0");
    browse().next->click();
    QTimer* speak = frame().timer("Speak_Timer");
    EXPECT_TRUE(speak->isActive());
    EXPECT_EQ(speak->interval(), 500);
    EXPECT_EQ(buttons(), "P-pn");
    frame().Speak_TimerTimer();
    EXPECT_TRUE(slot3Playing());
    // The cycle starts while that clip plays: it is cut off and the cycle's own clips count.
    browse().play->click();
    EXPECT_FALSE(slot3Playing());
    EXPECT_EQ(run(3), (QStringList{"1@1 es r2", "3@1000 r3", "1@1 es r3"}));
}

// Grid clicks are heard once each: a click on the current row speaks it at once, a click on
// another row moves there and the move speaks it after the delay. After keyboard moves the row
// clicked before is just another row; the second click of a double click is a click on the
// current row and cuts the move's delayed clip short.
TEST_F(SentenceFrameTest, EachGridClickIsHeardOnce) {
    struct Step {
        const char* what;
        int row;      // grid row (0-based), -1: the Down key
        bool dbl;     // a double click
        int recNo;    // current row after it
        bool atOnce;  // slot 3 plays at once
        bool later;   // Speak_Timer is armed
    };
    open();
    QTableView* grid = browse().grid;
    QTimer* speak = frame().timer("Speak_Timer");
    const auto send = [grid](QEvent::Type type, int row) {
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &event);
    };
    const Step steps[] = {{"another row", 1, false, 2, false, true},
                          {"the Down key", -1, false, 3, false, true},
                          {"the row clicked before", 1, false, 2, false, true},
                          {"the current row", 1, false, 2, true, false},
                          {"a double click", 3, true, 4, true, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        fx.hub().SoundPlay().close(3);
        speak->stop();
        if (s.row < 0) {
            QTest::keyClick(grid, Qt::Key_Down);
        } else {
            send(QEvent::MouseButtonPress, s.row);
            send(QEvent::MouseButtonRelease, s.row);
            if (s.dbl) {  // the second press of a double click comes as the double click
                send(QEvent::MouseButtonDblClick, s.row);
                send(QEvent::MouseButtonRelease, s.row);
            }
        }
        EXPECT_EQ(frame().table().recNo(), s.recNo);
        EXPECT_EQ(slot3Playing(), s.atOnce);
        EXPECT_EQ(speak->isActive(), s.later);
    }
}

TEST_F(SentenceFrameTest, SettingsControlsStoreTheirKeysAndRandomOrderReloads) {
    open();
    Settings& settings = fx.hub().settings();
    frame().strip()->spanishRepeats->setValue(5);
    frame().strip()->pause->setValue(4);
    frame().strip()->speakChinese->setChecked(false);
    frame().strip()->mute->setChecked(true);
    frame().strip()->speed->setValue(-20);
    EXPECT_EQ(settings.readInteger("Sentence", "VqSpeakCiShu", 0), 5);
    EXPECT_EQ(settings.readInteger("Sentence", "JGTime", 0), 4);
    EXPECT_FALSE(settings.readBool("Sentence", "SpeakChinese", true));
    EXPECT_TRUE(settings.readBool("Sentence", "Mute", false));
    EXPECT_EQ(settings.readInteger("SystemSet", "VqTTSSpeed_A", 0), -20);
    EXPECT_EQ(fx.hub().state().currentTempo(), -20);
    frame().strip()->randomOrder->setChecked(true);
    EXPECT_TRUE(settings.readBool("Sentence", "RandomOrder", false));
    EXPECT_TRUE(frame().timer("Timer1")->isActive());
}

class SentenceFullScreenTest : public SentenceFrameTest {
  protected:
    void SetUp() override {
        open("VqSpeakCiShu=1\nJGTime=1\nSpeakChinese=0");
        screen = fx.main().fullScreenForm();
    }
    void TearDown() override { screen->hide(); }
    TFullScreenForm* screen = nullptr;
};

TEST_F(SentenceFullScreenTest, MirrorsTheBrowsePageAndWrapsForward) {
    QTest::mouseDClick(browse().text, Qt::LeftButton);
    ASSERT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->lessonLabel()->text(), "问候-情景会话");
    EXPECT_EQ(screen->textLabel()->text(), "¡Hola, Ana!");
    EXPECT_EQ(screen->meaningLabel()->text(), "你好，安娜！");
    EXPECT_EQ(screen->positionLabel()->text(), "1/4");
    QTest::keyClick(screen, Qt::Key_Return);  // forward
    EXPECT_EQ(screen->textLabel()->text(), "¿Qué tal?");
    EXPECT_EQ(screen->positionLabel()->text(), "2/4");
    frame().table().last();
    EXPECT_EQ(screen->textLabel()->text(), "¡Adiós!");
    screen->sSpeedButton3Click();  // ">" at the last sentence goes to the first
    EXPECT_EQ(screen->textLabel()->text(), "¡Hola, Ana!");
    EXPECT_EQ(screen->meaningLabel()->text(), "你好，安娜！");
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
    browse().fullScreen->click();
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(SentenceFullScreenTest, MenuRunsAndStopsTheCycleOfThisFrame) {
    browse().fullScreen->click();
    QList<QAction*> items = screen->popupMenu()->actions();
    screen->autoPlayCommand();
    EXPECT_TRUE(fx.hub().state().autoPlay());
    EXPECT_FALSE(items[0]->isEnabled());  // 自动播放
    EXPECT_TRUE(items[1]->isEnabled());   // 停止播放
    EXPECT_EQ(run(3), (QStringList{"1@1 es r1", "3@1000 r2", "1@1 es r2"}));
    EXPECT_EQ(screen->textLabel()->text(), "¿Qué tal?");
    screen->sSpeedButton2Click();  // "<" stops the cycle and goes back
    EXPECT_FALSE(fx.hub().state().autoPlay());
    EXPECT_EQ(screen->textLabel()->text(), "¡Hola, Ana!");
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_FALSE(items[1]->isEnabled());
}

}  // namespace
