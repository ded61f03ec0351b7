/*
 * Tests the word learning frame's two drills. Word-by-word covers the countdown, confirming and
 * sub-modes. Spelling covers the exact and lenient verdicts, the locked wait, the verdict sound
 * and the daily review log. Further tests cover the end of a one-word lesson, saving and resuming
 * unfinished drills, and replaying saved clips after the book file is replaced. useLesson writes
 * Config.ini before the program reads it. enter() launches, opens the frame if none shows,
 * switches the drill, and runs the load that the switch armed. A ManualClock stands in for time so
 * the countdown can be stepped to the millisecond.
 */
#include "WordFixture.h"

#include "audio/Player.h"
#include "components/ClipRoutine.h"
#include "components/StudyIcons.h"
#include "components/WordSettingsStrip.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "frames/words/SpellingDrill.h"
#include "frames/words/SpellingPage.h"
#include "frames/words/TWordFrame01.h"
#include "frames/words/WordByWordDrill.h"
#include "frames/words/WordByWordPage.h"
#include "review/ReviewRecorder.h"
#include "shell/TAboutForm.h"
#include "shell/TMainForm.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StoreKeys.h"
#include "support/WavBytes.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace {

// The asking prompt is this text followed by the seconds left.
const QString kAsk = QStringLiteral(" 您是否记得这个单词？判断时间(秒)：");
const QString kStudy = QStringLiteral(" 请大声朗读三遍，并认真记忆！");

class WordDrillsTest : public ::testing::Test {
  protected:
    // The default lesson has 20 words in order, "uno" to "veinte", which the expected texts below
    // rely on.
    void SetUp() override { useLesson("现代西班牙语第一册第01课"); }
    void useLesson(const QString& lesson, const QString& extra = {}) {
        // The extra lines land inside [WordSteno], after LessonName.
        fx.folder.write("Config.ini", ("[WordSteno]\nRandomOrder=0\nLessonName=" + lesson + "\n" +
                                       extra + "\n[SystemSet]\nFirstRun=0\n")
                                          .toUtf8());
    }
    Settings& settings() { return fx.hub().settings(); }
    TWordFrame01& frame() { return fx.frame(); }
    WordByWordPage& zc() { return *frame().wordByWordPage(); }
    SpellingPage& px() { return *frame().spellingPage(); }

    // Opens the frame unless it shows and enters a drill, running the load the button armed.
    void enter(TWordFrame01::Mode mode) {
        // The frame is reopened only when none shows, so loops that call enter again reuse the
        // frame and just switch the drill.
        fx.launch();
        if (!fx.main().currentFrame()) fx.openWordFrame();
        frame().modeButtonClick(mode);
        // Runs the armed load at once instead of waiting for the timer.
        frame().Timer1Timer();
    }
    void type(const QString& text) {
        px().answer->setText(text);
        QTest::keyClick(px().answer, Qt::Key_Return);  // through the main window's key routing
    }
    // Which of word, phonetic and meaning a learner can see, as "wpm" with '-' for hidden.
    static QString shown(const WordDrillPage& page) {
        // Visibility is tested against the page itself, so the result holds even if the page's
        // window is not shown.
        QString s;
        s += page.word->isVisibleTo(&page) ? 'w' : '-';
        s += page.phonetic->isVisibleTo(&page) ? 'p' : '-';
        s += page.meaning->isVisibleTo(&page) ? 'm' : '-';
        return s;
    }
    QStringList queue() {
        QStringList words;
        // Records are numbered from 1, so the loop runs 1..recordCount.
        for (int r = 1; r <= frame().table().recordCount(); ++r)
            words << frame().table().valueAt(r, "DanCi").toString();
        return words;
    }

    // The countdown reads this clock; tests advance it by hand and then fire the timer once.
    ManualClock clock;
    WordFixture fx;
};

// The timer polls every 100 ms. The shown number is 15 minus the whole seconds elapsed: 999 ms
// still shows 15, 1000 shows 14 and 15000 shows 0. The timeout comes only at 16000, one second
// later.
TEST_F(WordDrillsTest, CountdownShowsFifteenAtOnceAndTimesOutOneSecondAfterZero) {
    enter(TWordFrame01::WordByWord);
    QTimer* countdown = frame().timer("ZC_JSTimer");
    ASSERT_TRUE(countdown);
    EXPECT_EQ(zc().prompt->text(), kAsk + "15");
    EXPECT_TRUE(countdown->isActive());
    EXPECT_EQ(countdown->interval(), 100);
    EXPECT_EQ(zc().buttonPages->currentIndex(), WordByWordPage::Asking);

    int last = 0;
    // Advances the clock by the step from the previous call, for example 999 to 1000 is 1 ms, then
    // fires the timer once.
    const auto tickAt = [&](int ms) {
        clock.advance(ms - last);
        last = ms;
        frame().wordByWord().ZC_JSTimerTimer();
    };
    tickAt(999);
    EXPECT_EQ(zc().prompt->text(), kAsk + "15");
    tickAt(1000);
    EXPECT_EQ(zc().prompt->text(), kAsk + "14");
    tickAt(15000);
    EXPECT_EQ(zc().prompt->text(), kAsk + "0");
    tickAt(15999);
    EXPECT_EQ(zc().prompt->text(), kAsk + "0");
    EXPECT_TRUE(countdown->isActive());
    // Nothing is spoken before the timeout.
    EXPECT_EQ(fx.hub().SoundPlay().status(3), Player::Idle);

    tickAt(16000);  // forgotten: studied, everything shown, the word spoken
    EXPECT_FALSE(countdown->isActive());
    EXPECT_EQ(zc().prompt->text(), kStudy);
    EXPECT_EQ(zc().buttonPages->currentIndex(), WordByWordPage::Studying);
    EXPECT_EQ(shown(zc()), "wpm");
    EXPECT_EQ(fx.hub().SoundPlay().status(3), Player::Playing);
}

TEST_F(WordDrillsTest, RememberedThenWrongIsStudiedAndGoesToTheBack) {
    enter(TWordFrame01::WordByWord);
    zc().remembered->click();
    EXPECT_EQ(zc().buttonPages->currentIndex(), WordByWordPage::Confirming);
    EXPECT_EQ(zc().prompt->text(), " 您确认正确记住了吗？");
    EXPECT_FALSE(frame().timer("ZC_JSTimer")->isActive());
    zc().wrong->click();
    EXPECT_EQ(zc().buttonPages->currentIndex(), WordByWordPage::Studying);
    EXPECT_EQ(zc().prompt->text(), kStudy);
    // A word judged wrong stays at the head until Next is pressed.
    EXPECT_EQ(queue().first(), "uno");  // still studied, not moved yet

    zc().next->click();
    // Next moves the wrong word to the back, so the queue keeps all 20 words.
    EXPECT_EQ(queue().first(), "dos");
    EXPECT_EQ(queue().last(), "uno");
    EXPECT_EQ(queue().size(), 20);
    EXPECT_EQ(zc().word->text(), "dos");
    EXPECT_EQ(zc().done->text(), "完成:0");
    EXPECT_EQ(zc().buttonPages->currentIndex(), WordByWordPage::Asking);
    EXPECT_EQ(zc().prompt->text(), kAsk + "15");
    EXPECT_TRUE(frame().timer("ZC_JSTimer")->isActive());
    // A 10 ms speak timer speaks the new word right after the move.
    EXPECT_TRUE(frame().timer("Speak_Timer")->isActive());
    EXPECT_EQ(frame().timer("Speak_Timer")->interval(), 10);
    // The moved word keeps its clips.
    EXPECT_FALSE(frame().table().valueAt(20, "Sound_Vq").toByteArray().isEmpty());

    // A confirmed word leaves the queue.
    zc().remembered->click();
    zc().right->click();
    // A confirmed word leaves the queue, but the total stays at 20.
    EXPECT_EQ(queue().size(), 19);
    EXPECT_FALSE(queue().contains("dos"));
    EXPECT_EQ(zc().word->text(), "tres");
    EXPECT_EQ(zc().done->text(), "完成:1");
    EXPECT_EQ(zc().count->text(), "总共:20");
    EXPECT_EQ(zc().buttonPages->currentIndex(), WordByWordPage::Asking);
}

TEST_F(WordDrillsTest, SubModeDecidesWhatShowsUntilTheLearnerAnswers) {
    struct Case {
        int subMode;
        QString whileAsking;
    };
    // Sub-mode 1 shows only the word, 2 the phonetic and meaning, and 3 nothing, while asking.
    for (const Case& c : {Case{1, "w--"}, Case{2, "-pm"}, Case{3, "---"}}) {
        SCOPED_TRACE(c.subMode);
        enter(TWordFrame01::WordByWord);
        // Sub-modes are 1-based but the buttons are 0-based; the choice is stored in the settings.
        zc().subModes[c.subMode - 1]->click();
        EXPECT_EQ(settings().readInteger("WordSteno", "ZC_Learn_Mode", 0), c.subMode);
        // Removing the head brings "dos" up, drawn under the new sub-mode.
        frame().table().removeCurrent();  // the next word shows per sub-mode
        EXPECT_EQ(shown(zc()), c.whileAsking);
        EXPECT_EQ(zc().word->text(), "dos");  // filled, only hidden
        zc().forgotten->click();
        EXPECT_EQ(shown(zc()), "wpm");

        frame().modeButtonClick(TWordFrame01::Spelling);
        frame().Timer1Timer();
        EXPECT_EQ(shown(px()), "w--");  // the spelling drill keeps its own choice
        px().subModes[c.subMode - 1]->click();
        EXPECT_EQ(settings().readInteger("WordSteno", "PX_Learn_Mode", 0), c.subMode);
        EXPECT_EQ(shown(px()), c.whileAsking);
        type("x");
        EXPECT_EQ(shown(px()), "wpm");  // the answer is revealed in every sub-mode
        // Resets the spelling choice so the next pass again starts from "w--".
        settings().writeInteger("WordSteno", "PX_Learn_Mode", 1);
    }
    // Listening only, stored: a new start shows nothing until the time runs out.
    fx.main().FirstPage_SpeedButtonClick();
    // Clears the unfinished flag so the next start loads fresh instead of asking to resume.
    settings().writeInteger("WordSteno", "FinishProgress", 0);
    enter(TWordFrame01::WordByWord);
    // The word-by-word choice of 3 from the last pass is read back from the settings.
    EXPECT_TRUE(zc().subModes[2]->isChecked());
    EXPECT_EQ(shown(zc()), "---");
    // The full 16 seconds time the word out, which reveals everything.
    clock.advance(16000);
    frame().wordByWord().ZC_JSTimerTimer();
    EXPECT_EQ(shown(zc()), "wpm");
}

TEST_F(WordDrillsTest, SpellingIsExactButIgnoresSpacesAround) {
    // Writes silent ok.wav and no.wav into the program folder before channel 2 is expected to play
    // a verdict.
    fx.folder.write("ok.wav", silentWav(100));
    fx.folder.write("no.wav", silentWav(100));
    struct Case {
        QString typed;
        int verdict;  // -1: ignored
    };
    // Spaces around the answer are trimmed. Case, accents, inner spaces and punctuation all count
    // as wrong. A blank answer is not judged at all.
    for (const Case& c : {Case{"uno", 1}, Case{"  uno \t", 1}, Case{"Uno", 0}, Case{"UNO", 0},
                          Case{"unó", 0}, Case{"u no", 0}, Case{"uno.", 0}, Case{"   ", -1}}) {
        SCOPED_TRACE(c.typed.toStdString());
        enter(TWordFrame01::Spelling);
        // Closes channel 2 so a Playing status afterwards comes from this verdict.
        fx.hub().SoundPlay().close(2);
        type(c.typed);
        QTimer* wait = frame().timer("PX_Timer");
        if (c.verdict < 0) {
            EXPECT_FALSE(wait->isActive());
            EXPECT_TRUE(px().picture->pixmap().isNull());
            EXPECT_EQ(fx.hub().SoundPlay().status(2), Player::Idle);
            continue;
        }
        EXPECT_EQ(frame().spelling().verdict(), c.verdict);
        EXPECT_TRUE(wait->isActive());
        // A right answer waits 1500 ms and a wrong one 3500 ms before the next word.
        EXPECT_EQ(wait->interval(), c.verdict == 1 ? 1500 : 3500);
        EXPECT_EQ(px().picture->pixmap().toImage(), StudyIcons::answer(c.verdict == 1).toImage());
        EXPECT_EQ(fx.hub().SoundPlay().status(2), Player::Playing);
    }
    // Sound_TS off silences the verdict.
    settings().writeBool("SystemSet", "Sound_TS", false);
    enter(TWordFrame01::Spelling);
    fx.hub().SoundPlay().close(2);
    type("uno");
    EXPECT_EQ(frame().spelling().verdict(), 1);
    EXPECT_EQ(fx.hub().SoundPlay().status(2), Player::Idle);
}

// Every typed verdict schedules the word for the daily review: the right one as "good", the
// wrong one as "again", each logged under the drill that judged it.
TEST_F(WordDrillsTest, SpellingVerdictsGoToTheDailyReview) {
    enter(TWordFrame01::Spelling);
    // The review sink is reached through the main form's frame context; the cast fails if it is
    // not a ReviewRecorder.
    auto* recorder = dynamic_cast<review::ReviewRecorder*>(fx.main().frameContext().review);
    ASSERT_TRUE(recorder);
    // Finds the word's card for the meaning-to-word direction and lists its log rows, oldest
    // first, as "Grade/Source". The list is empty when the word has no card.
    const auto logged = [&](const QString& word) {
        const auto key = recorder->keyFor("Word_Data", review::ItemKind::Word, word,
                                          review::Direction::FromMeaning);
        const auto card = key ? recorder->store().find(*key) : std::nullopt;
        QStringList rows;
        if (!card) return rows;
        QSqlQuery q(Databases::instance().database("User_Data"));
        q.prepare("select Grade, Source from ReviewLog where CardID=? order by rowid");
        q.addBindValue(card->id);
        EXPECT_TRUE(q.exec());
        while (q.next()) rows << q.value(0).toString() + "/" + q.value(1).toString();
        return rows;
    };
    type("uno");
    ASSERT_EQ(frame().spelling().verdict(), 1);
    // Ends the wait so "dos" is asked next.
    frame().spelling().PX_TimerTimer();
    type("tres");  // the word asked is dos
    ASSERT_EQ(frame().spelling().verdict(), 0);

    EXPECT_EQ(logged("uno"), QStringList{"3/2"});
    EXPECT_EQ(logged("dos"), QStringList{"1/2"});
    // "tres" was typed but never asked, so it gets no card.
    EXPECT_TRUE(logged("tres").isEmpty());
}

// After a wrong answer the learner sees his text against the word with the letters to fix; with
// "宽松判定" on, an accent or case slip counts as right but is still shown.
TEST_F(WordDrillsTest, SpellingShowsTheMarkedComparisonAndJudgesLenientlyWhenAsked) {
    struct Case {
        bool lenient;
        QString typed;
        int verdict;
        bool marked;
    };
    for (const Case& c :
         {Case{false, "uno", 1, false}, Case{false, "Unó", 0, true}, Case{false, "unos", 0, true},
          Case{true, "Unó", 1, true}, Case{true, "unos", 0, true}}) {
        SCOPED_TRACE((c.typed + (c.lenient ? " lenient" : "")).toStdString());
        fx.launch();
        // Written after launch and before the drill starts, so the answer box reads it on entry.
        settings().writeBool("SystemSet", "LenientJudge", c.lenient);
        enter(TWordFrame01::Spelling);
        EXPECT_EQ(px().answerBox->lenientBox->isChecked(), c.lenient);
        type(c.typed);
        EXPECT_EQ(frame().spelling().verdict(), c.verdict);
        // The comparison shows after any wrong answer and after a lenient pass on a mismatch, but
        // not after an exact match.
        EXPECT_EQ(px().answerBox->marks->isVisibleTo(px().answerBox), c.marked);
        EXPECT_EQ(px().answerBox->marks->text().contains("正确答案："), c.marked);
        frame().spelling().PX_TimerTimer();  // the next word: the comparison is gone
        EXPECT_FALSE(px().answerBox->marks->isVisibleTo(px().answerBox));
    }
}

// The verdict stands for its wait: the box is read-only, and Enter, with any answer, neither
// judges again nor restarts the wait.
TEST_F(WordDrillsTest, EnterDuringTheWaitTakesNoSecondVerdict) {
    struct Case {
        QString first, second;
        int wait;
        QStringList queueAfter;  // first and last word, and the size
        int done;
    };
    // A wrong first answer waits 3500 ms and sends "uno" to the back with none done. A right one
    // waits 1500 ms, drops "uno" and leaves 19.
    for (const Case& c : {Case{"dos", "uno", 3500, {"dos", "uno", "20"}, 0},
                          Case{"uno", "dos", 1500, {"dos", "veinte", "19"}, 1}}) {
        SCOPED_TRACE(c.first.toStdString());
        enter(TWordFrame01::Spelling);
        type(c.first);
        EXPECT_TRUE(px().answerBox->isLocked());
        // Typing into the locked box changes nothing.
        QTest::keyClicks(px().answer, "xyz");
        EXPECT_EQ(px().answer->text(), c.first);
        // A second Enter with another answer keeps the first verdict and its wait.
        type(c.second);
        EXPECT_EQ(frame().spelling().verdict(), c.first == "uno" ? 1 : 0);
        EXPECT_EQ(frame().timer("PX_Timer")->interval(), c.wait);
        frame().spelling().PX_TimerTimer();
        EXPECT_EQ((QStringList{queue().first(), queue().last(), QString::number(queue().size())}),
                  c.queueAfter);
        // The next word, with a clean, open answer box and no picture.
        EXPECT_EQ(px().word->text(), "dos");
        EXPECT_TRUE(px().answer->text().isEmpty());
        EXPECT_FALSE(px().answerBox->isLocked());
        EXPECT_TRUE(px().picture->pixmap().isNull());
        EXPECT_EQ(px().done->text(), QString("完成:%1").arg(c.done));
        EXPECT_TRUE(frame().timer("Speak_Timer")->isActive());
    }
}

TEST_F(WordDrillsTest, OneWordLessonEndsAtTheFirstAnswer) {
    // This lesson holds one word; both end messages begin with the lesson name.
    useLesson("一个词");
    const QString wordByWordEnd = QStringLiteral(
        "一个词\r\n在逐词记忆中已经学习完，点击“确定”进入拼写记忆功能学习，点击“取消”则重新开始逐"
        "词记忆学习。");
    const QString spellingEnd = QStringLiteral(
        "一个词\r\n在拼写记忆中已经学习完，点击“确定”选择新的课程进行学习，点击“取消”则重新开始逐"
        "词记忆学习。");

    // Word-by-word: Cancel starts it again, OK goes on to spelling.
    enter(TWordFrame01::WordByWord);
    EXPECT_EQ(zc().count->text(), "总共:1");
    // Queues the dialog answer before the click that ends the drill.
    fx.dialogs.answerMessage(Dialogs::Cancel);
    zc().remembered->click();
    zc().right->click();
    EXPECT_EQ(fx.dialogs.messageTexts().last(), wordByWordEnd);
    const Dialogs::Message& asked = fx.dialogs.asked().back().message;
    EXPECT_EQ(asked.caption, "提示");
    EXPECT_EQ(asked.buttons, Dialogs::Ok | Dialogs::Cancel);
    EXPECT_TRUE(asked.topmost);
    EXPECT_EQ(zc().done->text(), "完成:1");
    // The last word is kept, so a restart has something to ask.
    EXPECT_EQ(frame().table().recordCount(), 1);  // the last word stays
    EXPECT_TRUE(frame().timer("Timer1")->isActive());
    // Cancel arms Timer1, and running it restarts the same drill from zero.
    frame().Timer1Timer();
    EXPECT_EQ(frame().mode(), TWordFrame01::WordByWord);
    EXPECT_EQ(zc().done->text(), "完成:0");
    EXPECT_EQ(zc().buttonPages->currentIndex(), WordByWordPage::Asking);

    fx.dialogs.answerMessage(Dialogs::Ok);
    zc().remembered->click();
    zc().right->click();
    // OK switches the mode at once; the spelling load still needs Timer1.
    EXPECT_EQ(frame().mode(), TWordFrame01::Spelling);
    frame().Timer1Timer();
    EXPECT_EQ(frame().strip()->positionLabel->text(), "拼写记忆");
    EXPECT_EQ(px().count->text(), "总共:1");

    // Spelling: any answer ends it; Cancel starts it again, OK points at the lesson.
    fx.dialogs.answerMessage(Dialogs::Cancel);
    type("adiós");
    EXPECT_EQ(fx.dialogs.messageTexts().last(), spellingEnd);
    EXPECT_FALSE(frame().timer("PX_Timer")->isActive());
    EXPECT_EQ(px().done->text(), "完成:1");
    EXPECT_TRUE(frame().timer("Timer1")->isActive());
    frame().Timer1Timer();
    EXPECT_EQ(frame().mode(), TWordFrame01::Spelling);
    EXPECT_EQ(px().done->text(), "完成:0");
    EXPECT_TRUE(px().picture->pixmap().isNull());

    fx.dialogs.answerMessage(Dialogs::Ok);
    type("hola");
    EXPECT_EQ(fx.dialogs.messageTexts().last(), spellingEnd);
    // OK in spelling arms a 500 ms hint timer instead of a reload.
    EXPECT_FALSE(frame().timer("Timer1")->isActive());
    EXPECT_TRUE(frame().timer("Timer_Hint")->isActive());
    EXPECT_EQ(frame().timer("Timer_Hint")->interval(), 500);
    // After OK the page keeps its end state: Enter asks nothing again.
    const size_t questions = fx.dialogs.asked().size();
    EXPECT_TRUE(px().answerBox->isLocked());
    QTest::keyClick(px().answer, Qt::Key_Return);
    EXPECT_EQ(fx.dialogs.asked().size(), questions);
}

TEST_F(WordDrillsTest, LeavingWithWordsLeftAsksToContinueOnTheNextStart) {
    struct Case {
        TWordFrame01::Mode mode;
        int removed;
        bool asked;
        int total;  // after the next start (answering Yes when asked)
        QString first;
    };
    // From 20 words, removing 3 leaves 17 starting at "cuatro", and 15 leaves 5 starting at
    // "dieciséis". Removing 16 leaves 4, which is not asked about, so the next start loads all 20
    // again. In spelling, 19 removed still asks, leaving "veinte".
    const Case cases[] = {
        {TWordFrame01::WordByWord, 3, true, 17, "cuatro"},
        {TWordFrame01::WordByWord, 15, true, 5, "dieciséis"},
        {TWordFrame01::WordByWord, 16, false, 20, "uno"},  // 4 left: not worth asking
        {TWordFrame01::Spelling, 19, true, 1, "veinte"},
    };
    fx.launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        // Clears the flag left by the previous case, so this start loads fresh.
        settings().writeInteger("WordSteno", "FinishProgress", 0);
        enter(c.mode);
        for (int i = 0; i < c.removed; ++i) frame().table().removeCurrent();
        fx.main().FirstPage_SpeedButtonClick();  // closing saves the queue
        // For example, 3 removed leaves 17 saved records.
        const int left = 20 - c.removed;
        EXPECT_EQ(settings().readInteger("WordSteno", "FinishProgress", -1), 1);
        EXPECT_EQ(settings().readInteger("WordSteno", "UnfinishedWZ", -1), int(c.mode));
        EXPECT_EQ(settings().readInteger("WordSteno", "ResidualRecordCount", -1), left);

        fx.dialogs.clear();
        // Yes is queued only when the question is expected, so an unexpected question finds no
        // scripted answer.
        if (c.asked) fx.dialogs.answerMessage(Dialogs::Yes);
        fx.openWordFrame();  // reopens the saved drill and runs its load
        EXPECT_EQ(frame().mode(), c.mode);
        const QString question = QString("上次有 %1 个单词未学完，是否要继续学完吗？").arg(left);
        EXPECT_EQ(fx.dialogs.messageTexts(), c.asked ? QStringList{question} : QStringList{});
        const WordDrillPage& page = c.mode == TWordFrame01::WordByWord
                                        ? static_cast<WordDrillPage&>(zc())
                                        : static_cast<WordDrillPage&>(px());
        EXPECT_EQ(page.done->text(), "完成:0");
        EXPECT_EQ(page.count->text(), QString("总共:%1").arg(c.total));
        EXPECT_EQ(page.word->text(), c.first);
        // Resuming clears the unfinished flag.
        EXPECT_EQ(settings().readInteger("WordSteno", "FinishProgress", -1), 0);
        fx.main().FirstPage_SpeedButtonClick();
    }
}

// The book is replaced between two runs of the program (a course update): the saved drill plays
// the clips it was saved with, and a fresh load finds the words gone and plays nothing.
TEST_F(WordDrillsTest, ResumedDrillPlaysItsSavedClipsAfterTheBookIsReplaced) {
    enter(TWordFrame01::WordByWord);
    for (int i = 0; i < 3; ++i) frame().table().removeCurrent();
    fx.main().FirstPage_SpeedButtonClick();  // closing saves the queue with its clips
    // The book is released before its file is removed and recreated with an empty word-book
    // schema.
    Databases::instance().release("Word_Data");
    ASSERT_TRUE(QFile::remove(fx.folder.root() + "Data/xd.dat"));
    Databases::instance().bind("Replace", "Data\\xd.dat", Databases::Access::Create);
    {
        QSqlDatabase db = Databases::instance().database("Replace");
        ASSERT_TRUE(Schema::create(db, Schema::Kind::WordBook));
    }
    Databases::instance().release("Replace");

    fx.dialogs.answerMessage(Dialogs::Yes);
    fx.openWordFrame();
    // All 17 saved words come back even though the new book is empty.
    ASSERT_EQ(frame().table().recordCount(), 17);
    Player& player = fx.hub().SoundPlay();
    QFile clip(ClipRoutine::filePath());
    // The two voices' saved clips differ in length, so the written file shows which one was
    // played.
    for (const auto& [voice, wav] : {std::pair{0, silentWav(200)}, std::pair{1, silentWav(100)}}) {
        SCOPED_TRACE(voice);
        player.close(3);
        frame().table().last();
        frame().speak(voice);
        EXPECT_EQ(player.status(3), Player::Playing);
        // Waits until the clip file is written before reading it back.
        fx.hub().clips().waitWritten();
        ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
        EXPECT_EQ(clip.readAll(), wav);
        clip.close();
    }

    // A word whose row is gone from the book has no clip: nothing plays, the drill goes on.
    fx.main().FirstPage_SpeedButtonClick();
    // Clears the flag so the next start loads from the book instead of resuming.
    settings().writeInteger("WordSteno", "FinishProgress", 0);
    Databases::instance().bind("Replace", "Data\\xd.dat", Databases::Access::ReadWrite);
    {
        QSqlQuery q(Databases::instance().database("Replace"));
        // The word is stored enciphered, as the book keeps it, under the default lesson.
        ASSERT_TRUE(q.exec("insert into TB_Word (DanCi, Lesson) values ('" +
                           StoreKeys::encipher(StoreKeys::Field::DanCi, "solo") +
                           "', '现代西班牙语第一册第01课')"));
    }
    enter(TWordFrame01::WordByWord);
    ASSERT_EQ(frame().table().recordCount(), 1);
    {
        QSqlQuery q(Databases::instance().database("Replace"));
        // Deletes the row after the load, so the word has no row in the book when it is spoken.
        ASSERT_TRUE(q.exec("delete from TB_Word"));
    }
    Databases::instance().release("Replace");
    player.close(3);
    frame().speak(0);
    EXPECT_EQ(player.status(3), Player::Idle);
    EXPECT_EQ(zc().word->text(), "solo");
}

}  // namespace
