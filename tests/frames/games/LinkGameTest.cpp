/*
 * Exercises TGameFrame2, a game in which each word row (rows 1–7) is linked to its meaning in rows
 * 8–14. open writes the game's Config.ini section, builds the frame under the fixture's window,
 * and then calls Timer1Timer and Timer2Timer by hand to load the lesson and deal the first set;
 * the later timers are fired by hand as well. Clicks go through LabText_Click, and what was played
 * is read by duration from the player slots. The tests show feedback sounds in slot 1, pass and
 * win in slot 2 and word clips in slot 3. closeSlots empties them, so a later -1 proves that
 * nothing new was played.
 */
#include "GameFixture.h"

#include "components/ShellState.h"
#include "core/Settings.h"
#include "frames/games/GameTile.h"
#include "frames/games/GameTopBar.h"
#include "frames/games/LinkCanvas.h"
#include "frames/games/TGameFrame2.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QSet>

namespace {

class LinkGameTest : public ::testing::Test {
  protected:
    // Opens the game on a lesson in the book's order and deals its first set.
    TGameFrame2& open(const QString& lesson, int gameTime = 60, const QString& extra = {}) {
        // Deleting any earlier frame lets open be called again. Otherwise frame_ is owned by
        // fx.window, whose direct children the fixture deletes.
        delete frame_;
        // Config.ini is written before the frame exists, because StartFrame reads it.
        // RandomOrder=0 keeps book order, and extra adds more keys to the [Game02] section.
        fx.folder.write("Config.ini",
                        QString("[Game02]\nRandomOrder=0\nLessonName=%1\nGameTime=%2\n%3")
                            .arg(lesson)
                            .arg(gameTime)
                            .arg(extra)
                            .toUtf8());
        frame_ = new TGameFrame2(fx.ctx.context, &fx.window);
        frame_->resize(1000, 640);
        fx.window.show();
        fx.ctx.state.setCurrentModule(Shell::GameFrame2);
        frame_->StartFrame();
        frame_->Timer1Timer();
        frame_->Timer2Timer();
        return *frame_;
    }
    const LinkSets& sets() const { return frame_->sets(); }
    // The right-hand row of the pair on left row p.
    int meaningRow(int p) const {
        // Gives 0 when no row matches, as for an empty left row.
        for (int r = 8; r <= 14; ++r)
            if (sets().row(r).text == GameFixture::meaning(sets().row(p).text)) return r;
        return 0;
    }
    QStringList leftTexts() const {
        QStringList texts;
        for (int r = 1; r <= 7; ++r) texts << frame_->row(r)->label()->text();
        return texts;
    }
    void linkSet() {
        // Links each pair of the current set in left-row order.
        for (int p = 1; p <= sets().setSize(); ++p) {
            frame_->LabText_Click(p);
            frame_->LabText_Click(meaningRow(p));
        }
    }
    void closeSlots() {
        for (int slot : {1, 2, 3}) fx.ctx.player.close(slot);
    }

    GameFixture fx;
    TGameFrame2* frame_ = nullptr;
};

TEST_F(LinkGameTest, EmptyLessonDealsNothingAndIgnoresClicks) {
    TGameFrame2& frame = open("空课");
    EXPECT_EQ(sets().setSize(), 0);
    // On an empty lesson, clicks on a word row and on a meaning row play nothing, leave the Timer4
    // clock stopped and ask nothing.
    for (int n : {1, 8}) frame.LabText_Click(n);
    EXPECT_EQ(fx.slotMs(1), -1);
    EXPECT_FALSE(frame.timer("Timer4")->isActive());
    EXPECT_TRUE(fx.ctx.dialogs.asked().empty());
}

TEST_F(LinkGameTest, SevenWordsAreOneSetAndWin) {
    TGameFrame2& frame = open("七个");
    const QStringList words = GameFixture::words("七个");
    EXPECT_EQ(leftTexts(), words);
    QSet<QString> meanings;
    for (int p = 1; p <= 7; ++p) {
        const int m = meaningRow(p);
        ASSERT_NE(m, 0) << p;
        meanings << frame.row(m)->label()->text();
        // A word and its meaning carry the same icon number, which is 1-based into icons().
        EXPECT_EQ(sets().row(p).icon, sets().row(m).icon);
        EXPECT_EQ(frame.row(p)->icon()->pixmap().toImage(),
                  frame.icons().value(sets().row(p).icon - 1).toImage());
    }
    EXPECT_EQ(meanings.size(), 7);
    for (int p = 1; p <= 7; ++p) {
        closeSlots();
        frame.LabText_Click(p);
        frame.LabText_Click(meaningRow(p));
        // Each link draws one more line and plays the OK sound in slot 1, looked up with the
        // spelling "OK.wav".
        EXPECT_EQ(frame.canvas()->linkCount(), p);
        EXPECT_NEAR(fx.slotMs(1), GameFixture::soundMs("OK.wav"), 2);
    }
    EXPECT_FALSE(frame.timer("Timer4")->isActive());
    EXPECT_FALSE(frame.timer("Timer3")->isActive());
    // The last link of the last set stops the clock and the next-set timer, and it arms the 1500
    // ms win timer.
    ASSERT_TRUE(frame.timer("Timer5")->isActive());
    EXPECT_EQ(frame.timer("Timer5")->interval(), 1500);
    EXPECT_EQ(fx.slotMs(2), -1);  // no pass sound before the win
    frame.Timer5Timer();
    EXPECT_NEAR(fx.slotMs(2), GameFixture::soundMs("Win.wav"), 2);
    EXPECT_EQ(fx.ctx.dialogs.messageTexts(),
              QStringList{"恭喜顺利过关，继续努力哦！\n\n请选择单词内容，继续进行游戏。"});
    EXPECT_EQ(fx.ctx.dialogs.asked()[0].message.caption, "Vocalo西班牙语");
    // After the win, the rows and the lines are cleared.
    EXPECT_EQ(leftTexts(), QStringList(7, QString()));
    EXPECT_EQ(frame.canvas()->linkCount(), 0);
}

TEST_F(LinkGameTest, EightWordsGiveASetOfSevenThenASetOfOne) {
    TGameFrame2& frame = open("八个");
    const QStringList words = GameFixture::words("八个");
    EXPECT_EQ(leftTexts(), words.mid(0, 7));
    linkSet();
    // Finishing a set that is not the last plays pass.wav in slot 2 and arms Timer3 for 1500 ms
    // instead of the win.
    EXPECT_NEAR(fx.slotMs(2), GameFixture::soundMs("pass.wav"), 2);
    EXPECT_FALSE(frame.timer("Timer5")->isActive());
    ASSERT_TRUE(frame.timer("Timer3")->isActive());
    EXPECT_EQ(frame.timer("Timer3")->interval(), 1500);
    // Timer3Timer arms Timer2, whose tick deals the remaining word as a set of one.
    frame.Timer3Timer();
    ASSERT_TRUE(frame.timer("Timer2")->isActive());
    frame.Timer2Timer();
    EXPECT_EQ(sets().setSize(), 1);
    EXPECT_EQ(leftTexts(), QStringList({words[7], "", "", "", "", "", ""}));
    QStringList right;
    for (int r = 8; r <= 14; ++r)
        if (!frame.row(r)->label()->text().isEmpty()) right << frame.row(r)->label()->text();
    EXPECT_EQ(right, QStringList{GameFixture::meaning(words[7])});
    EXPECT_EQ(frame.canvas()->linkCount(), 0);
    // The new set restarts the round time and waits for a click to start the clock.
    EXPECT_EQ(frame.secondsLeft(), frame.roundTime());
    EXPECT_FALSE(frame.clockStarted());
    // Empty rows do nothing, not even the fail sound.
    closeSlots();
    frame.LabText_Click(2);
    // Row 2 is empty, and so is whichever of rows 8 and 9 does not hold the one meaning.
    frame.LabText_Click(meaningRow(1) == 8 ? 9 : 8);
    EXPECT_EQ(fx.slotMs(1), -1);
    EXPECT_EQ(sets().pickRow(), 0);
    linkSet();
    EXPECT_TRUE(frame.timer("Timer5")->isActive());
}

TEST_F(LinkGameTest, ClicksThatDoNotLinkResetThePicksWithTheFailSound) {
    TGameFrame2& frame = open("七个");
    struct Case {
        const char* name;
        int first;
        int second;
    };
    const Case cases[] = {
        {"same row", 3, 3},
        {"two words", 3, 4},
        {"two meanings", 9, 10},
        {"word and another meaning", 3, meaningRow(4)},
    };
    // Each case picks one row, then a second that does not make a pair; the fail sound plays and
    // both picks are cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.LabText_Click(c.first);
        EXPECT_TRUE(frame.row(c.first)->isPicked());
        closeSlots();
        frame.LabText_Click(c.second);
        // "Fail.wav" gives the same length as "fail.wav" because soundMs lowers the name.
        EXPECT_NEAR(fx.slotMs(1), GameFixture::soundMs("Fail.wav"), 2);
        EXPECT_FALSE(frame.row(c.first)->isPicked());
        EXPECT_FALSE(frame.row(c.second)->isPicked());
        EXPECT_EQ(frame.canvas()->linkCount(), 0);
    }
    // Meaning first, then its word: linked, the word spoken; clicking a linked row does nothing.
    closeSlots();
    // Clicking a meaning speaks nothing; the word's clip plays in slot 3 only once the link is
    // made. words[1] is the word on row 2.
    frame.LabText_Click(meaningRow(2));
    EXPECT_EQ(fx.slotMs(3), -1);
    frame.LabText_Click(2);
    EXPECT_EQ(frame.canvas()->linkCount(), 1);
    EXPECT_EQ(frame.row(2)->look(), GameTile::Look::Done);
    EXPECT_NEAR(fx.slotMs(3), GameFixture::clipMs(GameFixture::words("七个")[1]), 2);
    closeSlots();
    // Rows that are already linked neither pick nor play the fail sound.
    frame.LabText_Click(2);
    frame.LabText_Click(meaningRow(2));
    EXPECT_EQ(fx.slotMs(1), -1);
    EXPECT_EQ(sets().pickRow(), 0);
}

TEST_F(LinkGameTest, TimeUpInALaterSetReloadsTheLessonFromItsStart) {
    // A round of one second.
    TGameFrame2& frame = open("八个", 1);
    linkSet();
    frame.Timer3Timer();
    frame.Timer2Timer();
    ASSERT_EQ(sets().setSize(), 1);
    frame.LabText_Click(1);
    // The first tick comes after a pick. Once the slots are cleared, the next tick is the time-up,
    // which plays WRONG.wav, shows the message and arms Timer1.
    frame.Timer4Timer();
    closeSlots();
    frame.Timer4Timer();
    EXPECT_EQ(fx.ctx.dialogs.messageTexts(),
              QStringList{"到时间了，要加油哦！确定后将会重新开始。"});
    EXPECT_NEAR(fx.slotMs(1), GameFixture::soundMs("WRONG.wav"), 2);
    ASSERT_TRUE(frame.timer("Timer1")->isActive());
    // Timer1Timer reloads the lesson, and Timer2Timer deals its first seven words again instead of
    // the lost set of one.
    frame.Timer1Timer();
    frame.Timer2Timer();
    EXPECT_EQ(sets().setSize(), 7);
    EXPECT_EQ(leftTexts(), GameFixture::words("八个").mid(0, 7));
}

// The stored word is shown unchanged, and its own clip is spoken.
TEST_F(LinkGameTest, WordRowSpeaksItsOwnClip) {
    // "hola (saludo)" is index 0 of lesson 1, so its clip is 100 + 0 + 250 = 350 ms.
    TGameFrame2& frame = open("问候-情景会话");
    EXPECT_EQ(frame.row(1)->label()->text(), "hola (saludo)");
    frame.LabText_Click(1);
    EXPECT_NEAR(fx.slotMs(3), GameFixture::clipMs("hola (saludo)"), 2);
}

TEST_F(LinkGameTest, LinesJoinTheRowsAcrossResizes) {
    TGameFrame2& frame = open("七个");
    frame.LabText_Click(2);
    frame.LabText_Click(meaningRow(2));
    // The row's centre in canvas coordinates: mapped into the frame, minus the canvas's top.
    const auto middle = [&frame](int row) {
        QWidget* w = frame.row(row);
        return w->mapTo(&frame, w->rect().center()).y() -
               frame.canvas()->mapTo(&frame, QPoint()).y();
    };
    for (QSize size : {QSize(1000, 640), QSize(1500, 900)}) {
        SCOPED_TRACE(size.height());
        frame.resize(size);
        // processEvents lets the new size reach the layout and the canvas before the line is read.
        QApplication::processEvents();
        // At both sizes, the line spans the whole canvas width, from the centre of the word row to
        // the centre of its meaning row.
        const QLineF line = frame.canvas()->lineOf(0);
        EXPECT_EQ(line.x1(), 0);
        EXPECT_EQ(line.x2(), frame.canvas()->width());
        EXPECT_EQ(line.y1(), middle(2));
        EXPECT_EQ(line.y2(), middle(meaningRow(2)));
    }
}

// The check boxes of the top bar write their keys at once; speech off silences the words.
TEST_F(LinkGameTest, TopBarBoxesWriteTheirKeys) {
    TGameFrame2& frame = open("七个");
    GameTopBar* bar = frame.topBar();
    const std::pair<QCheckBox*, const char*> boxes[] = {{bar->speak, "SpeakForeignlanguage"},
                                                        {bar->soundHint, "SoundTS"},
                                                        {bar->iconHint, "ICOTS"}};
    // Each box starts checked, and its first click writes false for its key.
    for (const auto& [box, key] : boxes) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(box->isChecked());
        box->click();
        EXPECT_FALSE(fx.ctx.settings.readBool("Game02", key, true));
    }
    // With icon hints off, the row icons are hidden.
    EXPECT_FALSE(frame.row(1)->icon()->isVisibleTo(&frame));
    closeSlots();
    // Two word rows would normally speak the first word and then fail with a sound. With speech
    // and sound hints off, slots 3 and 1 both stay idle.
    frame.LabText_Click(1);
    frame.LabText_Click(2);
    EXPECT_EQ(fx.slotMs(3), -1);
    EXPECT_EQ(fx.slotMs(1), -1);
}

}  // namespace
