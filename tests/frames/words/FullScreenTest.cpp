#include "WordFixture.h"

#include "audio/Player.h"
#include "frames/words/TWordFrame01.h"
#include "frames/words/WordBrowsePage.h"
#include "shell/ShellState.h"
#include "shell/TAboutForm.h"
#include "shell/TFullScreenForm.h"
#include "shell/TMainForm.h"

#include <gtest/gtest.h>
#include <QTest>

namespace {

class FullScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fx.folder.write("Config.ini",
                        "[WordSteno]\nRandomOrder=0\nMute=0\n[SystemSet]\nFirstRun=0\n");
        fx.openWordFrame();
        screen = fx.main().fullScreen();
        fx.frame().browsePage()->fullScreen->click();
    }
    void TearDown() override { screen->hide(); }

    WordFixture fx;
    TFullScreenForm* screen = nullptr;
};

TEST_F(FullScreenTest, MirrorsTheBrowsePageAndWrapsForward) {
    ASSERT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->lessonLabel()->text(), "现代西班牙语第一册第01课");
    EXPECT_EQ(screen->textLabel()->text(), "uno");
    EXPECT_EQ(screen->positionLabel()->text(), "1/20");
    fx.frame().table().last();
    EXPECT_EQ(screen->textLabel()->text(), "veinte");
    EXPECT_EQ(screen->positionLabel()->text(), "20/20");
    screen->sSpeedButton3Click();  // ">" at the last word goes to the first
    EXPECT_EQ(screen->textLabel()->text(), "uno");
    EXPECT_EQ(screen->meaningLabel()->text(), "[num.] 数字1");
    QTest::keyClick(screen, Qt::Key_Left);  // forward too
    EXPECT_EQ(screen->textLabel()->text(), "dos");
    screen->sSpeedButton2Click();
    EXPECT_EQ(screen->textLabel()->text(), "uno");
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(FullScreenTest, MenuAndSpaceFollowTheCycle) {
    QList<QAction*> items = screen->popupMenu()->actions();
    EXPECT_TRUE(items[0]->isEnabled());   // 自动播放
    EXPECT_FALSE(items[1]->isEnabled());  // 停止播放
    screen->autoPlayCommand();
    EXPECT_TRUE(Shell::autoPlay());
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_TRUE(items[1]->isEnabled());
    QTest::keyClick(screen, Qt::Key_Space);  // nothing during a cycle
    EXPECT_EQ(fx.hub().SoundPlay().status(3), Player::Idle);
    screen->sSpeedButton2Click();  // "<" stops the cycle first
    EXPECT_FALSE(Shell::autoPlay());
    QTest::keyClick(screen, Qt::Key_Space);
    EXPECT_EQ(fx.hub().SoundPlay().status(3), Player::Playing);
}

}  // namespace
