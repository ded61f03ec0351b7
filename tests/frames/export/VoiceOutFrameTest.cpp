/*
 * Drives TVoiceOutFrame, which writes a lesson's clips, with pauses between them, into an MP3 file
 * and a lyrics (.lrc) file inside a book folder under the output path. The fixture fills a
 * temporary program folder with the course and the pause files, and it puts into the test context
 * the settings the frame reads at start. open builds the frame from that context, starts it and
 * loads its first item. A run begins with sSpeedButton1Click and ends on its own, so tests wait in
 * the event loop until isRunning is false. They then check the panels, the written files and the
 * messages the test dialogs collected.
 */
#include "ExportCourse.h"
#include "ExportTestSupport.h"
#include "frames/support/TestFrameContext.h"
#include "support/TempProgramFolder.h"

#include "audio/AudioStream.h"
#include "components/ShellState.h"
#include "core/Clock.h"
#include "frames/export/TVoiceOutFrame.h"
#include "frames/export/VoiceOutPanels.h"
#include "store/Databases.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace {

// A word book of three words and a text book of two sentences, each clip a tone of its own;
// the pauses of MuteData; the default lessons of the frame.
class VoiceOutFrameTest : public ::testing::Test {
  protected:
    // The settings must be in place before open, because the frame reads them when it starts.
    // RandomOrder off keeps the items in book order, which the expectations of "uno" first and
    // "tres" last rely on.
    void SetUp() override {
        writeExportCourse();
        Databases::instance().bind("Menu_Data", "data\\m_Data.dat", Databases::Access::ReadOnly);
        writePauseFiles(folder.root());
        out = folder.root() + "out/";
        ctx = std::make_unique<TestFrameContext>();
        ctx->settings.writeString("VoiceOut", "OutPath", out);
        ctx->settings.writeBool("VoiceOut", "RandomOrder", false);
        ctx->state.setHintCounter(0);
    }
    // The frame goes first, then the context it was built on, then the databases bound in SetUp.
    void TearDown() override {
        frame_.reset();
        ctx.reset();
        Databases::instance().reset();
    }

    // Timer1Timer is called by hand, so the first item is on the labels without waiting for the
    // timer to fire.
    TVoiceOutFrame& open() {
        frame_ = std::make_unique<TVoiceOutFrame>(ctx->context);
        frame_->resize(1000, 650);
        frame_->StartFrame();
        frame_->Timer1Timer();
        return *frame_;
    }
    // Waits for each next event instead of spinning; a run that never ended would hang the test
    // here.
    void waitForEnd() {
        while (frame_->isRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The first three bytes of the file are skipped before decoding as UTF-8, so the checks match
    // on the lyric text alone.
    QString lyrics(const QString& path) const {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll().mid(3));
    }

    TempProgramFolder folder;
    QString out;
    std::unique_ptr<TestFrameContext> ctx;
    std::unique_ptr<TVoiceOutFrame> frame_;
};

TEST_F(VoiceOutFrameTest, StartShowsTheSettingsAndTheFirstItem) {
    // Each value written before open must come back in its control: FirstSpeak 1 shows as the
    // Chinese-first order, and LrcOutputFormat 1 as the ANSI choice.
    ctx->settings.writeInteger("VoiceOut", "VqSpeakCiShu", 3);
    ctx->settings.writeInteger("VoiceOut", "JGTime", 4);
    ctx->settings.writeInteger("VoiceOut", "FirstSpeak", 1);
    ctx->settings.writeInteger("VoiceOut", "LrcOutputFormat", 1);
    TVoiceOutFrame& f = open();
    VoiceOutPanels* p = f.panels();
    EXPECT_EQ(f.objectName(), "VoiceOutFrame");
    EXPECT_EQ(p->spanishCaption->text(), "西语发音次数:");
    EXPECT_EQ(p->lessonLabel->text(), "现代西班牙语第一册第01课");
    EXPECT_TRUE(p->words->isChecked());
    EXPECT_EQ(p->spanishRepeats->value(), 3);
    EXPECT_EQ(p->pause->value(), 4);
    EXPECT_EQ(p->order->currentText(), "汉语→西班牙语");
    EXPECT_EQ(p->lyricEncoding->currentText(), "ANSI格式编码");
    EXPECT_EQ(p->format->currentText(), "MP3");
    EXPECT_EQ(p->parameters->currentText(), "128kBPS, 44kHz, Stereo");
    EXPECT_EQ(p->outFile->text(), QDir::toNativeSeparators(out));
    EXPECT_TRUE(QDir(out).exists()) << "the output folder is made at start";
    EXPECT_EQ(p->clock->text(), "00:00:00");
    EXPECT_EQ(p->gauge->value(), 0);
    EXPECT_EQ(p->dispLabel->text(), "uno");
    EXPECT_EQ(p->romanLabel->text(), "[uno]");
    EXPECT_EQ(p->chineseLabel->text(), "[num.] 数字1");
    EXPECT_EQ(p->startStop->text(), "开 始");
}

// Each control writes its key as soon as it changes, with no separate save step; the speed also
// reaches the shell's tempo.
TEST_F(VoiceOutFrameTest, ControlsStoreTheirSettings) {
    TVoiceOutFrame& f = open();
    VoiceOutPanels* p = f.panels();
    p->speakChinese->setChecked(false);
    p->order->setCurrentIndex(1);
    EXPECT_TRUE(p->speakChinese->isChecked()) << "Chinese first turns the Chinese voice on";
    p->chineseRepeats->setValue(7);
    p->writeLyrics->setChecked(false);
    p->speed->setValue(-20);
    const Settings& s = ctx->settings;
    EXPECT_EQ(s.readInteger("VoiceOut", "FirstSpeak", 0), 1);
    EXPECT_TRUE(s.readBool("VoiceOut", "SpeakChinese", false));
    EXPECT_EQ(s.readString("VoiceOut", "ChiSpeakCiShu", ""), "7");
    EXPECT_FALSE(s.readBool("VoiceOut", "OutLrc", true));
    EXPECT_EQ(s.readInteger("SystemSet", "VqTTSSpeed_A", 0), -20);
    EXPECT_EQ(ctx->state.currentTempo(), -20);

    // Choosing the text book stores DefLearn 1 and shows the text lesson; Timer1Timer then loads
    // that lesson's first sentence.
    p->text->setChecked(true);
    EXPECT_EQ(s.readInteger("VoiceOut", "DefLearn", 0), 1);
    EXPECT_EQ(p->lessonLabel->text(), "问候-情景会话");
    f.Timer1Timer();
    EXPECT_EQ(p->dispLabel->text(), "¿Qué tal?");
    EXPECT_EQ(p->chineseLabel->text(), "句子1");
}

// The label follows the content: in 课文 it opens the text menu, and a word pick made meanwhile
// (from the full-screen or mini window) leaves the text lesson it names alone.
TEST_F(VoiceOutFrameTest, LessonLabelOpensTheMenuOfTheContentShown) {
    TVoiceOutFrame& f = open();
    VoiceOutPanels* p = f.panels();
    // With words shown, the click asks the host for the word menu; after the switch to text, the
    // second click asks for the sentence menu.
    QTest::mouseClick(p->lessonLabel, Qt::LeftButton);
    p->text->setChecked(true);
    QTest::mouseClick(p->lessonLabel, Qt::LeftButton);
    EXPECT_EQ(ctx->host.lessonMenus, (QList<MenuKind>{MenuKind::Word, MenuKind::Sentence}));

    // A word pick made while text is shown is kept, but the label stays on the text lesson.
    f.setLesson(MenuKind::Word,
                {{"现代西班牙语", "现代西班牙语第一册", "现代西班牙语第一册第02课"}});
    EXPECT_EQ(p->lessonLabel->text(), "问候-情景会话");
    f.setLesson(MenuKind::Sentence, {{"西班牙语会话", "问候", "问候-常用句型"}});
    EXPECT_EQ(p->lessonLabel->text(), "问候-常用句型");
    EXPECT_EQ(ctx->settings.readString("VoiceOut", "jLessonName", ""), "问候-常用句型");
    // Going back to words shows the word lesson picked in the meantime.
    p->words->setChecked(true);
    EXPECT_EQ(p->lessonLabel->text(), "现代西班牙语第一册第02课");
}

TEST_F(VoiceOutFrameTest, RunWritesTheLessonAndComesBackIdle) {
    // The run's elapsed time is taken from this manual clock, so advance sets the shown time
    // exactly.
    ManualClock clock;
    TVoiceOutFrame& f = open();
    VoiceOutPanels* p = f.panels();
    p->spanishRepeats->setValue(2);
    f.sSpeedButton1Click();
    ASSERT_TRUE(f.isRunning());
    EXPECT_EQ(p->startStop->text(), "停 止");
    // While running, the three panels are locked and the shell's autoplay is on; the end of the
    // run undoes both.
    EXPECT_FALSE(p->optionPanel->isEnabled());
    EXPECT_FALSE(p->settingsPanel->isEnabled());
    EXPECT_FALSE(p->locationPanel->isEnabled());
    EXPECT_TRUE(ctx->state.autoPlay());
    // 3,725,000 ms is 3725 s, which is 3600 + 120 + 5, so Timer_JSTimer shows 01:02:05.
    clock.advance(3'725'000);
    f.Timer_JSTimer();
    EXPECT_EQ(p->clock->text(), "01:02:05");
    waitForEnd();

    EXPECT_EQ(p->startStop->text(), "开 始");
    EXPECT_TRUE(p->optionPanel->isEnabled());
    EXPECT_FALSE(ctx->state.autoPlay());
    // The gauge ends at 3, one step for each word of the lesson.
    EXPECT_EQ(p->gauge->value(), 3);
    EXPECT_EQ(p->dispLabel->text(), "tres") << "the last item written is shown";
    EXPECT_TRUE(ctx->dialogs.messageTexts().isEmpty());

    // Output goes into a folder named after the book and its content kind, and the lesson name
    // becomes the file name.
    const QString base = out + "现代西班牙语-单词/现代西班牙语第一册第01课";
    const auto decoded = decodeFile(base + ".mp3");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(toneSegments(*decoded).size(), 9u) << "three words, Spanish twice and Chinese once";
    const QString lrc = lyrics(base + ".lrc");
    EXPECT_TRUE(lrc.startsWith("[ti:现代西班牙语第一册第01课]\r\n[ar:]\r\n[al:现代西班牙语]\r\n"));
    // Each Spanish repeat gets its own lyric line, so with two repeats every word appears twice.
    EXPECT_EQ(lrc.count("]uno\r\n"), 2);
    EXPECT_EQ(lrc.count("]tres\r\n"), 2);
}

TEST_F(VoiceOutFrameTest, TextLessonWithAWavClipGoesThroughTheEncoder) {
    // Writing DefLearn 1 before open makes the frame start on the text book.
    ctx->settings.writeInteger("VoiceOut", "DefLearn", 1);
    TVoiceOutFrame& f = open();
    f.sSpeedButton1Click();
    waitForEnd();
    const QString base = out + "西班牙语会话-句子/问候-情景会话";
    const auto decoded = decodeFile(base + ".mp3");
    ASSERT_TRUE(decoded);
    const auto tones = toneSegments(*decoded);
    ASSERT_EQ(tones.size(), 4u);
    // The fourth tone is the sentence stored as a WAV clip, so it comes out at 1500 Hz for 200 ms
    // only after the encoder has turned it into the output format.
    EXPECT_NEAR(tones[3].hz, 1500, 20);
    EXPECT_NEAR(tones[3].lengthMs, 200, 20);
    EXPECT_TRUE(lyrics(base + ".lrc").contains("]¿Qué tal?\r\n"));
}

TEST_F(VoiceOutFrameTest, StopEndsTheRunWithAPlayableFile) {
    TVoiceOutFrame& f = open();
    f.sSpeedButton1Click();
    f.sSpeedButton1Click();  // "停 止" before the first clip is handed over
    waitForEnd();
    EXPECT_EQ(f.panels()->startStop->text(), "开 始");
    EXPECT_TRUE(ctx->dialogs.messageTexts().isEmpty());
    const QString base = out + "现代西班牙语-单词/现代西班牙语第一册第01课";
    // A stopped run still closes the MP3 so that it decodes, and the lyrics still get their
    // closing line.
    EXPECT_TRUE(decodeFile(base + ".mp3"));
    EXPECT_TRUE(lyrics(base + ".lrc").endsWith("]Zelkor软件工作室\r\n"));
}

TEST_F(VoiceOutFrameTest, FailuresAreShownAndTheRunStops) {
    {
        // Row 2's Chinese clip becomes four bytes that are no sound. The query lives in its own
        // block so that it is gone before the "Damage" binding is released, since Qt will not
        // cleanly remove a connection still in use.
        Databases::instance().bind("Damage", "Data/xd.dat", Databases::Access::ReadWrite);
        QSqlQuery q(Databases::instance().database("Damage"));
        q.exec("update TB_Word set Sound_Chi = X'00112233' where rowid = 2");
        Databases::instance().release("Damage");
    }
    TVoiceOutFrame& f = open();
    f.sSpeedButton1Click();
    waitForEnd();
    // The run stops at the first unreadable clip and reports it once, naming the word and which
    // voice failed.
    EXPECT_EQ(ctx->dialogs.messageTexts(), QStringList{"dos（汉语发音） 文件读取失败！"});
    EXPECT_EQ(f.panels()->gauge->value(), 0);
    const QString base = out + "现代西班牙语-单词/现代西班牙语第一册第01课";
    // The file written up to the failure still decodes.
    const auto decoded = decodeFile(base + ".mp3");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(toneSegments(*decoded).size(), 3u) << "uno twice, then dos in Spanish";

    // An output folder that is a file cannot hold the book folder.
    ctx->dialogs.clear();
    // The earlier output is removed, and the new output folder is a path under a regular file.
    // Creating the book folder and the MP3 there fails, and the one message names the MP3.
    QDir(out).removeRecursively();
    QFile blocker(folder.root() + "blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.setOutputFolder(folder.root() + "blocked/");
    f.sSpeedButton1Click();
    waitForEnd();
    ASSERT_EQ(ctx->dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(
        ctx->dialogs.messageTexts()[0].endsWith("现代西班牙语第一册第01课.mp3 文件建立失败！"));
}

}  // namespace
