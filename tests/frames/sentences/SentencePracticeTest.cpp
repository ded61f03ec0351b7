#include "SentenceFixture.h"

#include "audio/Player.h"
#include "components/ModeButtons.h"
#include "components/ShellState.h"
#include "components/StudyIcons.h"
#include "components/WordSettingsStrip.h"
#include "core/Settings.h"
#include "frames/sentences/SentenceDrill.h"
#include "frames/sentences/SentencePracticePage.h"
#include "frames/sentences/TTextFrame01.h"
#include "shell/TAboutForm.h"
#include "support/WavBytes.h"

#include <gtest/gtest.h>
#include <QTest>

namespace {

const QString kFinished = QStringLiteral(
    "在听写记忆中已经学习完，点击“确定”选择新的课程进行学习，点击“取消”则重新开始逐词记忆学习。");

class SentencePracticeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fx.folder.write("ok.wav", silentWav(100));
        fx.folder.write("no.wav", silentWav(100));
    }
    // Opens the frame on a lesson and enters input practice, running the load it armed.
    void practise(const QString& lesson = "问候-情景会话", const QString& extra = {}) {
        fx.configure(lesson, extra);
        fx.openFrame();
        frame().modeButtonClick(TTextFrame01::Practice);
        frame().Timer1Timer();
    }
    TTextFrame01& frame() { return fx.frame(); }
    SentencePracticePage& page() { return *frame().practicePage(); }
    Settings& settings() { return fx.hub().settings(); }
    void type(const QString& text) {
        page().answerBox->edit->setText(text);
        QTest::keyClick(page().answerBox->edit, Qt::Key_Return);
    }
    QStringList queue() {
        QStringList s;
        for (int r = 1; r <= frame().table().recordCount(); ++r)
            s << frame().table().valueAt(r, "JuZi").toString();
        return s;
    }
    // What a learner sees of sentence and translation: "st" with '-' for hidden.
    QString shown() {
        QString s;
        s += page().sentence->isVisibleTo(&page()) ? 's' : '-';
        s += page().meaning->isVisibleTo(&page()) ? 't' : '-';
        return s;
    }

    SentenceFixture fx;
};

// Practice reads aloud in Spanish only: the Chinese and mute boxes show unticked and greyed, but
// what the learner chose for browsing is kept and offered again there.
TEST_F(SentencePracticeTest, EnteringPractiseGreysTheVoiceBoxesAndShowsTheFirstSentence) {
    practise("问候-情景会话", "SpeakChinese=1\nMute=1");
    EXPECT_TRUE(settings().readBool("Sentence", "SpeakChinese", false));
    EXPECT_TRUE(settings().readBool("Sentence", "Mute", false));
    EXPECT_FALSE(frame().strip()->speakChinese->isChecked());
    EXPECT_FALSE(frame().strip()->mute->isChecked());
    EXPECT_FALSE(frame().strip()->speakChinese->isEnabled());
    EXPECT_FALSE(frame().strip()->mute->isEnabled());
    EXPECT_TRUE(frame().strip()->randomOrder->isEnabled());
    EXPECT_EQ(frame().modeButtons()->markOf(2), ModeButtons::Mark::Current);
    EXPECT_EQ(page().sentence->text(), "¡Hola, Ana!");
    EXPECT_EQ(page().done->text(), "完成:0");
    EXPECT_EQ(page().count->text(), "总共:4");
    EXPECT_TRUE(frame().timer("Speak_Timer")->isActive());
    // Back on the browse page both boxes are as the learner left them, and can be changed.
    frame().modeButtonClick(TTextFrame01::Browse);
    for (QCheckBox* box : {frame().strip()->speakChinese, frame().strip()->mute}) {
        EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
        EXPECT_TRUE(box->isEnabled()) << box->text().toStdString();
    }
}

TEST_F(SentencePracticeTest, SubModesDecideWhatShowsAndAreStored) {
    struct Case {
        int mode;
        QString text;
        QString shown;
    };
    practise();
    for (const Case& c : {Case{2, "*****, ***!", "st"}, Case{3, "¡Hola, Ana!", "--"},
                          Case{4, "¡Hola, Ana!", "-t"}, Case{1, "¡Hola, Ana!", "st"}}) {
        SCOPED_TRACE(c.mode);
        page().subModes[c.mode - 1]->click();
        EXPECT_EQ(settings().readInteger("Sentence", "TXie_Learn_Mode", 0), c.mode);
        EXPECT_EQ(page().sentence->text(), c.text);
        EXPECT_EQ(page().meaning->text(), "你好，安娜！");
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(queue().size(), 4);  // the queue does not change
    }
    // The stored sub-mode is checked when the page is entered again.
    page().subModes[2]->click();
    frame().modeButtonClick(TTextFrame01::Browse);
    frame().Timer1Timer();
    frame().modeButtonClick(TTextFrame01::Practice);
    frame().Timer1Timer();
    EXPECT_TRUE(page().subModes[2]->isChecked());
    EXPECT_EQ(shown(), "--");
    // An answer reveals the sentence in clear in every sub-mode.
    type("hola");
    EXPECT_EQ(shown(), "st");
    EXPECT_EQ(page().sentence->text(), "¡Hola, Ana!");
}

// "翻译练习": the prompt alone, silence until the answer, then the sentence shown and heard.
TEST_F(SentencePracticeTest, TranslationShowsThePromptOnlyAndPlaysTheSentenceAfterTheAnswer) {
    practise("两句", "TXie_Learn_Mode=4");
    EXPECT_TRUE(page().subModes[3]->isChecked());
    EXPECT_EQ(page().subModes[3]->text(), "翻译练习");
    EXPECT_EQ(shown(), "-t");
    EXPECT_EQ(page().meaning->text(), "早上好。");
    Player& player = fx.hub().SoundPlay();
    EXPECT_FALSE(frame().timer("Speak_Timer")->isActive());
    EXPECT_NE(player.status(3), Player::Playing);
    // "发 音" would give the answer away.
    EXPECT_FALSE(page().speak->isEnabled());
    frame().drill().sSpeedButton12Click();
    EXPECT_FALSE(frame().timer("Speak_Timer")->isActive());

    type("Buen día.");  // one of the exercise's other answers
    EXPECT_EQ(frame().drill().verdict(), 1);
    EXPECT_FALSE(page().answerBox->marks->isVisibleTo(&page()));
    EXPECT_EQ(shown(), "st");
    EXPECT_EQ(page().sentence->text(), "Buenos días.");
    EXPECT_EQ(player.status(2), Player::Playing);  // the answer sound first
    EXPECT_NE(player.status(3), Player::Playing);
    QTimer* clip = frame().timer("Reveal_Timer");
    ASSERT_TRUE(clip->isActive());
    frame().drill().Reveal_TimerTimer();
    EXPECT_EQ(player.status(3), Player::Playing);
    EXPECT_TRUE(page().speak->isEnabled());

    // The next prompt comes in silence again.
    player.close(3);
    frame().drill().TXie_TimerTimer();
    EXPECT_EQ(page().meaning->text(), "下午好。");
    EXPECT_EQ(shown(), "-t");
    EXPECT_FALSE(page().speak->isEnabled());
    EXPECT_FALSE(frame().timer("Speak_Timer")->isActive());
    EXPECT_FALSE(clip->isActive());
    EXPECT_NE(player.status(3), Player::Playing);
}

TEST_F(SentencePracticeTest, EveryAnswerOfAnExerciseIsRightAndAWrongOneIsSetAgainstTheNearest) {
    struct Case {
        QString typed;
        int verdict;
        QString marked;  // in the comparison; empty: none shown
    };
    for (const Case& c :
         {Case{"Buenos días.", 1, ""}, Case{"¡Buenos días!", 1, ""}, Case{"Buen día.", 1, ""},
          Case{"Buen dia.", 0, "Buen d"}, Case{"Buenas días.", 0, "Buen"}}) {
        SCOPED_TRACE(c.typed.toStdString());
        practise("两句", "TXie_Learn_Mode=4");
        type(c.typed);
        EXPECT_EQ(frame().drill().verdict(), c.verdict);
        EXPECT_EQ(page().answerBox->marks->isVisibleTo(&page()), !c.marked.isEmpty());
        if (!c.marked.isEmpty()) {
            EXPECT_TRUE(page().answerBox->marks->text().contains(c.marked));
        }
        frame().closeFrame();
    }
    // The other answers hold in every sub-mode, and only for their own exercise.
    practise("两句", "TXie_Learn_Mode=1");
    type("¡Buenas tardes!");  // the answer of the next one
    EXPECT_EQ(frame().drill().verdict(), 0);
    frame().drill().TXie_TimerTimer();
    EXPECT_EQ(page().sentence->text(), "Buenas tardes.");
    type("¡Buenas tardes!");
    EXPECT_EQ(frame().drill().verdict(), 1);
}

TEST_F(SentencePracticeTest, AWrongSentenceReturnsLastWithItsClips) {
    practise("问候-情景会话", "TXie_Learn_Mode=3");
    const QByteArray spanish = frame().table().blob("Sound_Vq");
    const QByteArray chinese = frame().table().blob("Sound_Chi");
    ASSERT_FALSE(spanish.isEmpty());
    type("Hola Ana");
    EXPECT_EQ(frame().drill().verdict(), 0);
    EXPECT_EQ(page().answerBox->picture->pixmap().toImage(), StudyIcons::answer(false).toImage());
    EXPECT_TRUE(page().answerBox->marks->isVisibleTo(&page()));
    QTimer* wait = frame().timer("TXie_Timer");
    ASSERT_TRUE(wait->isActive());
    EXPECT_EQ(wait->interval(), 3500);
    // During the wait the box is read-only: typing goes nowhere, and Enter, even with the right
    // answer, neither judges again nor restarts the wait.
    QLineEdit* edit = page().answerBox->edit;
    EXPECT_TRUE(page().answerBox->isLocked());
    QTest::keyClicks(edit, " gracias");
    EXPECT_EQ(edit->text(), "Hola Ana");
    type("¡Hola, Ana!");
    EXPECT_EQ(frame().drill().verdict(), 0);
    EXPECT_EQ(page().answerBox->picture->pixmap().toImage(), StudyIcons::answer(false).toImage());
    EXPECT_EQ(wait->interval(), 3500);

    frame().drill().TXie_TimerTimer();
    EXPECT_EQ(queue(), (QStringList{"¿Qué tal?", "Muy bien, gracias.", "¡Adiós!", "¡Hola, Ana!"}));
    EXPECT_EQ(page().done->text(), "完成:0");
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_FALSE(page().answerBox->isLocked());
    EXPECT_FALSE(page().answerBox->marks->isVisibleTo(&page()));
    frame().table().last();
    EXPECT_EQ(frame().table().blob("Sound_Vq"), spanish);
    EXPECT_EQ(frame().table().blob("Sound_Chi"), chinese);
    // In dictation it can still be heard.
    fx.hub().SoundPlay().close(3);
    page().speak->click();
    frame().Speak_TimerTimer();
    EXPECT_EQ(fx.hub().SoundPlay().status(3), Player::Playing);
}

TEST_F(SentencePracticeTest, ARightSentenceLeavesTheQueue) {
    practise();
    type("  ¡Hola, Ana! ");
    EXPECT_EQ(frame().drill().verdict(), 1);
    EXPECT_EQ(frame().timer("TXie_Timer")->interval(), 1500);
    EXPECT_EQ(fx.hub().SoundPlay().status(2), Player::Playing);
    EXPECT_FALSE(page().answerBox->marks->isVisibleTo(&page()));
    frame().drill().TXie_TimerTimer();
    EXPECT_EQ(queue(), (QStringList{"¿Qué tal?", "Muy bien, gracias.", "¡Adiós!"}));
    EXPECT_EQ(page().sentence->text(), "¿Qué tal?");
    EXPECT_EQ(page().done->text(), "完成:1");
    // An empty answer is ignored.
    type("   ");
    EXPECT_FALSE(frame().timer("TXie_Timer")->isActive());
    EXPECT_TRUE(page().answerBox->picture->pixmap().isNull());
}

TEST_F(SentencePracticeTest, LenientJudgingForgivesAccentsCaseAndMarksButShowsTheExactForm) {
    fx.configure();
    fx.openFrame();
    settings().writeBool("SystemSet", "LenientJudge", true);
    frame().modeButtonClick(TTextFrame01::Practice);
    frame().Timer1Timer();
    EXPECT_TRUE(page().answerBox->lenientBox->isChecked());
    type("hola ana");
    EXPECT_EQ(frame().drill().verdict(), 1);
    EXPECT_TRUE(page().answerBox->marks->isVisibleTo(&page()));
    EXPECT_TRUE(page().answerBox->marks->text().contains("¡"));
    // The box writes the shared key.
    page().answerBox->lenientBox->click();
    EXPECT_FALSE(settings().readBool("SystemSet", "LenientJudge", true));
}

TEST_F(SentencePracticeTest, TheLastSentenceEndsTheExerciseWhateverTheVerdict) {
    struct Case {
        QString answer;
        int button;
        QString timer;  // armed after the message
        int interval;
    };
    for (const Case& c : {Case{"Buenas tardes.", Dialogs::Ok, "Timer_Hint", 500},
                          Case{"mal", Dialogs::Cancel, "Timer1", 200}}) {
        SCOPED_TRACE(c.answer.toStdString());
        practise("两句");
        type("Buenos días.");
        frame().drill().TXie_TimerTimer();
        EXPECT_EQ(page().done->text(), "完成:1");
        fx.dialogs.clear();
        fx.dialogs.answerMessage(c.button);
        type(c.answer);
        ASSERT_EQ(fx.dialogs.asked().size(), 1u);
        const Dialogs::Message& m = fx.dialogs.asked()[0].message;
        EXPECT_EQ(m.caption, "提示");
        EXPECT_EQ(m.text, "两句\r\n" + kFinished);
        EXPECT_EQ(m.buttons, Dialogs::Ok | Dialogs::Cancel);
        EXPECT_TRUE(m.topmost);
        EXPECT_EQ(page().done->text(), "完成:2");
        EXPECT_FALSE(frame().timer("TXie_Timer")->isActive());
        QTimer* next = frame().timer(c.timer);
        ASSERT_TRUE(next->isActive());
        EXPECT_EQ(next->interval(), c.interval);
        // The page keeps its end state: the last answer stands, Enter asks nothing again.
        EXPECT_TRUE(page().answerBox->isLocked());
        QTest::keyClick(page().answerBox->edit, Qt::Key_Return);
        EXPECT_EQ(fx.dialogs.asked().size(), 1u);
    }
    // Cancel starts the lesson over.
    frame().Timer1Timer();
    EXPECT_FALSE(page().answerBox->isLocked());
    EXPECT_EQ(queue(), (QStringList{"Buenos días.", "Buenas tardes."}));
    EXPECT_EQ(page().done->text(), "完成:0");
    EXPECT_EQ(page().count->text(), "总共:2");
}

}  // namespace
