/*
 * Tests the word review frame and its three modes: recall, listen-choose and dictation. It also
 * covers opening the frame from the first page, picking a lesson, saving and resuming a queue,
 * end-of-lesson messages and answer sounds. Each test writes Config.ini for a lesson and opens the
 * frame through the fixture. Helpers then fire the load, question, pause and reveal timers by
 * calling their handlers. Most checks read record numbers and texts from the working table, so
 * they stay right whatever options a question draws.
 */
#include "WordFixture.h"

#include "audio/Player.h"
#include "components/ModeButtons.h"
#include "components/ShellState.h"
#include "components/StudyIcons.h"
#include "components/WordLesson.h"
#include "components/WordSettingsStrip.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "frames/words/ChooseDrill.h"
#include "frames/words/DictationDrill.h"
#include "frames/words/RecallDrill.h"
#include "frames/words/ReviewChoosePage.h"
#include "frames/words/ReviewDictationPage.h"
#include "frames/words/ReviewRecallPage.h"
#include "frames/words/TWordFrame02.h"
#include "shell/FirstPage.h"
#include "shell/TAboutForm.h"
#include "shell/TBarFrame.h"
#include "shell/TMainForm.h"
#include "store/WorkingTable.h"
#include "support/WavBytes.h"
#include "widgets/BalloonHint.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSet>
#include <QTest>

namespace {

const QString kLesson = QStringLiteral("现代西班牙语第一册第01课");

// QPixmap has no equality operator, so the label's pixmap and the answer icon are compared as
// QImage. The label must also be visible within its parent.
bool shows(QLabel* label, bool right) {
    return label->isVisibleTo(label->parentWidget()) &&
           label->pixmap().toImage() == StudyIcons::answer(right).toImage();
}

class WordFrame02Test : public ::testing::Test {
  protected:
    void SetUp() override { useLesson(kLesson); }
    void useLesson(const QString& lesson) {
        fx.folder.write("Config.ini", ("[WordReview]\nRandomOrder=0\nLessonName=" + lesson +
                                       "\n[SystemSet]\nFirstRun=0\n")
                                          .toUtf8());
    }
    Settings& settings() { return fx.hub().settings(); }
    TWordFrame02& frame() { return fx.reviewFrame(); }
    WorkingTable& table() { return frame().table(); }
    ReviewRecallPage& recall() { return *frame().recallPage(); }
    ReviewChoosePage& choose() { return *frame().choosePage(); }
    ReviewDictationPage& dictation() { return *frame().dictationPage(); }
    RecallDrill& recallDrill() { return frame().recall(); }
    ChooseDrill& chooseDrill() { return frame().choose(); }
    DictationDrill& dictationDrill() { return frame().dictation(); }

    // A mode click arms the load, and calling Timer1Timer runs it at once.
    void enterMode(int mode) {
        frame().modeButtonClick(mode);
        frame().Timer1Timer();
    }
    // Opens listen-choose and shows its first question.
    void openChoose() {
        fx.openReviewFrame();
        enterMode(TWordFrame02::Choose);
        // Entering listen-choose arms Timer_ABCD, whose handler shows the first question.
        ASSERT_TRUE(frame().timer("Timer_ABCD")->isActive());
        chooseDrill().Timer_ABCDTimer();
    }
    // The open question: the record asked and the place of its right option.
    int asked() { return chooseDrill().drill().question()->asked; }
    int rightOption() { return chooseDrill().drill().question()->right; }
    // Answers the open question right and shows the next one after the pause.
    void answerRightAndGoOn() {
        chooseDrill().optionClick(rightOption());
        chooseDrill().Timer2Timer();
        chooseDrill().Timer_ABCDTimer();
    }
    // Uses the same formatting as the drill, so option and prompt texts can be compared directly.
    QString meaningOf(int recNo) {
        return WordLesson::meaningText(table().valueAt(recNo, "CiXing"),
                                       table().valueAt(recNo, "CiYi"), false);
    }
    void typeAnswer(const QString& text) {
        dictation().answer->setText(text);
        // Return submits the answer, just as the learner would.
        QTest::keyClick(dictation().answer, Qt::Key_Return);
    }

    WordFixture fx;
};

TEST_F(WordFrame02Test, NavigationAndFirstPageOpenTheReviewFrame) {
    fx.launch();
    fx.main().firstPage()->button(3)->click();  // "单词复习"
    // The first-page button arms a deferred open, and this handler carries it out.
    fx.main().ButtonClickTimerTimer();
    ASSERT_NE(fx.main().currentFrame(), nullptr);
    EXPECT_EQ(fx.main().currentFrame()->objectName(), "WordFrame02");
    EXPECT_EQ(fx.hub().state().currentModule(), Shell::WordFrame02);
    EXPECT_TRUE(fx.main().openGroupFrame()->button(1)->isEnabled());
    EXPECT_TRUE(fx.main().openGroupFrame()->button(1)->isChecked());
    EXPECT_EQ(frame().strip()->positionLabel->text(), "回想记忆");
    EXPECT_EQ(frame().strip()->lessonLabel->text(), kLesson);
}

TEST_F(WordFrame02Test, PickedLessonAndOrderBoxStartANewLoad) {
    fx.openReviewFrame();
    // The picked lesson is a book, unit and lesson path. Picking it stores LessonName and arms a
    // new load rather than loading at once.
    frame().setLesson(MenuKind::Word, {{"现代西班牙语", "现代西班牙语第一册", "一个词"}, 0, 0, 1});
    EXPECT_EQ(frame().strip()->lessonLabel->text(), "一个词");
    EXPECT_EQ(settings().readString("WordReview", "LessonName", ""), "一个词");
    ASSERT_TRUE(frame().timer("Timer1")->isActive());
    frame().Timer1Timer();
    EXPECT_EQ(recall().count->text(), "总共:1");

    // Toggling the order is stored and also arms a new load.
    frame().strip()->randomOrder->click();
    EXPECT_TRUE(settings().readBool("WordReview", "RandomOrder", false));
    EXPECT_TRUE(frame().timer("Timer1")->isActive());
}

TEST_F(WordFrame02Test, RecallCountsEachRevealOnceAndJudgesAfterWordAndMeaning) {
    fx.openReviewFrame();
    EXPECT_EQ(recall().count->text(), "总共:20");
    EXPECT_EQ(recall().done->text(), "完成:0");
    EXPECT_EQ(recall().word->text(), "");
    // The word is spoken after a delay and nothing is shown until the learner reveals it.
    EXPECT_TRUE(frame().timer("Speak_Timer")->isActive());
    frame().Speak_TimerTimer();
    EXPECT_EQ(fx.hub().SoundPlay().status(3), Player::Playing);

    QTest::mouseClick(recall().word, Qt::LeftButton);
    QTest::mouseClick(recall().word, Qt::LeftButton);
    QTest::mouseClick(recall().phonetic, Qt::LeftButton);  // not counted
    EXPECT_EQ(recall().word->text(), "uno");
    EXPECT_EQ(recall().phonetic->text(), "[uno]");
    // Two clicks on the word count as one reveal, and the phonetic click adds none.
    EXPECT_EQ(recallDrill().revealCount(), 1);
    // The button stack shows page 0 until both word and meaning are shown, page 1 to judge, and
    // page 2 to study after a wrong answer.
    EXPECT_EQ(recall().buttons->currentIndex(), 0);
    QTest::mouseClick(recall().meaning, Qt::LeftButton);
    EXPECT_EQ(recall().meaning->text(), "[num.] 数字1");
    EXPECT_EQ(recall().buttons->currentIndex(), 1);
    EXPECT_EQ(recall().prompt->text(), " 听到的与所想的是否正确吗？");

    // Wrong: studied, then to the back of the queue.
    recall().wrong->click();
    EXPECT_EQ(recall().buttons->currentIndex(), 2);
    EXPECT_EQ(recall().prompt->text(), "  请大声朗读三遍，并认真记忆！");
    recall().next->click();
    EXPECT_EQ(table().text("DanCi"), "dos");
    // The wrong word moves to the back, so with 20 records it is now record 20 and dos is current.
    EXPECT_EQ(table().valueAt(20, "DanCi").toString(), "uno");
    EXPECT_EQ(recall().word->text(), "");
    EXPECT_EQ(recall().buttons->currentIndex(), 0);
    EXPECT_EQ(recall().done->text(), "完成:0");

    // Meaning first, then the word; right removes it.
    QTest::mouseClick(recall().meaning, Qt::LeftButton);
    QTest::mouseClick(recall().meaning, Qt::LeftButton);
    EXPECT_EQ(recall().buttons->currentIndex(), 0);
    QTest::mouseClick(recall().word, Qt::LeftButton);
    EXPECT_EQ(recall().buttons->currentIndex(), 1);
    recall().right->click();
    // A right answer removes the record. uno already sits at the back, so removing dos leaves 19
    // records with tres current.
    EXPECT_EQ(table().recordCount(), 19);
    EXPECT_EQ(table().text("DanCi"), "tres");
    EXPECT_EQ(recall().done->text(), "完成:1");
    EXPECT_EQ(recall().meaning->text(), "");
    EXPECT_EQ(recall().prompt->text(), " 提示:听发音回想单词，点击单词位置查看。");
    EXPECT_TRUE(frame().timer("Speak_Timer")->isActive());
}

TEST_F(WordFrame02Test, RecallEndsWithAMessageAndOkGoesOnToAListenChooseThatNeedsFourWords) {
    useLesson("一个词");
    fx.openReviewFrame();
    QTest::mouseClick(recall().word, Qt::LeftButton);
    QTest::mouseClick(recall().meaning, Qt::LeftButton);
    // With no answer queued, the scripted box answers OK, and OK moves the frame on to
    // listen-choose.
    recall().right->click();  // the unscripted box answers OK
    EXPECT_EQ(fx.dialogs.messageTexts().last(),
              "一个词\r\n在回想记忆中已经学习完，点击“确定”进入听选记忆功能学习，"
              "点击“取消”则重新开始回想记忆学习。");
    EXPECT_TRUE(fx.dialogs.asked().back().message.topmost);
    EXPECT_EQ(frame().mode(), TWordFrame02::Choose);
    EXPECT_EQ(frame().strip()->positionLabel->text(), "听选记忆");

    // One word cannot give three wrong options: a notice, no question, no loop.
    frame().Timer1Timer();
    chooseDrill().Timer_ABCDTimer();
    EXPECT_TRUE(choose().prompt->text().contains("至少需要 4 个单词"));
    EXPECT_TRUE(choose().prompt->isVisibleTo(&choose()));
    EXPECT_EQ(choose().optionTexts[0]->text(), "");
    chooseDrill().optionClick(0);
    EXPECT_EQ(choose().wrongCount->text(), "0");
    EXPECT_EQ(choose().rightCount->text(), "0");
    for (const char* name : {"Timer_ABCD", "Timer2", "Timer3", "Timer4"})
        EXPECT_FALSE(frame().timer(name)->isActive()) << name;
    // The notice stays visible even when the prompt switch is off.
    choose().showPrompt->setChecked(false);
    EXPECT_TRUE(choose().prompt->isVisibleTo(&choose()));
}

TEST_F(WordFrame02Test, WrongChoiceShowsNoThenOkAndTheWordComesBackAfterAllOthers) {
    openChoose();
    const int first = asked();
    EXPECT_EQ(choose().promptCaption->text(), "单词:");
    EXPECT_EQ(choose().prompt->text(), table().valueAt(first, "DanCi").toString());
    EXPECT_EQ(choose().optionTexts[rightOption()]->text(), meaningOf(first));
    EXPECT_EQ(table().recNo(), first);
    EXPECT_TRUE(frame().timer("Speak_Timer")->isActive());

    const int right = rightOption();
    // (right + 1) % 4 always differs from right; for example, right 3 gives 0.
    const int wrong = (right + 1) % 4;
    choose().optionButtons[wrong]->click();
    EXPECT_TRUE(shows(choose().pictures[wrong], false));
    EXPECT_FALSE(choose().pictures[right]->isVisibleTo(&choose()));
    EXPECT_EQ(choose().wrongCount->text(), "1");
    EXPECT_EQ(choose().done->text(), "完成:0");
    // The pause after a wrong answer is 2500 ms, against 1500 ms after a right one. Timer3 reveals
    // the right option after 500 ms.
    EXPECT_EQ(frame().timer("Timer2")->interval(), 2500);
    ASSERT_TRUE(frame().timer("Timer3")->isActive());
    EXPECT_EQ(frame().timer("Timer3")->interval(), 500);
    chooseDrill().Timer3Timer();
    EXPECT_TRUE(shows(choose().pictures[right], true));
    EXPECT_TRUE(shows(choose().pictures[wrong], false));
    // Once answered, the question takes no second click, so the right count stays 0.
    choose().optionButtons[right]->click();  // the question is closed
    EXPECT_EQ(choose().rightCount->text(), "0");

    chooseDrill().Timer2Timer();
    EXPECT_EQ(choose().prompt->text(), "");
    EXPECT_FALSE(choose().pictures[wrong]->isVisibleTo(&choose()));
    chooseDrill().Timer_ABCDTimer();
    // The wrongly answered word went to the back of the queue, so all 19 others come first.
    for (int i = 0; i < 19; ++i) {
        EXPECT_NE(asked(), first);
        answerRightAndGoOn();
    }
    EXPECT_EQ(frame().timer("Timer2")->interval(), 1500);
    EXPECT_EQ(asked(), first);
    EXPECT_EQ(choose().done->text(), "完成:19");

    // The last answer makes 20 done and 20 right: 19 in the loop plus this one. The single wrong
    // answer stays counted.
    chooseDrill().optionClick(rightOption());
    EXPECT_EQ(choose().done->text(), "完成:20");
    EXPECT_EQ(choose().rightCount->text(), "20");
    EXPECT_EQ(choose().wrongCount->text(), "1");
    EXPECT_FALSE(frame().timer("Timer2")->isActive());
    ASSERT_TRUE(frame().timer("Timer4")->isActive());
    // Timer4 ends the pass with the message and arms Timer1 for a fresh pass over the whole
    // lesson.
    chooseDrill().Timer4Timer();
    EXPECT_EQ(fx.dialogs.messageTexts().last(),
              "「" + kLesson + "」 在听选练习中已学习完，可以继续选择新的内容进行听选练习。");
    EXPECT_TRUE(frame().timer("Timer1")->isActive());  // a new pass
    frame().Timer1Timer();
    EXPECT_EQ(choose().rightCount->text(), "0");
    EXPECT_EQ(choose().count->text(), "总共:20");
}

TEST_F(WordFrame02Test, VariantChangeReloadsWithCountersAtZeroAndWordsAsOptions) {
    openChoose();
    chooseDrill().optionClick((rightOption() + 1) % 4);
    chooseDrill().Timer2Timer();
    chooseDrill().Timer_ABCDTimer();
    chooseDrill().optionClick(rightOption());
    EXPECT_EQ(choose().wrongCount->text(), "1");
    EXPECT_EQ(choose().rightCount->text(), "1");

    // Switching the variant ends the open pass. The counters reset, done shows no number until the
    // reload, and the prompt becomes the meaning.
    choose().wordVariant->click();
    EXPECT_EQ(choose().rightCount->text(), "0");
    EXPECT_EQ(choose().wrongCount->text(), "0");
    EXPECT_EQ(choose().done->text(), "完成:");
    EXPECT_EQ(choose().promptCaption->text(), "词意:");
    EXPECT_FALSE(frame().timer("Timer2")->isActive());  // the old pass is over
    ASSERT_TRUE(frame().timer("Timer1")->isActive());
    frame().Timer1Timer();
    EXPECT_EQ(choose().done->text(), "完成:0");
    EXPECT_EQ(choose().count->text(), "总共:20");
    chooseDrill().Timer_ABCDTimer();
    EXPECT_EQ(choose().prompt->text(), meaningOf(asked()));
    // Meanings are shown in 宋体 and the Spanish options in Tahoma.
    EXPECT_EQ(choose().prompt->font().family(), "宋体");
    const QStringList words = WordFixture::words();
    for (QLabel* option : choose().optionTexts) {
        EXPECT_TRUE(words.contains(option->text())) << option->text().toStdString();
        EXPECT_EQ(option->font().family(), "Tahoma");
    }
    EXPECT_EQ(choose().optionTexts[rightOption()]->text(),
              table().valueAt(asked(), "DanCi").toString());
}

TEST_F(WordFrame02Test, HidingThePromptActsAtOnceAndForTheNextQuestions) {
    openChoose();
    EXPECT_TRUE(choose().prompt->isVisibleTo(&choose()));
    // Hiding acts on the open question and on later ones. The text is still filled in, and the
    // word is still spoken.
    choose().showPrompt->click();
    EXPECT_FALSE(choose().prompt->isVisibleTo(&choose()));
    answerRightAndGoOn();
    EXPECT_FALSE(choose().prompt->isVisibleTo(&choose()));
    EXPECT_FALSE(choose().prompt->text().isEmpty());
    EXPECT_TRUE(frame().timer("Speak_Timer")->isActive());  // the word is still spoken
}

TEST_F(WordFrame02Test, ListenChooseResumesWithTheSevenWordsLeft) {
    openChoose();
    // 13 right answers out of 20 leave 7 in the queue.
    for (int i = 0; i < 13; ++i) answerRightAndGoOn();
    const QList<int> left = chooseDrill().drill().queue();
    ASSERT_EQ(left.size(), 7);
    QSet<QString> leftMeanings;
    for (int r : left) leftMeanings.insert(meaningOf(r));
    // Closing stores the mode (2 for listen-choose), FinishProgress 1 and the number left. The
    // remaining record numbers go to WZStrList.dat, one per line, each ending in CRLF.
    fx.main().FirstPage_SpeedButtonClick();  // closing saves the queue

    EXPECT_EQ(settings().readInteger("WordReview", "UnfinishedWZ", -1), 2);
    EXPECT_EQ(settings().readInteger("WordReview", "FinishProgress", -1), 1);
    EXPECT_EQ(settings().readInteger("WordReview", "ResidualRecordCount", -1), 7);
    QFile file(ProgramFolder::path("data\\WZStrList.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray expected;
    for (int r : left) expected += QByteArray::number(r) + "\r\n";
    EXPECT_EQ(file.readAll(), expected);

    fx.dialogs.answerMessage(Dialogs::Yes);
    fx.openReviewFrame();
    EXPECT_EQ(fx.dialogs.messageTexts().last(), "上次有 7 个单词未学完，是否要继续学完吗？");
    EXPECT_EQ(frame().mode(), TWordFrame02::Choose);
    EXPECT_EQ(choose().count->text(), "总共:7");
    EXPECT_EQ(choose().done->text(), "完成:0");
    EXPECT_EQ(settings().readInteger("WordReview", "FinishProgress", -1), 0);
    // The resumed pass asks the saved records in saved order, and its options come only from their
    // meanings.
    chooseDrill().Timer_ABCDTimer();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(asked(), left[i]);
        for (QLabel* option : choose().optionTexts)
            EXPECT_TRUE(leftMeanings.contains(option->text())) << option->text().toStdString();
        answerRightAndGoOn();
    }
}

TEST_F(WordFrame02Test, RecallAndDictationResumeTheirQueues) {
    // Each case enters a mode and answers the first word right three times, removing uno, dos and
    // tres. That leaves cuatro current and 17 records.
    const struct {
        int mode;
        std::function<void()> know;  // answers the first word right
    } cases[] = {
        {TWordFrame02::Recall,
         [this] {
             QTest::mouseClick(recall().word, Qt::LeftButton);
             QTest::mouseClick(recall().meaning, Qt::LeftButton);
             recall().right->click();
         }},
        {TWordFrame02::Dictation,
         [this] {
             typeAnswer(table().text("DanCi"));
             // Calls the dictation wait handler directly to move on after the verdict.
             dictationDrill().TXie_TimerTimer();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        fx.openReviewFrame();
        enterMode(c.mode);
        for (int i = 0; i < 3; ++i) c.know();
        EXPECT_EQ(table().text("DanCi"), "cuatro");
        fx.main().FirstPage_SpeedButtonClick();
        EXPECT_EQ(settings().readInteger("WordReview", "ResidualRecordCount", -1), 17);

        fx.dialogs.answerMessage(Dialogs::Yes);
        fx.openReviewFrame();
        EXPECT_EQ(fx.dialogs.messageTexts().last(), "上次有 17 个单词未学完，是否要继续学完吗？");
        EXPECT_EQ(frame().mode(), c.mode);
        EXPECT_EQ(table().text("DanCi"), "cuatro");
        QLabel* done = c.mode == TWordFrame02::Recall ? recall().done : dictation().done;
        QLabel* count = c.mode == TWordFrame02::Recall ? recall().count : dictation().count;
        // The resumed queue starts with done back at 0 and the total equal to what was left.
        EXPECT_EQ(done->text(), "完成:0");
        EXPECT_EQ(count->text(), "总共:17");
        fx.main().FirstPage_SpeedButtonClick();
        // Resets the stored progress after the second close so the next case does not find a
        // resume pending.
        settings().writeInteger("WordReview", "FinishProgress", 0);
    }
}

TEST_F(WordFrame02Test, DictationEmptyAnswerIsWrongAndTheWordGoesBack) {
    fx.openReviewFrame();
    enterMode(TWordFrame02::Dictation);
    EXPECT_EQ(dictation().count->text(), "总共:20");
    // The default sub-mode hides the word and shows phonetic and meaning.
    EXPECT_FALSE(dictation().word->isVisibleTo(&dictation()));
    EXPECT_TRUE(dictation().phonetic->isVisibleTo(&dictation()));
    EXPECT_EQ(dictation().meaning->text(), "[num.] 数字1");

    typeAnswer("");
    // An empty answer is judged wrong (0). The word is shown and the wait is 3500 ms. After it,
    // the word moves to the back as in recall.
    EXPECT_EQ(dictationDrill().verdict(), 0);
    EXPECT_EQ(dictation().picture->pixmap().toImage(), StudyIcons::answer(false).toImage());
    EXPECT_TRUE(dictation().word->isVisibleTo(&dictation()));
    EXPECT_EQ(dictation().word->text(), "uno");
    ASSERT_TRUE(dictationDrill().timer()->isActive());
    EXPECT_EQ(dictationDrill().timer()->interval(), 3500);
    dictationDrill().TXie_TimerTimer();
    EXPECT_EQ(table().text("DanCi"), "dos");
    EXPECT_EQ(table().valueAt(20, "DanCi").toString(), "uno");
    EXPECT_TRUE(dictation().picture->pixmap().isNull());
    EXPECT_FALSE(dictation().word->isVisibleTo(&dictation()));

    // Letter case counts, so "Dos" is wrong.
    typeAnswer("Dos");  // letter case counts
    EXPECT_EQ(dictationDrill().verdict(), 0);
    // Enter during the wait, even with the right answer, takes no second verdict.
    EXPECT_TRUE(dictation().answerBox->isLocked());
    typeAnswer("  dos ");
    EXPECT_EQ(dictationDrill().verdict(), 0);
    EXPECT_EQ(dictationDrill().timer()->interval(), 3500);
    dictationDrill().TXie_TimerTimer();
    EXPECT_EQ(table().text("DanCi"), "tres");
    // Surrounding spaces are ignored, so "  tres " is right (1). The wait is then 1500 ms, and the
    // word leaves the queue.
    typeAnswer("  tres ");
    EXPECT_EQ(dictationDrill().verdict(), 1);
    EXPECT_EQ(dictationDrill().timer()->interval(), 1500);
    dictationDrill().TXie_TimerTimer();
    EXPECT_EQ(table().text("DanCi"), "cuatro");
    EXPECT_EQ(dictation().done->text(), "完成:1");
    EXPECT_EQ(dictation().answer->text(), "");
}

TEST_F(WordFrame02Test, DictationSubModesDecideWhatShows) {
    fx.openReviewFrame();
    enterMode(TWordFrame02::Dictation);
    // The first sub-mode starts checked and disabled, being the current one.
    EXPECT_FALSE(dictation().subModes[0]->isEnabled());
    EXPECT_TRUE(dictation().subModes[0]->isChecked());
    const struct {
        int radio;
        bool phonetic, meaning;
    } cases[] = {{2, false, true}, {3, false, false}};
    for (const auto& c : cases) {
        dictation().subModes[c.radio - 1]->click();
        // The radio number is stored as is: radio 2 stores 2. Radio 2 shows only the meaning,
        // radio 3 neither hint.
        EXPECT_EQ(settings().readInteger("WordReview", "TXie_Learn_Mode", -1), c.radio);
        EXPECT_FALSE(dictation().word->isVisibleTo(&dictation()));
        EXPECT_EQ(dictation().phonetic->isVisibleTo(&dictation()), c.phonetic) << c.radio;
        EXPECT_EQ(dictation().meaning->isVisibleTo(&dictation()), c.meaning) << c.radio;
    }
    // The stored sub-mode comes back with the mode.
    enterMode(TWordFrame02::Recall);
    enterMode(TWordFrame02::Dictation);
    EXPECT_TRUE(dictation().subModes[2]->isChecked());
    EXPECT_FALSE(dictation().meaning->isVisibleTo(&dictation()));
}

// For the last word, OK arms Timer_Hint at 500 ms and Cancel reloads through Timer1 at 200 ms. The
// record stays in the table in both cases.
TEST_F(WordFrame02Test, DictationLastWordMessageOkPointsAtTheLessonCancelStartsAgain) {
    useLesson("一个词");
    const struct {
        int button;
        const char* armed;
        int interval;
    } cases[] = {{Dialogs::Ok, "Timer_Hint", 500}, {Dialogs::Cancel, "Timer1", 200}};
    for (const auto& c : cases) {
        fx.openReviewFrame();
        enterMode(TWordFrame02::Dictation);
        // The answer is queued before the typing that triggers the message.
        fx.dialogs.answerMessage(c.button);
        typeAnswer("hola");
        EXPECT_EQ(fx.dialogs.messageTexts().last(),
                  "一个词\r\n在听写记忆中已经学习完，点击“确定”选择新的课程进行学习，"
                  "点击“取消”则重新开始逐词记忆学习。");
        EXPECT_EQ(dictation().done->text(), "完成:1");
        EXPECT_FALSE(dictationDrill().timer()->isActive());
        ASSERT_TRUE(frame().timer(c.armed)->isActive()) << c.armed;
        EXPECT_EQ(frame().timer(c.armed)->interval(), c.interval);
        EXPECT_EQ(table().recordCount(), 1);
    }
    // The hint handler is called directly and shows the balloon that points at the lesson picker.
    frame().Timer_HintTimer();
    EXPECT_EQ(frame().balloon()->text(), "点击这里，选择学习课程！");
}

TEST_F(WordFrame02Test, AnswerSoundsFollowTheSwitchAndSkipMissingFiles) {
    // Only OK.wav exists in the folder, so a wrong answer's sound finds no file and slot 2 stays
    // idle.
    fx.folder.write("OK.wav", silentWav(300));
    fx.openReviewFrame();
    enterMode(TWordFrame02::Dictation);
    Player& player = fx.hub().SoundPlay();
    const struct {
        bool soundOn;
        bool right;
        int status;
    } cases[] = {
        {true, true, Player::Playing},
        {true, false, Player::Idle},  // no.wav is missing
        {false, true, Player::Idle},
    };
    for (const auto& c : cases) {
        // Sound_TS switches answer sounds. Slot 2 is closed before each answer so its status
        // reflects only that answer.
        settings().writeBool("System", "Sound_TS", c.soundOn);
        player.close(2);
        typeAnswer(c.right ? table().text("DanCi") : QStringLiteral("x"));
        EXPECT_EQ(player.status(2), c.status) << c.soundOn << c.right;
    }
}

TEST_F(WordFrame02Test, FinishedLessonOpensRecallWithAllModesMarkedAndAWarning) {
    // FinishProgress=2 with UnfinishedWZ=3 makes the frame open in recall with every mode marked
    // finished.
    fx.folder.write("Config.ini", ("[WordReview]\nFinishProgress=2\nUnfinishedWZ=3\nLessonName=" +
                                   kLesson + "\n[SystemSet]\nFirstRun=0\n")
                                      .toUtf8());
    fx.openReviewFrame();
    EXPECT_EQ(frame().mode(), TWordFrame02::Recall);
    for (int mode : {TWordFrame02::Recall, TWordFrame02::Choose, TWordFrame02::Dictation})
        EXPECT_EQ(frame().modeButtons()->markOf(mode), ModeButtons::Mark::Finished) << mode;
    // A later mode change shows the current one again, and no mode is finished in the section.
    frame().modeButtonClick(TWordFrame02::Choose);
    EXPECT_EQ(frame().modeButtons()->markOf(TWordFrame02::Choose), ModeButtons::Mark::Current);
    EXPECT_EQ(frame().modeButtons()->markOf(TWordFrame02::Recall), ModeButtons::Mark::Normal);
    const auto& box = fx.dialogs.asked().back().message;
    EXPECT_EQ(box.caption, "Vocalo西班牙语 v4.0提示");
    EXPECT_EQ(box.text, kLesson + " 在单词复习中已学习完！可选择新内容进行学习。");
    EXPECT_EQ(box.icon, Dialogs::Icon::Warning);
}

}  // namespace
