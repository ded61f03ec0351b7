/*
 * Tests the pairs game frame, TGameFrame1, against a GameFixture that supplies a program folder, a
 * window and a context with recorded dialogs, settings and a sound player. Each test opens the
 * frame through open(), which writes the Game01 config section and then calls the timer handlers
 * by hand instead of waiting for them. The tests drive the game with tile clicks and single timer
 * ticks. Checks read the round's parallel word and meaning tile lists, the player's slots and the
 * recorded dialogs. Slot 1 carries effects and slot 3 carries word clips, and -1 is read as
 * nothing heard. closeSlots clears both slots so that a check sees only the sound of the step just
 * taken.
 */
#include "GameFixture.h"

#include "components/ShellState.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "frames/games/GameTile.h"
#include "frames/games/GameTopBar.h"
#include "frames/games/TGameFrame1.h"

#include <gtest/gtest.h>
#include <QSet>

namespace {

// The pass message is compared whole, blank line included, after the fifteenth pair.
const QString kPassText = "恭喜顺利过关，继续努力哦！\n\n请选择单词内容，继续进行游戏。";

// frame_ is replaced by each open(), so round() and any frame reference taken earlier belong only
// to the latest open.
class PairsGameTest : public ::testing::Test {
  protected:
    // Opens the game on a lesson and runs its load and its deal.
    TGameFrame1& open(const QString& lesson, int gameTime = 60, const QString& extra = {}) {
        // Loops call open() several times, so the previous frame goes first; on the first call
        // frame_ is null and the delete does nothing.
        delete frame_;
        // The config is written before the frame exists so that StartFrame reads it. For example,
        // open("二十个") writes "[Game01]\nLessonName=二十个\nGameTime=60\n", and extra adds keys such
        // as "SoundTS=0\n".
        fx.folder.write("Config.ini", QString("[Game01]\nLessonName=%1\nGameTime=%2\n%3")
                                          .arg(lesson)
                                          .arg(gameTime)
                                          .arg(extra)
                                          .toUtf8());
        frame_ = new TGameFrame1(fx.ctx.context, &fx.window);
        frame_->resize(1000, 640);
        // The window is shown so that a tile's isVisible reflects its own state and not a hidden
        // ancestor.
        fx.window.show();
        fx.ctx.state.setCurrentModule(Shell::GameFrame1);
        frame_->StartFrame();
        // Timer1Timer loads the lesson. Timer2 is armed only when the load succeeded, so a lesson
        // with too few words stops here undealt.
        frame_->Timer1Timer();
        if (frame_->timer("Timer2")->isActive()) frame_->Timer2Timer();
        return *frame_;
    }
    const PairsRound& round() const { return frame_->round(); }
    // The meaning tile of a word tile and the other way round.
    int partner(int tile) const {
        // The lists are parallel: a word tile at index 2 of wordTiles pairs with meaningTiles[2].
        // A tile not found among the words is looked up among the meanings instead.
        const auto w = round().wordTiles().indexOf(tile);
        return w >= 0 ? round().meaningTiles()[w]
                      : round().wordTiles()[round().meaningTiles().indexOf(tile)];
    }
    // The lesson word behind a word tile.
    QString wordOf(int tile) const {
        // Tiles show words with their parenthesised part stripped, so the lesson word is found by
        // stripping each candidate the same way. For example, "hola (saludo)" is matched from the
        // tile text "hola ". An empty result means that no word matched.
        for (const QString& w : GameFixture::words(frame_->lessonLabel()->text()))
            if (TextHelpers::stripParenthesised(w) == round().textOf(tile)) return w;
        return {};
    }
    void closeSlots() {
        for (int slot : {1, 3}) fx.ctx.player.close(slot);
    }
    void matchAll() {
        // Clicks each word followed by its meaning, which completes all pairs in deal order.
        for (int w : round().wordTiles()) {
            frame_->LabText_Click(w);
            frame_->LabText_Click(partner(w));
        }
    }

    GameFixture fx;
    TGameFrame1* frame_ = nullptr;
};

TEST_F(PairsGameTest, DealsFifteenPairsUnderSharedIconsOrRefusesAShortLesson) {
    struct Case {
        const char* lesson;
        bool dealt;
    };
    // "十四个" holds fewer than 15 words and must be refused; the other two have enough for a deal.
    for (const Case& c :
         {Case{"十四个", false}, Case{"问候-情景会话", true}, Case{"二十个", true}}) {
        SCOPED_TRACE(c.lesson);
        // fx outlives the loop, so the dialogs of the previous case are dropped first.
        fx.ctx.dialogs.clear();
        TGameFrame1& frame = open(c.lesson);
        if (!c.dealt) {
            ASSERT_EQ(fx.ctx.dialogs.asked().size(), 1u);
            EXPECT_EQ(fx.ctx.dialogs.asked()[0].message.caption, "提示");
            EXPECT_EQ(fx.ctx.dialogs.asked()[0].message.text,
                      "当前单词数量少于15个，请重新选择词库");
            EXPECT_EQ(fx.ctx.dialogs.asked()[0].message.icon, Dialogs::Icon::Information);
            EXPECT_FALSE(round().isDealt());
            EXPECT_FALSE(frame.timer("Timer2")->isActive());
            continue;
        }
        EXPECT_TRUE(fx.ctx.dialogs.asked().empty());
        QSet<int> tiles, icons;
        QSet<QString> words;
        const QStringList lesson = GameFixture::words(c.lesson);
        for (int w : round().wordTiles()) {
            const int m = partner(w);
            tiles << w << m;
            icons << round().iconOf(w);
            const QString word = wordOf(w);
            ASSERT_TRUE(lesson.contains(word)) << round().textOf(w).toStdString();
            words << word;
            EXPECT_EQ(frame.tile(w)->label()->text(), TextHelpers::stripParenthesised(word));
            EXPECT_EQ(frame.tile(m)->label()->text(), GameFixture::meaning(word));
            // Both tiles of a pair show the pair's icon record.
            EXPECT_EQ(round().iconOf(w), round().iconOf(m));
            // Icon records run from 1, while frame.icons() is indexed from 0.
            const QImage icon = frame.icons().value(round().iconOf(w) - 1).toImage();
            ASSERT_FALSE(icon.isNull());
            EXPECT_EQ(frame.tile(w)->icon()->pixmap().toImage(), icon);
            EXPECT_EQ(frame.tile(m)->icon()->pixmap().toImage(), icon);
        }
        // Thirty distinct tiles across 15 pairs means that no tile serves in two pairs.
        EXPECT_EQ(tiles.size(), 30);
        // Fifteen pairs producing exactly the set 1 to 15 means that each pair has its own icon.
        EXPECT_EQ(icons, QSet<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
        EXPECT_EQ(words.size(), 15);
        EXPECT_GE(frame.pictureRecord(), 1);
        EXPECT_LE(frame.pictureRecord(), 24);
        EXPECT_FALSE(frame.timer("Timer4")->isActive());  // the clock waits for the first click
    }
}

// A right pair in either order: both tiles leave the board, "ok.wav" (stored as "OK.wav")
// plays and the word of the pair is spoken; only a word picked first is spoken at once.
TEST_F(PairsGameTest, RightPairInEitherOrderRemovesBothAndSpeaksTheWord) {
    // Each pass reopens the frame, so the second order starts on a fresh deal.
    for (bool wordFirst : {true, false}) {
        SCOPED_TRACE(wordFirst);
        TGameFrame1& frame = open("二十个");
        const int word = round().wordTiles()[3];
        const int first = wordFirst ? word : partner(word);
        const int second = partner(first);
        closeSlots();
        frame.LabText_Click(first);
        EXPECT_TRUE(frame.tile(first)->isPicked());
        // Sound lengths are compared within 2 ms.
        EXPECT_NEAR(fx.slotMs(1), GameFixture::soundMs("click.wav"), 2);
        if (wordFirst)
            EXPECT_NEAR(fx.slotMs(3), GameFixture::clipMs(wordOf(word)), 2);
        else
            EXPECT_EQ(fx.slotMs(3), -1);
        EXPECT_TRUE(frame.timer("Timer4")->isActive());

        closeSlots();
        frame.LabText_Click(second);
        EXPECT_FALSE(frame.tile(first)->isVisible());
        EXPECT_FALSE(frame.tile(second)->isVisible());
        EXPECT_EQ(round().pairsMatched(), 1);
        EXPECT_NEAR(fx.slotMs(1), GameFixture::soundMs("ok.wav"), 2);
        EXPECT_NEAR(fx.slotMs(3), GameFixture::clipMs(wordOf(word)), 2);
        // A hidden tile no longer answers.
        closeSlots();
        frame.LabText_Click(first);
        EXPECT_EQ(fx.slotMs(1), -1);
        // A pickTile of 0 means that no tile is picked.
        EXPECT_EQ(round().pickTile(), 0);
    }
}

TEST_F(PairsGameTest, WrongSecondTileDropsThePickWithTheFailSound) {
    TGameFrame1& frame = open("问候-情景会话");
    const int word = round().wordTiles()[0];
    struct Case {
        const char* name;
        int second;
    };
    // Every case starts from the same word tile. This works only because each failure drops the
    // pick, which the checks below confirm.
    const Case cases[] = {
        {"same tile", word},
        {"another word", round().wordTiles()[1]},
        {"a meaning of another word", round().meaningTiles()[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.LabText_Click(word);
        closeSlots();
        frame.LabText_Click(c.second);
        EXPECT_NEAR(fx.slotMs(1), GameFixture::soundMs("fail.wav"), 2);
        EXPECT_EQ(round().pickTile(), 0);  // the second tile is not picked either
        EXPECT_FALSE(frame.tile(word)->isPicked());
        EXPECT_FALSE(frame.tile(c.second)->isPicked());
        EXPECT_TRUE(frame.tile(word)->isVisible());
        EXPECT_TRUE(frame.tile(c.second)->isVisible());
        EXPECT_EQ(round().pairsMatched(), 0);
    }
    // Two meanings in a row fail the same way.
    frame.LabText_Click(round().meaningTiles()[2]);
    closeSlots();
    frame.LabText_Click(round().meaningTiles()[3]);
    EXPECT_NEAR(fx.slotMs(1), GameFixture::soundMs("fail.wav"), 2);
    EXPECT_EQ(round().pickTile(), 0);
}

// The tile shows "hola " (the parenthesised part dropped) and still speaks hola's own clip.
TEST_F(PairsGameTest, WordWithParenthesesSpeaksItsOwnClip) {
    TGameFrame1& frame = open("问候-情景会话");
    int hola = 0;
    for (int w : round().wordTiles())
        if (frame.tile(w)->label()->text() == "hola ") hola = w;
    ASSERT_NE(hola, 0);
    frame.LabText_Click(hola);
    EXPECT_NEAR(fx.slotMs(3), GameFixture::clipMs("hola (saludo)"), 2);
    fx.ctx.player.close(3);
    frame.LabText_Click(partner(hola));
    EXPECT_EQ(round().pairsMatched(), 1);
    EXPECT_NEAR(fx.slotMs(3), GameFixture::clipMs("hola (saludo)"), 2);
}

TEST_F(PairsGameTest, TimeUpWarnsAndDealsTheLessonAgain) {
    // With a GameTime of 2, the gauge starts at 2.
    TGameFrame1& frame = open("问候-情景会话", 2);
    const int word = round().wordTiles()[0];
    // The first click starts the clock (Timer4); the match itself does not change the gauge.
    frame.LabText_Click(word);
    frame.LabText_Click(partner(word));
    auto* gauge = frame.topBar()->gauge;
    QList<int> shown;
    // Each tick takes one from the gauge, so 2 becomes 1 and then 0.
    for (int tick = 0; tick < 2; ++tick) {
        frame.Timer4Timer();
        shown << gauge->value();
    }
    EXPECT_EQ(shown, QList<int>({1, 0}));
    EXPECT_TRUE(fx.ctx.dialogs.asked().empty());
    closeSlots();
    frame.Timer4Timer();  // the tick that finds no time left
    ASSERT_EQ(fx.ctx.dialogs.asked().size(), 1u);
    const Dialogs::Message& m = fx.ctx.dialogs.asked()[0].message;
    EXPECT_EQ(m.caption, "Vocalo西班牙语");
    EXPECT_EQ(m.text, "到时间了，要加油哦！确定后将会重新开始。");
    EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
    EXPECT_NEAR(fx.slotMs(1), GameFixture::soundMs("WRONG.wav"), 2);
    EXPECT_FALSE(frame.timer("Timer4")->isActive());
    // The gauge is refilled to GameTime for the coming round.
    EXPECT_EQ(gauge->value(), 2);
    ASSERT_TRUE(frame.timer("Timer1")->isActive());

    // Timer1 reloads the lesson, and Timer2 deals one second later.
    frame.Timer1Timer();
    ASSERT_TRUE(frame.timer("Timer2")->isActive());
    EXPECT_EQ(frame.timer("Timer2")->interval(), 1000);
    frame.Timer2Timer();
    EXPECT_EQ(round().pairsMatched(), 0);
    // All 30 tiles return, including the pair matched before time ran out.
    for (int n = 1; n <= 30; ++n) EXPECT_TRUE(frame.tile(n)->isVisible()) << n;
    EXPECT_EQ(frame.secondsLeft(), 2);
    EXPECT_FALSE(frame.clockStarted());
}

TEST_F(PairsGameTest, NoTimeLimitKeepsTheGaugeFull) {
    // With a GameTime of 1, five ticks would run out the time if the limit still held.
    TGameFrame1& frame = open("问候-情景会话", 1);
    frame.topBar()->noLimit->click();
    EXPECT_FALSE(frame.topBar()->noLimit->isEnabled());  // it cannot be unchecked this round
    frame.LabText_Click(round().wordTiles()[0]);
    for (int tick = 0; tick < 5; ++tick) frame.Timer4Timer();
    EXPECT_TRUE(fx.ctx.dialogs.asked().empty());
    EXPECT_EQ(frame.topBar()->gauge->value(), 1);
}

TEST_F(PairsGameTest, FifteenthPairStopsTheClockAndPassesASecondLater) {
    TGameFrame1& frame = open("二十个");
    matchAll();
    EXPECT_EQ(round().pairsMatched(), 15);
    EXPECT_FALSE(frame.timer("Timer4")->isActive());
    // The pass is delayed: Timer5 fires after a second, and the dialog comes only with its tick.
    ASSERT_TRUE(frame.timer("Timer5")->isActive());
    EXPECT_EQ(frame.timer("Timer5")->interval(), 1000);
    EXPECT_TRUE(fx.ctx.dialogs.asked().empty());
    closeSlots();
    frame.Timer5Timer();
    EXPECT_NEAR(fx.slotMs(1), GameFixture::soundMs("pass.wav"), 2);
    ASSERT_EQ(fx.ctx.dialogs.asked().size(), 1u);
    EXPECT_EQ(fx.ctx.dialogs.asked()[0].message.text, kPassText);
    EXPECT_EQ(fx.ctx.dialogs.asked()[0].message.caption, "Vocalo西班牙语");
    EXPECT_EQ(fx.ctx.dialogs.asked()[0].message.icon, Dialogs::Icon::Information);
    EXPECT_TRUE(frame.topBar()->noLimit->isEnabled());
    EXPECT_FALSE(frame.timer("Timer2")->isActive());  // no new round until a lesson is chosen
}

// A short lesson chosen over a dealt board: the message, and the old tiles stop answering.
TEST_F(PairsGameTest, ShortLessonLeavesTheOldBoardDead) {
    TGameFrame1& frame = open("问候-情景会话");
    const int word = round().wordTiles()[0];
    // Choosing a lesson stores it under LessonName and arms Timer1 to load it.
    frame.setLesson(MenuKind::Word, {{"西班牙语会话", "问候", "十四个"}, 0, 0, 0});
    EXPECT_EQ(fx.ctx.settings.readString("Game01", "LessonName", ""), "十四个");
    ASSERT_TRUE(frame.timer("Timer1")->isActive());
    // The load refuses the short lesson, but the tiles of the old deal stay on the board.
    frame.Timer1Timer();
    EXPECT_EQ(fx.ctx.dialogs.messageTexts(), QStringList{"当前单词数量少于15个，请重新选择词库"});
    closeSlots();
    frame.LabText_Click(word);
    frame.LabText_Click(partner(word));
    EXPECT_EQ(round().pairsMatched(), 0);
    EXPECT_EQ(round().pickTile(), 0);
    // Neither click sounds, because the old tiles no longer answer.
    EXPECT_EQ(fx.slotMs(1), -1);
    EXPECT_FALSE(frame.timer("Timer4")->isActive());
}

// The click sound plays only while 声音提示 is on and the file exists; a missing one is skipped.
TEST_F(PairsGameTest, ClickSoundNeedsTheHintAndTheFile) {
    struct Case {
        bool hint;
        bool file;
        bool heard;
    };
    for (const Case& c :
         {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(QString("hint %1 file %2").arg(c.hint).arg(c.file).toStdString());
        // fx is shared across cases, so the file stays removed once gone; this is why the
        // missing-file case comes last.
        if (!c.file) fx.removeFile("click.wav");
        // The bool argument becomes 1 or 0 in the SoundTS key.
        TGameFrame1& frame = open("问候-情景会话", 60, QString("SoundTS=%1\n").arg(c.hint));
        EXPECT_EQ(frame.topBar()->soundHint->isChecked(), c.hint);
        closeSlots();
        // A meaning tile is clicked so that no word clip plays and slot 1 can hold only the click.
        frame.LabText_Click(round().meaningTiles()[0]);
        EXPECT_EQ(round().pickTile(), round().meaningTiles()[0]);
        EXPECT_EQ(fx.slotMs(1) >= 0, c.heard);
    }
}

TEST_F(PairsGameTest, IconHintHidesEveryIconAtOnceAndIsKept) {
    TGameFrame1& frame = open("问候-情景会话");
    EXPECT_TRUE(frame.tile(1)->icon()->isVisibleTo(&frame));
    frame.topBar()->iconHint->click();
    // The change is saved as ICOTS false.
    EXPECT_FALSE(fx.ctx.settings.readBool("Game01", "ICOTS", true));
    for (int n = 1; n <= 30; ++n) EXPECT_FALSE(frame.tile(n)->icon()->isVisibleTo(&frame)) << n;
    // A fresh load and deal still reads the saved ICOTS, so the icons stay hidden.
    frame.Timer1Timer();
    frame.Timer2Timer();
    EXPECT_FALSE(frame.tile(7)->icon()->isVisibleTo(&frame));
}

}  // namespace
