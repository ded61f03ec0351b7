/*
 * Drives the full-screen window opened from the word learning frame's browse page. Each test
 * starts with the window already showing. It checks that the window mirrors the frame's current
 * word and wraps past the last one. It checks that the pop-up menu and the Space key follow the
 * hand-driven auto-play cycle, and that the black window's palette leaves the menu's own drawing
 * alone. The window belongs to the main form and outlives each test, so TearDown hides it.
 */
#include "WordFixture.h"

#include "audio/Player.h"
#include "components/RepeatCycle.h"
#include "components/ShellState.h"
#include "frames/words/TWordFrame01.h"
#include "frames/words/WordBrowsePage.h"
#include "shell/TAboutForm.h"
#include "shell/TFullScreenForm.h"
#include "shell/TMainForm.h"

#include <gtest/gtest.h>
#include <QMenu>
#include <QTest>
#include <cstdlib>

namespace {

class FullScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // RandomOrder=0 keeps the lesson in its stored order, so the first word is "uno" and the
        // twentieth "veinte".
        fx.folder.write("Config.ini",
                        "[WordSteno]\nRandomOrder=0\nMute=0\n[SystemSet]\nFirstRun=0\n");
        fx.openWordFrame();
        screen = fx.main().fullScreenForm();
        // The browse page's button is the path a learner takes, so the window is opened the same
        // way rather than shown directly.
        fx.frame().browsePage()->fullScreen->click();
    }
    // screen is set in SetUp before the click, so it is valid here whenever SetUp got that far.
    void TearDown() override { screen->hide(); }

    WordFixture fx;
    TFullScreenForm* screen = nullptr;
};

TEST_F(FullScreenTest, MirrorsTheBrowsePageAndWrapsForward) {
    ASSERT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->lessonLabel()->text(), "现代西班牙语第一册第01课");
    EXPECT_EQ(screen->textLabel()->text(), "uno");
    EXPECT_EQ(screen->positionLabel()->text(), "1/20");
    // Moving the frame's table, not the window's own buttons, must still update the window's
    // labels.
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

// What the learner sees while the window runs the cycle: the menu offers what can be done, the
// texts follow the words read, Space is ignored during the cycle and speaks after it.
TEST_F(FullScreenTest, MenuAndSpaceFollowTheCycle) {
    // Items 0 and 1 are auto-play and stop; item 2 is the separator checked in
    // MenuKeepsItsOwnLook.
    QList<QAction*> items = screen->popupMenu()->actions();
    EXPECT_TRUE(items[0]->isEnabled());   // 自动播放
    EXPECT_FALSE(items[1]->isEnabled());  // 停止播放
    screen->autoPlayCommand();
    EXPECT_TRUE(fx.hub().state().autoPlay());
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_TRUE(items[1]->isEnabled());

    RepeatCycle& cycle = fx.frame().cycle();
    Player& player = fx.hub().SoundPlay();
    // Steps the cycle by hand: fire whichever of the three timers is armed, otherwise finish the
    // clip that plays. It stops as soon as the text leaves "uno", and gives up after 12 steps so
    // the checks below fail instead of looping.
    for (int step = 0; step < 12 && screen->textLabel()->text() == "uno"; ++step) {
        if (cycle.timer(1)->isActive())
            cycle.AutoSpeakTimer01Timer();
        else if (cycle.timer(2)->isActive())
            cycle.AutoSpeakTimer02Timer();
        else if (cycle.timer(3)->isActive())
            cycle.AutoSpeakTimer03Timer();
        else
            fx.finishClip();
    }
    EXPECT_EQ(screen->textLabel()->text(), "dos");
    EXPECT_EQ(screen->meaningLabel()->text(), "数字2");
    EXPECT_EQ(screen->positionLabel()->text(), "2/20");
    ASSERT_TRUE(cycle.timer(1)->isActive());  // the next word's first clip is due
    // Channel 3 is idle here, so a Playing status after Space could only come from the key.
    EXPECT_EQ(player.status(3), Player::Idle);
    QTest::keyClick(screen, Qt::Key_Space);  // nothing during a cycle
    EXPECT_EQ(player.status(3), Player::Idle);

    screen->sSpeedButton2Click();  // "<" stops the cycle first
    EXPECT_FALSE(fx.hub().state().autoPlay());
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_FALSE(items[1]->isEnabled());
    EXPECT_EQ(screen->textLabel()->text(), "uno");
    EXPECT_EQ(screen->positionLabel()->text(), "1/20");
    QTest::keyClick(screen, Qt::Key_Space);
    // With the cycle stopped, Space speaks the current word on channel 3.
    EXPECT_EQ(player.status(3), Player::Playing);
}

// The black window's colours must not reach its pop-up menu: enabled and disabled items look
// different and the separators show.
TEST_F(FullScreenTest, MenuKeepsItsOwnLook) {
    QMenu* menu = screen->popupMenu();
    // Gives the menu its size before grabbing, so actionGeometry matches the grabbed image.
    menu->adjustSize();
    const QImage image = menu->grab().toImage();
    const QList<QAction*> items = menu->actions();
    // Takes the ground colour just inside the item's top-right corner, then scans every pixel of
    // the item for the one farthest from it by summed RGB distance. For example, a ground of
    // (0,0,0) and a pixel of (40,10,0) give 50. It returns that pixel's colour and the distance.
    const auto inkOf = [&](QAction* action) {
        const QRect r = menu->actionGeometry(action);
        const QColor ground = image.pixelColor(r.right() - 2, r.top() + 1);
        QColor ink = ground;
        int farthest = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int d = std::abs(c.red() - ground.red()) +
                              std::abs(c.green() - ground.green()) +
                              std::abs(c.blue() - ground.blue());
                if (d > farthest) farthest = d, ink = c;
            }
        return std::make_pair(ink, farthest);
    };
    ASSERT_TRUE(items[0]->isEnabled());
    ASSERT_FALSE(items[1]->isEnabled());
    // Enabled and disabled items must be drawn in different inks.
    EXPECT_NE(inkOf(items[0]).first, inkOf(items[1]).first);
    // The separator has no text, so any ink in it is the line; a summed distance above 30 means
    // the line is visible against the ground.
    EXPECT_GT(inkOf(items[2]).second, 30) << "the separator does not show";
}

}  // namespace
