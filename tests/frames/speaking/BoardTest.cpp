#include "VoiceFixture.h"

#include "audio/AudioStream.h"
#include "audio/NullBackend.h"
#include "components/RecordingPanel.h"
#include "core/ProgramFolder.h"
#include "frames/speaking/TVoiceFrame2.h"
#include "frames/speaking/TVoiceFrame3.h"
#include "frames/support/TestFrameContext.h"
#include "widgets/WaveformPanel.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <memory>

namespace {

QByteArray fileBytes(const QString& relative) {
    QFile f(ProgramFolder::path(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void deliver() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

// A board on the fixture book and a context of doubles, shown at its own size so the
// waveform panels have real widths.
template <typename Frame>
class BoardTest : public ::testing::Test {
  protected:
    BoardTest() {
        frame = std::make_unique<Frame>(ctx.context);
        frame->resize(800, 650);
        frame->show();
        frame->StartFrame();
    }
    ~BoardTest() override {
        frame->closeFrame();
        frame.reset();
    }
    Player& player() { return ctx.player; }
    RecordingPanel& panel() { return *frame->recordingPanel(); }
    // Lets the analyses asked for be reported and drawn.
    void settle() {
        ctx.engine.advance(0);
        deliver();
    }
    void record(int ms) {
        panel().recordButton()->click();
        ctx.engine.advance(ms);
        if (panel().isRecording()) panel().recordButton()->click();
        settle();
    }

    VoiceFixture fixture;
    TestFrameContext ctx;
    std::unique_ptr<Frame> frame;
};

using AlphabetTest = BoardTest<TVoiceFrame2>;
using PhoneticsTest = BoardTest<TVoiceFrame3>;

TEST_F(AlphabetTest, BoardHoldsTheTwentyNineLettersInThreeCellsEach) {
    const QList<TVoiceFrame2::Letter>& letters = TVoiceFrame2::letters();
    ASSERT_EQ(letters.size(), 29);
    for (const char* upper : {"CH", "LL", "Ñ", "W", "Z"}) {
        for (int column = 0; column < 3; ++column)
            EXPECT_NE(frame->cell(QString::fromUtf8(upper), column), nullptr) << upper;
    }
    EXPECT_EQ(frame->cell("W", 2)->text(), "uve doble");
    EXPECT_EQ(frame->cell(QStringLiteral("Ñ"), 1)->text(), QStringLiteral("ñ"));
    EXPECT_FALSE(frame->findChild<QWidget*>("sRadioButton3")->isEnabled());
}

// Every cell of a letter plays that letter's model in slot 1, found whatever the case of its
// key in the book ("LL", "Ñ").
TEST_F(AlphabetTest, EveryCellOfALetterPlaysItsModelInSlotOne) {
    const struct {
        const char* upper;
        int column;
        const char* key;
        int ms;
    } cases[] = {{"A", 0, "a", 110},   {"A", 2, "a", 110},   {"CH", 0, "ch", 120},
                 {"CH", 1, "ch", 120}, {"CH", 2, "ch", 120}, {"LL", 1, "ll", 130},
                 {"LL", 2, "ll", 130}, {"Ñ", 0, "ñ", 140},   {"Ñ", 1, "ñ", 140},
                 {"Ñ", 2, "ñ", 140}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.upper) + " cell " + std::to_string(c.column));
        player().close(1);
        frame->cell(QString::fromUtf8(c.upper), c.column)->click();
        EXPECT_EQ(frame->lastLetter(), QString::fromUtf8(c.key));
        EXPECT_EQ(player().status(1), Player::Playing);
        EXPECT_EQ(player().durationMs(1), c.ms);
        EXPECT_EQ(fileBytes("Temp/Sound.mp3"), VoiceFixture::clip(c.ms));
        EXPECT_TRUE(frame->explanation()->toPlainText().contains(QString::fromUtf8(c.key)));
        EXPECT_EQ(player().status(2), Player::Idle);
        EXPECT_EQ(player().status(3), Player::Idle);
    }
}

// A letter without a row and one with an empty sound play nothing, draw nothing and leave
// no earlier letter's sound or picture behind.
TEST_F(AlphabetTest, MissingRowOrEmptySoundPlaysNothing) {
    frame->cell("A", 0)->click();
    settle();
    ASSERT_TRUE(panel().modelPanel()->hasPicture());
    for (const char* upper : {"X", "B"}) {
        SCOPED_TRACE(upper);
        frame->cell(upper, 1)->click();
        settle();
        EXPECT_EQ(player().status(1), Player::Idle);
        EXPECT_FALSE(panel().modelPanel()->hasPicture());
        EXPECT_FALSE(QFile::exists(ProgramFolder::path("Temp/Sound.mp3")));
        frame->sBitBtn1Click();  // "朗 读" shows no held picture of another letter
        settle();
        EXPECT_FALSE(panel().modelPanel()->hasPicture());
    }
    EXPECT_TRUE(frame->explanation()->toPlainText().contains("b")) << "b's text stays readable";
    frame->cell("X", 0)->click();
    EXPECT_TRUE(frame->explanation()->toPlainText().isEmpty());
}

// "朗 读" renews the model's picture and keeps the recording's; a click on the board clears
// both.
TEST_F(AlphabetTest, ReadAgainKeepsRecordingPictureBoardClickClearsBoth) {
    frame->cell("CH", 0)->click();
    settle();
    record(800);
    ASSERT_TRUE(panel().modelPanel()->hasPicture());
    ASSERT_TRUE(panel().recordingPanel()->hasPicture());

    player().close(1);
    frame->readButton()->click();
    EXPECT_EQ(player().durationMs(1), 120) << "the model plays again";
    EXPECT_TRUE(panel().modelPanel()->hasPicture()) << "the held picture is drawn at once";
    EXPECT_TRUE(panel().recordingPanel()->hasPicture());

    frame->cell("CH", 2)->click();
    EXPECT_FALSE(panel().modelPanel()->hasPicture());
    EXPECT_FALSE(panel().recordingPanel()->hasPicture());
    settle();
    EXPECT_TRUE(panel().modelPanel()->hasPicture());
    EXPECT_FALSE(panel().recordingPanel()->hasPicture());
}

TEST_F(AlphabetTest, RecordingStopsByItselfJustAfterThreeAndAHalfSeconds) {
    frame->cell("A", 0)->click();
    panel().recordButton()->click();
    ctx.engine.advance(3500);
    EXPECT_TRUE(panel().isRecording()) << "3500 ms is not past the limit";
    ctx.engine.advance(100);
    EXPECT_FALSE(panel().isRecording());
    ASSERT_TRUE(ctx.recorder.hasRecording());
    EXPECT_GE(ctx.recorder.recording()->durationMs(), 3500);
    EXPECT_LE(ctx.recorder.recording()->durationMs(), 3600);
    settle();
    EXPECT_TRUE(panel().recordingPanel()->hasPicture());
}

TEST_F(AlphabetTest, FemaleVoiceChoiceForgetsTheLetter) {
    frame->cell("A", 0)->click();
    frame->sRadioButton1Click();
    EXPECT_TRUE(frame->lastLetter().isEmpty());
    player().close(1);
    frame->readButton()->click();
    EXPECT_EQ(player().status(1), Player::Idle) << "no letter to read again";
}

// After "a" the combination row is empty; "ch" shows its five; "s" only its first five by
// ID although a ch row sits between its rows.
TEST_F(PhoneticsTest, CombinationRowFollowsTheConsonant) {
    const struct {
        const char* caption;
        QStringList syllables;
    } cases[] = {{"a", {}},
                 {"ch", {"cha", "che", "chi", "cho", "chu"}},
                 {"s", {"sa", "se", "si", "so", "su"}},
                 {"ai", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        frame->soundButton(c.caption)->click();
        QStringList shown;
        for (QPushButton* b : frame->combinationButtons())
            if (!b->text().isEmpty()) shown << b->text();
        EXPECT_EQ(shown, c.syllables);
        EXPECT_EQ(frame->captionPanel()->text(), c.caption);
    }
    EXPECT_EQ(frame->combinationButtons().at(0)->objectName(), "sSpeedButton75");
    EXPECT_EQ(frame->combinationButtons().at(4)->objectName(), "sSpeedButton77");
}

// The model on slot 1, a sample word on slot 2, a combination on slot 3 — each the right one.
TEST_F(PhoneticsTest, ClipsGoToTheirSlots) {
    frame->soundButton("ch")->click();
    EXPECT_EQ(player().durationMs(1), 120);
    ASSERT_EQ(frame->samples()->rowCount(), 2);
    EXPECT_EQ(frame->samples()->item(1, 0)->text(), "leche");
    EXPECT_EQ(frame->samples()->item(1, 1)->text(), QStringLiteral("牛奶"));

    frame->sListView1Click(1);
    EXPECT_EQ(player().status(2), Player::Playing);
    EXPECT_EQ(player().durationMs(2), 240);
    EXPECT_EQ(fileBytes("Temp/Word.MP3"), VoiceFixture::clip(240));

    frame->combinationButtons().at(3)->click();
    EXPECT_EQ(player().status(3), Player::Playing);
    EXPECT_EQ(player().durationMs(3), 340);
    EXPECT_EQ(fileBytes("Temp/Combine.MP3"), VoiceFixture::clip(340));

    frame->soundButton("s")->click();
    frame->combinationButtons().at(4)->click();
    EXPECT_EQ(player().durationMs(3), 450) << "su";
    EXPECT_EQ(player().durationMs(1), 150);
    frame->soundButton(QStringLiteral("ñ"))->click();
    EXPECT_EQ(player().durationMs(1), 140) << "found under its upper-case key";
}

// A silent or missing model leaves nothing of the sound chosen before it on screen.
TEST_F(PhoneticsTest, SilentOrMissingSoundShowsOnlyItsOwnRows) {
    frame->soundButton("ch")->click();
    ASSERT_EQ(frame->samples()->rowCount(), 2);

    frame->soundButton("b")->click();  // empty model sound
    EXPECT_EQ(player().status(1), Player::Idle);
    ASSERT_EQ(frame->samples()->rowCount(), 1);
    EXPECT_EQ(frame->samples()->item(0, 0)->text(), "barco");
    for (QPushButton* b : frame->combinationButtons()) EXPECT_TRUE(b->text().isEmpty());
    EXPECT_TRUE(frame->explanation()->toPlainText().contains("b"));

    frame->soundButton("x")->click();  // no row at all
    EXPECT_EQ(player().status(1), Player::Idle);
    EXPECT_EQ(frame->samples()->rowCount(), 0);
    EXPECT_TRUE(frame->explanation()->toPlainText().isEmpty());
    EXPECT_EQ(frame->captionPanel()->text(), "x");
}

// The same sound again keeps the learner's picture; another sound clears it. A sample word
// played after recording leaves the recording's picture.
TEST_F(PhoneticsTest, SameSoundKeepsRecordingPicture) {
    frame->soundButton("a")->click();
    settle();
    record(700);
    ASSERT_TRUE(panel().recordingPanel()->hasPicture());
    frame->sListView1Click(0);
    settle();
    EXPECT_TRUE(panel().recordingPanel()->hasPicture());

    frame->readButton()->click();
    EXPECT_TRUE(panel().recordingPanel()->hasPicture());
    EXPECT_TRUE(panel().modelPanel()->hasPicture());
    frame->soundButton("a")->click();
    EXPECT_TRUE(panel().recordingPanel()->hasPicture());
    frame->soundButton("e")->click();
    EXPECT_FALSE(panel().recordingPanel()->hasPicture());
}

// The figure under the pictures: shown once the worker has compared, gone with a new model
// or a new recording.
TEST_F(AlphabetTest, SimilarityFigureFollowsRecordingAndModel) {
    auto* label = frame->findChild<QLabel*>("SimilarityLabel");
    ASSERT_NE(label, nullptr);
    frame->cell("A", 0)->click();
    panel().setModelSound(VoiceFixture::toneWav(600, 440));  // a model with sound in it
    ctx.engine.nullBackend()->setInputTone(440, 0.5f);
    record(600);
    panel().similarity()->pending().waitForFinished();
    deliver();
    EXPECT_GE(panel().similarity()->figure(), 80) << "the same tone";
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("相似度：")));

    panel().recordButton()->click();
    EXPECT_EQ(panel().similarity()->figure(), -1);
    EXPECT_TRUE(label->text().isEmpty());
    // A silent recording gets no figure but the word that nothing was heard.
    ctx.engine.nullBackend()->setInputTone(0, 0);
    ctx.engine.advance(600);
    panel().recordButton()->click();
    settle();
    panel().similarity()->pending().waitForFinished();
    deliver();
    EXPECT_EQ(panel().similarity()->figure(), -1);
    EXPECT_EQ(label->text(), QStringLiteral("没有录到声音，请检查麦克风和音源选择"));

    frame->cell("B", 0)->click();  // another model
    EXPECT_EQ(panel().similarity()->figure(), -1);
}

// A comparison still running when the model changes is not shown for the new model.
TEST(RecordingSimilarity, ResultForAnOlderModelIsDropped) {
    QLabel label;
    RecordingSimilarity similarity(label);
    const QByteArray model = VoiceFixture::toneWav(600, 440);
    const auto recording = std::make_shared<const Pcm>(*decodeMemory(model));
    similarity.setModel(model);
    similarity.compare(recording);
    EXPECT_EQ(label.text(), QStringLiteral("相似度：…"));
    similarity.setModel(VoiceFixture::toneWav(600, 880));  // before the result is delivered
    similarity.pending().waitForFinished();
    deliver();
    EXPECT_EQ(similarity.figure(), -1);
    EXPECT_TRUE(label.text().isEmpty());

    similarity.setModel(model);
    similarity.compare(recording);
    similarity.pending().waitForFinished();
    deliver();
    EXPECT_EQ(similarity.figure(), 100) << "the model itself";
    EXPECT_EQ(label.text(), QStringLiteral("相似度：100"));
}

}  // namespace
