#include "ShellFixture.h"

#include "core/Settings.h"
#include "shell/CatalogueMenus.h"
#include "shell/FirstPage.h"
#include "shell/HelpViewer.h"
#include "shell/ShellState.h"
#include "shell/Startup.h"
#include "shell/TAboutForm.h"
#include "shell/TBarFrame.h"
#include "shell/TMainForm.h"
#include "widgets/BalloonHint.h"
#include "widgets/NavigationBar.h"
#include "widgets/SkinManager.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QFile>
#include <QTest>

namespace {

class MainFormTest : public ::testing::Test {
  protected:
    void SetUp() override { registerProbeFrames(); }
    void TearDown() override { unregisterProbeFrames(); }

    TMainForm& main() { return *fx.program().main; }
    Settings& settings() { return fx.program().hub->settings(); }

    ShellFixture fx;
};

TEST_F(MainFormTest, FirstRunDefaultsAndHelpOpensOnce) {
    fx.start();
    main().show();
    EXPECT_EQ(main().windowTitle(), "Vocalo西班牙语 v4.0");
    EXPECT_FALSE(main().isMaximized());
    EXPECT_EQ(SkinManager::instance().scheme(), 0);
    ASSERT_NE(main().helpViewer(), nullptr);
    EXPECT_TRUE(main().helpViewer()->isVisible());
    EXPECT_TRUE(main().helpViewer()->browser()->toPlainText().contains("帮助"));
    EXPECT_FALSE(settings().readBool("SystemSet", "FirstRun", true));
    EXPECT_EQ(main().firstPage()->title()->text(), "V o c a l o 西 班 牙 语");

    // The next run does not open it again.
    fx.dialogs.answerMessage(Dialogs::Yes);
    main().close();
    fx.start();
    main().show();
    EXPECT_EQ(main().helpViewer(), nullptr);
}

TEST_F(MainFormTest, QuitQuestionDeclinedStillSavesWindowState) {
    fx.start();
    main().show();
    main().showMaximized();
    fx.dialogs.answerMessage(Dialogs::No);
    EXPECT_FALSE(main().close());
    EXPECT_EQ(fx.dialogs.messageTexts().last(), "确认要退出『Vocalo西班牙语』吗？");
    EXPECT_EQ(settings().readInteger("SystemSet", "MyFormState", 0), 1);
    EXPECT_TRUE(main().isVisible());

    // Yes closes the frame showing (its saves run) before the window goes.
    main().openModule(Shell::WordFrame01);
    ProbeFrame::closed = 0;
    main().showNormal();
    fx.dialogs.answerMessage(Dialogs::Yes);
    EXPECT_TRUE(main().close());
    EXPECT_EQ(ProbeFrame::closed, 1);
    EXPECT_EQ(settings().readInteger("SystemSet", "MyFormState", 1), 0);
}

TEST_F(MainFormTest, FirstPageButtonOpensGroupThenFrameWithButtonPressed) {
    fx.start();
    main().show();
    main().firstPage()->button(3)->click();  // "单词复习"
    EXPECT_EQ(main().navigationBar()->openIndex(), 1);
    QTimer* timer = main().timer("ButtonClickTimer");
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_EQ(main().currentFrame(), nullptr);
    main().ButtonClickTimerTimer();
    ASSERT_NE(main().currentFrame(), nullptr);
    EXPECT_EQ(main().currentFrame()->objectName(), "WordFrame02");
    EXPECT_EQ(Shell::currentModule(), Shell::WordFrame02);
    EXPECT_TRUE(main().openGroupFrame()->button(1)->isChecked());
    EXPECT_FALSE(main().firstPage()->isVisible());
    auto* probe = static_cast<ProbeFrame*>(main().currentFrame());
    EXPECT_EQ(probe->started, 1);
    // Placement fills the work area less a 5-pixel margin.
    EXPECT_EQ(probe->geometry(), main().workArea()->rect().adjusted(5, 5, -5, -5));
}

TEST_F(MainFormTest, F12ReturnsToFirstPageAndClosesTheFrame) {
    fx.start();
    main().show();
    main().openModule(Shell::WordFrame01);
    ProbeFrame::closed = 0;
    QTest::keyClick(&main(), Qt::Key_F12);
    QTimer* timer = main().timer("Timer1");
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 200);
    main().FirstPage_SpeedButtonClick();  // the tick of Timer1
    EXPECT_EQ(main().currentFrame(), nullptr);
    EXPECT_EQ(ProbeFrame::closed, 1);
    EXPECT_EQ(Shell::currentModule(), 0);
    EXPECT_TRUE(main().firstPage()->isVisible());
}

TEST_F(MainFormTest, ArrowAndEnterKeysGoToTheFrame) {
    fx.start();
    main().show();
    main().openModule(Shell::WordFrame01);
    auto* probe = static_cast<ProbeFrame*>(main().currentFrame());
    QTest::keyClick(&main(), Qt::Key_Left);
    QTest::keyClick(&main(), Qt::Key_Return);
    EXPECT_EQ(probe->keys, (QList<int>{Qt::Key_Left, Qt::Key_Return}));
}

TEST_F(MainFormTest, SameFrameButtonRestartsTheFrame) {
    fx.start();
    main().show();
    main().openModule(Shell::WordFrame01);
    QPointer<StudyFrame> first = main().currentFrame();
    main().openModule(Shell::WordFrame01);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(static_cast<ProbeFrame*>(main().currentFrame())->started, 1);
}

TEST_F(MainFormTest, SkinButtonAppliesAndRemembersTheScheme) {
    fx.start();
    main().show();
    for (int scheme : {3, 0, 4}) {
        main().findChild<QToolButton*>(QStringLiteral("sSpeedButton%1").arg(10 + scheme))->click();
        EXPECT_EQ(settings().readInteger("SystemSet", "SkinColor", -1), scheme);
        EXPECT_EQ(SkinManager::instance().scheme(), scheme);
    }
    EXPECT_NE(SkinManager::palette(1).color(QPalette::Window),
              SkinManager::palette(0).color(QPalette::Window));
    EXPECT_EQ(SkinManager::titleShadowColor(2), QColor(0, 0x80, 0));
}

TEST_F(MainFormTest, HintAndTipCountersCountDownPerRun) {
    QFile::remove(fx.folder.root() + "Config.ini");
    fx.folder.write("Config.ini", "[SystemSet]\nHint_TS=2\nFirstPageTS=1\nFirstRun=0\n");
    fx.start();
    EXPECT_EQ(Shell::hintCounter(), 2);
    main().show();
    EXPECT_EQ(settings().readInteger("SystemSet", "Hint_TS", -1), 1);
    EXPECT_EQ(settings().readInteger("SystemSet", "FirstPageTS", -1), 0);
    // The tip shows once, after the first frame is placed.
    main().openModule(Shell::WordFrame01);
    main().FirstPageTS_TimerTimer();
    EXPECT_TRUE(main().balloon()->isVisible());
    EXPECT_EQ(main().balloon()->text(), "点击这里或按F12键，返回到首页（导航页面）！");
    main().balloon()->hide();
    main().openModule(Shell::WordFrame02);
    main().FirstPageTS_TimerTimer();
    EXPECT_FALSE(main().balloon()->isVisible());
}

TEST_F(MainFormTest, StudyTimeAndFeedbackTexts) {
    const QString link = TMainForm::feedbackMailLink(QDate(2026, 3, 7));
    EXPECT_TRUE(link.startsWith("mailto:"));
    EXPECT_TRUE(link.contains("subject=《Vocalo西班牙语》用户反馈信息"));
    EXPECT_TRUE(link.contains("Zelkor软件，您好！%0D%0A%0D%0A     日    期：2026年03月07日%0D%0A"));
    EXPECT_TRUE(link.contains(
        "     软件名称：Vocalo西班牙语 4.0 Build 2017.12.15%0D%0A     反馈问题：%0D%0A%0D%0A"));
}

TEST_F(MainFormTest, FramesWithoutCodeKeepTheirButtonsDisabled) {
    fx.start();
    main().show();
    main().navigationBar()->openGroup(3);  // games: not registered here
    TBarFrame* games = main().openGroupFrame();
    ASSERT_NE(games, nullptr);
    EXPECT_FALSE(games->button(0)->isEnabled());
    EXPECT_FALSE(games->button(0)->toolTip().isEmpty());
    main().navigationBar()->openGroup(1);
    EXPECT_TRUE(main().openGroupFrame()->button(0)->isEnabled());
}

}  // namespace
