/*
 * Tests the read-and-translate frame through its named child widgets and public handlers. A stub
 * HTTP service answers translations and connection checks, a test context supplies settings,
 * dialogs, a player and shared state, and a temporary program folder holds the files. The fixture
 * writes the output folder and service URL into settings before frame() builds the frame lazily,
 * so a test can change settings first, or reset frame_ to rebuild with new ones. Timers are driven
 * by calling their handlers directly, and network outcomes are awaited in a local event loop. The
 * conversion tests at the end call Mp3Conversion directly, covering its stop and failure paths.
 */
#include "StubService.h"
#include "frames/support/TestFrameContext.h"
#include "support/TempProgramFolder.h"

#include "audio/AudioFileReader.h"
#include "audio/Pcm.h"
#include "audio/Speech.h"
#include "components/TOutDirForm.h"
#include "frames/readtran/Mp3Conversion.h"
#include "frames/readtran/ReadAloud.h"
#include "frames/readtran/ReadTranText.h"
#include "frames/readtran/TReadTranFrame.h"
#include "frames/readtran/TranslationClient.h"
#include "support/FileSizeLimit.h"
#include "widgets/Fonts.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStringEncoder>
#include <QToolButton>
#include <cmath>

namespace {

// Runs the event loop until the client has answered (or gives up after 10 s of no answer).
void waitForOutcome(TranslationClient& client) {
    // Quits on either outcome signal or after 10 s, whichever comes first.
    QEventLoop loop;
    QObject::connect(&client, &TranslationClient::translated, &loop, &QEventLoop::quit);
    QObject::connect(&client, &TranslationClient::failed, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // The loop only runs while a request is pending: if the outcome was already emitted, no signal
    // would come and the loop would wait out the full 10 s.
    if (client.busy()) loop.exec();
}

// Stands for the desktop's file manager.
class FolderOpener : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
    // Q_INVOKABLE is needed because QDesktopServices::setUrlHandler calls the handler by method
    // name through the meta-object system.
    Q_INVOKABLE void open(const QUrl& url) { opened << url; }
};

class ReadTranFrameTest : public ::testing::Test {
  protected:
    // Settings are written here, before any frame exists, so that StartFrame reads them.
    ReadTranFrameTest() {
        outFolder = folder.root() + "out/";
        ctx.settings.writeString("VoiceOut", "OutPath", outFolder);
        ctx.settings.writeString("ReadTran", "ServiceUrl", stub.url());
        ctx.state.setCurrentModule(Shell::ReadTranFrame);
        // The hub hands the end of a slot-3 clip to the module's playback-done.
        QObject::connect(&ctx.player, &Player::finished, [this](int slot) {
            // Playback ends only in the player, so without this connection the module would never
            // learn a clip ended and would not go on to the next sentence.
            if (slot == 3) ctx.state.playbackDone();
        });
    }

    // Built, sized, shown and started on first use only; later calls return the same frame until
    // frame_ is reset.
    TReadTranFrame& frame() {
        if (!frame_) {
            frame_ = std::make_unique<TReadTranFrame>(ctx.context);
            frame_->resize(1000, 660);
            frame_->show();
            frame_->StartFrame();
        }
        return *frame_;
    }
    template <typename W>
    W* find(const char* name) {
        // A missing widget fails the test with its object name but still returns nullptr.
        W* widget = frame().findChild<W*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QPlainTextEdit* source() { return find<QPlainTextEdit>("sMemo1"); }
    QPlainTextEdit* target() { return find<QPlainTextEdit>("sMemo2"); }

    // Runs the deferred translation and waits for the service's answer to be handled.
    void translateNow() {
        // The spies exist before Timer2Timer runs, so an outcome emitted during that call is still
        // counted. Exactly one of the two signals must have fired.
        QSignalSpy done(&frame().client(), &TranslationClient::translated);
        QSignalSpy failed(&frame().client(), &TranslationClient::failed);
        frame().Timer2Timer();
        waitForOutcome(frame().client());
        ASSERT_EQ(done.size() + failed.size(), 1);
    }

    TempProgramFolder folder;
    StubService stub;
    TestFrameContext ctx;
    QString outFolder;
    std::unique_ptr<TReadTranFrame> frame_;
};

QStringList items(QComboBox* box) {
    QStringList list;
    for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
    return list;
}

}  // namespace

TEST_F(ReadTranFrameTest, StartFillsTheListsShowsTheOutputFolderAndArmsTheCheck) {
    // Set before the frame is built, so the slider's -20 comes from the shared state at start.
    ctx.state.setCurrentTempo(-20);
    frame();
    EXPECT_EQ(items(find<QComboBox>("sComboBox1")),
              (QStringList{"西班牙语", "汉语（简体）", "汉语（繁体）"}));
    EXPECT_EQ(items(find<QComboBox>("sComboBox2")),
              (QStringList{"汉语（简体）", "汉语（繁体）", "西班牙语"}));
    EXPECT_EQ(find<QComboBox>("sComboBox1")->currentIndex(), 0);
    EXPECT_EQ(find<QComboBox>("sComboBox2")->currentIndex(), 0);
    EXPECT_EQ(find<QSlider>("sTrackBar1")->value(), -20);
    EXPECT_TRUE(QDir(outFolder).exists());
    EXPECT_EQ(find<QLineEdit>("Edit_OutFile")->text(), QDir::toNativeSeparators(outFolder));
    // The connection check is armed at start with a one-second interval.
    EXPECT_TRUE(frame().timer("Timer1")->isActive());
    EXPECT_EQ(frame().timer("Timer1")->interval(), 1000);

    // "转换MP3" shows and hides the output panel; the location stays.
    QWidget* panel = find<QWidget>("sPanel11");
    // The panel starts hidden. Each click of the check box toggles it, and hiding it again must
    // not lose the output folder.
    EXPECT_FALSE(panel->isVisible());
    find<QCheckBox>("sCheckBox2")->click();
    EXPECT_TRUE(panel->isVisible());
    find<QCheckBox>("sCheckBox2")->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(frame().outPath(), outFolder);
}

TEST_F(ReadTranFrameTest, OutputFolderDialogSetsTheSharedLocation) {
    const QString chosen = folder.root() + "mp3s";
    QDir().mkpath(chosen);
    // A zero-delay timer fires inside the modal dialog's own event loop, which is the only way to
    // reach the dialog while the button click is blocked waiting on it.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TOutDirForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "输出位置");
        form->selectFolder(chosen);
        form->sBitBtn1Click();
    });
    find<QCheckBox>("sCheckBox2")->click();
    find<QToolButton>("sSpeedButton3")->click();

    const QString stored = ctx.settings.readString("VoiceOut", "OutPath", {});
    // Paths are compared after cleanPath so that differences in trailing slashes or separators do
    // not matter.
    EXPECT_EQ(QDir::cleanPath(stored), QDir::cleanPath(chosen));
    EXPECT_EQ(frame().outPath(), stored);
    EXPECT_EQ(find<QLineEdit>("Edit_OutFile")->text(), QDir::toNativeSeparators(stored));
}

TEST_F(ReadTranFrameTest, ConnectionCheckWarnsOnlyWhenTheServiceDoesNotAnswer) {
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "service running" : "service stopped");
        ctx.dialogs.clear();
        // The URL for a stopped service is one where nothing answers.
        ctx.settings.writeString("ReadTran", "ServiceUrl",
                                 running ? stub.url() : StubService::closedUrl());
        // The frame is rebuilt so that it reads the new URL.
        frame_.reset();
        // The spy is created before the check runs, so a quick answer is still counted.
        QSignalSpy checked(&frame().client(), &TranslationClient::connectionChecked);
        frame().Timer1Timer();
        ASSERT_TRUE(checked.wait(5000));
        EXPECT_EQ(frame().online(), running);
        if (running) {
            EXPECT_TRUE(ctx.dialogs.asked().empty());
        } else {
            ASSERT_EQ(ctx.dialogs.asked().size(), 1u);
            const Dialogs::Message& m = ctx.dialogs.asked()[0].message;
            EXPECT_EQ(m.text, "无法连接至因特网，无法使用在线翻译功能！");
            EXPECT_EQ(m.caption, "提示");
            EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
        }
    }
}

TEST_F(ReadTranFrameTest, SwapExchangesTheLanguagesAndThePaneFontsFollow) {
    struct Case {
        int source, target;  // indexes before
        int sourceAfter, targetAfter;
    };
    // The two lists are ordered differently (source: Spanish, Simplified, Traditional; target:
    // Simplified, Traditional, Spanish), so a swap maps languages, not indexes. For example, {0,0}
    // is Spanish→Simplified and becomes source index 1 (Simplified) with target index 2 (Spanish).
    const Case cases[] = {
        {0, 0, 1, 2},  // 西班牙语 → 简体  becomes 简体 → 西班牙语
        {1, 2, 0, 0},
        {2, 2, 0, 1},  // 繁体 → 西班牙语  becomes 西班牙语 → 繁体
        {1, 0, 1, 0},  // both simplified stay so
    };
    auto* from = find<QComboBox>("sComboBox1");
    auto* to = find<QComboBox>("sComboBox2");
    for (const Case& c : cases) {
        from->setCurrentIndex(c.source);
        to->setCurrentIndex(c.target);
        find<QToolButton>("sSpeedButton1")->click();
        EXPECT_EQ(from->currentIndex(), c.sourceAfter) << c.source << "," << c.target;
        EXPECT_EQ(to->currentIndex(), c.targetAfter) << c.source << "," << c.target;
        // The source pane uses the Spanish font only at source index 0, and the target pane only
        // at target index 2.
        EXPECT_EQ(source()->font().family(),
                  (c.sourceAfter == 0 ? spanishFont(16) : chineseFont(16)).family());
        EXPECT_EQ(target()->font().family(),
                  (c.targetAfter == 2 ? spanishFont(16) : chineseFont(16)).family());
    }
}

TEST_F(ReadTranFrameTest, LoadKeepsTheTextOnCancelAndDecodesTheChosenFile) {
    source()->setPlainText("mi texto");
    // With no path queued, the file dialog answers as if cancelled.
    frame().sSpeedButton5Click();  // cancelled
    EXPECT_EQ(source()->toPlainText(), "mi texto");
    ASSERT_EQ(ctx.dialogs.asked().size(), 1u);
    EXPECT_EQ(ctx.dialogs.asked()[0].file.filter, "文本文件 (*.txt)");

    // The file is written in GB18030 under an upper-case .TXT name, and must still load as the
    // same text.
    QStringEncoder gb("GB18030");
    const QString text = QStringLiteral("你好，España！\n第二行");
    ctx.dialogs.answerPath(folder.write("lección.TXT", gb.encode(text)));
    frame().sSpeedButton5Click();
    EXPECT_EQ(source()->toPlainText(), text);
}

TEST_F(ReadTranFrameTest, MouseSelectionRecordsTheTrimmedTextOfItsPane) {
    target()->setPlainText("Hola   amigo mío");
    find<QCheckBox>("sCheckBox1")->setChecked(true);
    // Selects a span in the target pane, then presses and releases the mouse on pane 2, which is
    // what records the selection.
    const auto select = [this](int from, int to) {
        QTextCursor cursor = target()->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        target()->setTextCursor(cursor);
        frame().paneMouseDown(2);
        frame().paneMouseUp(2);
    };
    // In "Hola   amigo mío", positions 4 to 7 cover only the three spaces, which trim to nothing,
    // so no request is made. The pane's radio button is checked all the same.
    select(4, 7);  // only spaces
    EXPECT_TRUE(find<QRadioButton>("sRadioButton2")->isChecked());
    EXPECT_FALSE(frame().selectionRequest());
    EXPECT_TRUE(frame().selectedText().isEmpty());

    select(5, 13);  // "  amigo "
    EXPECT_TRUE(frame().selectionRequest());
    EXPECT_EQ(frame().selectionSource(), 2);
    EXPECT_EQ(frame().selectedText(), "amigo");

    // "开 始" reads the selection (target pane: Chinese voice), not the whole pane.
    ASSERT_TRUE(speech::isAvailable()) << "espeak-ng comes with scripts/install-deps.sh";
    // Tempo 0 makes the played clip comparable with a synthesis of "amigo" at tempo 0, to within 5
    // ms.
    find<QSlider>("sTrackBar1")->setValue(0);
    find<QToolButton>("sSpeedButton6")->click();
    EXPECT_EQ(ctx.player.status(3), Player::Playing);
    const auto spoken = speech::synthesize("amigo", speech::kChineseVoice, 0);
    ASSERT_TRUE(spoken.has_value());
    EXPECT_NEAR(double(ctx.player.durationMs(3)), double(spoken->durationMs()), 5.0);
    find<QToolButton>("sSpeedButton7")->click();

    // Even with the selection check box off, a press on pane 1 still selects that pane's radio
    // button.
    find<QCheckBox>("sCheckBox1")->setChecked(false);
    frame().paneMouseDown(1);
    EXPECT_TRUE(find<QRadioButton>("sRadioButton1")->isChecked());
}

TEST_F(ReadTranFrameTest, TranslationRunsWithoutBlockingAndFillsTheTargetPane) {
    // The reply depends on the "target" field of the JSON request: "es" gets Spanish text,
    // anything else gets Chinese.
    stub.answer = [](const StubService::Request& request) {
        const QString target = QJsonDocument::fromJson(request.body)["target"].toString();
        const QByteArray text = target == "es" ? "¿Qué?" : "什么？";
        return StubService::Reply{200, "application/json",
                                  R"({"translatedText":")" + text + R"("})"};
    };
    // The periodic check is stopped so that only the translation can change online().
    frame().timer("Timer1")->stop();  // the check at start is not part of this
    auto* button = find<QToolButton>("sSpeedButton4");
    // With empty source text, no deferred translation is scheduled.
    button->click();  // empty source: nothing
    EXPECT_FALSE(frame().timer("Timer2")->isActive());

    source()->setPlainText("¿Qué?");
    EXPECT_FALSE(frame().online());  // no check has run yet
    button->click();
    EXPECT_TRUE(frame().timer("Timer2")->isActive());
    // The button stays disabled from the click until the answer is handled.
    EXPECT_FALSE(button->isEnabled());  // while the request runs
    translateNow();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(target()->toPlainText(), "什么？");
    EXPECT_TRUE(ctx.dialogs.asked().empty());
    EXPECT_TRUE(frame().online());  // the answer shows the service is there

    // The other way round after a swap.
    find<QToolButton>("sSpeedButton1")->click();
    source()->setPlainText("什么？");
    button->click();
    translateNow();
    EXPECT_EQ(target()->toPlainText(), "¿Qué?");
}

TEST_F(ReadTranFrameTest, FailedTranslationSaysWhyAndLeavesNoOldTranslation) {
    struct Case {
        const char* name;
        bool stopped;
        int status;
        QByteArray body;
        QString reason;
        bool online;  // the service answered at all
    };
    // Both an HTTP error and a non-JSON body count as the service answering. Only a refused
    // connection leaves the frame offline.
    const Case cases[] = {
        {"server error", false, 500, "{}", "HTTP 500", true},
        {"malformed answer", false, 200, "<html>", "JSON", true},
        {"service stopped", true, 0, {}, "连接被拒绝", false},
    };
    frame().timer("Timer1")->stop();  // the check at start is not part of this
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.dialogs.clear();
        stub.answer = [&c](const StubService::Request&) {
            return StubService::Reply{c.status, "application/json", c.body};
        };
        ctx.settings.writeString("ReadTran", "ServiceUrl",
                                 c.stopped ? StubService::closedUrl() : stub.url());
        source()->setPlainText("Hola");
        // The old text in the target pane must be cleared on failure, not left looking like the
        // new answer.
        target()->setPlainText("旧译文");
        find<QToolButton>("sSpeedButton4")->click();
        translateNow();
        EXPECT_EQ(source()->toPlainText(), "Hola");
        EXPECT_EQ(target()->toPlainText(), "");
        EXPECT_TRUE(find<QToolButton>("sSpeedButton4")->isEnabled());
        // One message with the reason, never a second box stacked on it.
        ASSERT_EQ(ctx.dialogs.asked().size(), 1u);
        const Dialogs::Message& m = ctx.dialogs.asked().back().message;
        EXPECT_TRUE(m.text.startsWith("翻译失败：")) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(c.reason)) << m.text.toStdString();
        EXPECT_EQ(m.icon, Dialogs::Icon::Warning);
        EXPECT_EQ(frame().online(), c.online);
    }
}

TEST_F(ReadTranFrameTest, CheckAndTranslationTimingOutTogetherGiveOneMessage) {
    // A silent reply never answers, so both the check and the translation run into the 300 ms
    // timeout set below.
    stub.answer = [](const StubService::Request&) {
        StubService::Reply reply;
        reply.silent = true;
        return reply;
    };
    ctx.settings.writeInteger("ReadTran", "TimeoutMs", 300);
    frame().Timer1Timer();  // the check starts and waits
    ASSERT_TRUE(frame().client().checking());
    source()->setPlainText("Hola");
    find<QToolButton>("sSpeedButton4")->click();
    QSignalSpy checked(&frame().client(), &TranslationClient::connectionChecked);
    translateNow();
    // Waiting twice the timeout shows that the dropped check never reports, rather than just
    // reporting late.
    EXPECT_FALSE(checked.wait(600));  // the waiting check was dropped, it never reports
    EXPECT_TRUE(checked.isEmpty());
    ASSERT_EQ(ctx.dialogs.asked().size(), 1u);
    EXPECT_TRUE(ctx.dialogs.asked()[0].message.text.contains("超时"))
        << ctx.dialogs.asked()[0].message.text.toStdString();
    EXPECT_FALSE(frame().online());
}

TEST_F(ReadTranFrameTest, OpenFolderSaysSoWhenNothingCanOpenIt) {
    FolderOpener opener;
    // A handler registered for the "file" scheme receives the open request in place of the
    // desktop's file manager.
    QDesktopServices::setUrlHandler("file", &opener, "open");
    find<QCheckBox>("sCheckBox2")->click();
    find<QToolButton>("sSpeedButton2")->click();
    // The handler is removed before the second click, so that click finds nothing to open the
    // folder. The warning must then name the folder path.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(QDir(opener.opened[0].toLocalFile()), QDir(outFolder));
    EXPECT_TRUE(ctx.dialogs.asked().empty());

    // The test platform has no file manager at all.
    find<QToolButton>("sSpeedButton2")->click();
    ASSERT_EQ(ctx.dialogs.asked().size(), 1u);
    EXPECT_TRUE(ctx.dialogs.asked()[0].message.text.contains("无法打开文件夹"));
    EXPECT_TRUE(ctx.dialogs.asked()[0].message.text.contains(QDir::toNativeSeparators(outFolder)));
}

TEST_F(ReadTranFrameTest, ReadingGoesSentenceBySentenceAndStopActsAtOnce) {
    ASSERT_TRUE(speech::isAvailable()) << "espeak-ng comes with scripts/install-deps.sh";
    source()->setPlainText("Hola. Buenos días. Adiós.");
    find<QToolButton>("sSpeedButton6")->click();
    EXPECT_TRUE(ctx.state.autoPlay());
    EXPECT_EQ(ctx.player.status(3), Player::Playing);
    const qint64 first = ctx.player.durationMs(3);
    // finishNow ends the clip. The fixture's connection passes this to playbackDone, and the next
    // sentence, of a different length, starts.
    ctx.player.finishNow(3);  // the next sentence follows
    EXPECT_EQ(ctx.player.status(3), Player::Playing);
    EXPECT_NE(ctx.player.durationMs(3), first);

    // Stop clears auto-play, leaves the player idle and schedules no MP3 conversion.
    find<QToolButton>("sSpeedButton7")->click();
    EXPECT_FALSE(ctx.state.autoPlay());
    EXPECT_EQ(ctx.player.status(3), Player::Idle);
    EXPECT_FALSE(frame().timer("ConvertTimer")->isActive());
}

TEST_F(ReadTranFrameTest, ReadingToMp3GivesA44kStereo128kFileOfTheSpokenLength) {
    ASSERT_TRUE(speech::isAvailable()) << "espeak-ng comes with scripts/install-deps.sh";
    const QString text = QStringLiteral("Buenos días. ¿Cómo estás? Muy bien, gracias.");
    // The expected length is built from each sentence synthesized alone at tempo 0, the same tempo
    // the slider is set to below.
    qint64 spokenMs = 0;
    for (const QString& sentence : ReadTranText::sentences(text)) {
        spokenMs += speech::synthesize(sentence, speech::kSpanishVoice, 0)->durationMs();
    }
    find<QSlider>("sTrackBar1")->setValue(0);
    find<QCheckBox>("sCheckBox2")->click();
    source()->setPlainText(text);
    find<QToolButton>("sSpeedButton6")->click();
    // Three sentences, three clip ends. After the last one, the conversion is left pending on
    // ConvertTimer, whose handler is called directly.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(ctx.player.status(3), Player::Playing) << i;
        ctx.player.finishNow(3);
    }
    ASSERT_TRUE(frame().timer("ConvertTimer")->isActive());
    frame().ConvertTimerTimer();

    EXPECT_FALSE(ctx.state.autoPlay());
    EXPECT_TRUE(ctx.dialogs.asked().empty());
    const QStringList made = QDir(outFolder).entryList({"*.mp3"}, QDir::Files);
    ASSERT_EQ(made.size(), 1);
    // The file name begins with the text, with its "?" written as "-".
    EXPECT_TRUE(made[0].startsWith("Buenos días. ¿Cómo estás-")) << made[0].toStdString();
    EXPECT_EQ(frame().mp3Path(), QDir(outFolder).filePath(made[0]));
    AudioFileReader mp3;
    ASSERT_TRUE(mp3.open(frame().mp3Path()));
    EXPECT_EQ(mp3.sampleRate(), 44100);
    EXPECT_EQ(mp3.channels(), 2);
    // A pause between each two of the three sentences.
    EXPECT_NEAR(double(mp3.durationMs()), double(spokenMs + 2 * ReadAloud::kSentencePauseMs), 80.0);
    // Bytes × 8 / ms gives kilobits per second. For example, 16,000 bytes per second of sound
    // gives 128.
    const double kbps = QFileInfo(frame().mp3Path()).size() * 8.0 / mp3.durationMs();
    EXPECT_NEAR(kbps, 128.0, 6.0);
    // The reading's WAV is gone.
    EXPECT_TRUE(QDir(folder.root() + "Temp").entryList({"*.wav"}, QDir::Files).isEmpty());
}

// Three seconds of a mono 22050 Hz tone. The first callback counts blocks, and the second returns
// false once one block has been counted, so conversion stops after that block.
TEST(Mp3Conversion, StoppingKeepsWhatWasCopiedAndDropsTheSound) {
    TempProgramFolder folder;
    Pcm tone;
    tone.rate = 22050;
    tone.channels = 1;
    for (int i = 0; i < 3 * 22050; ++i) tone.samples.push_back(0.3f * std::sin(i * 0.05f));
    const QString wav = folder.root() + "reading.wav";
    ASSERT_TRUE(pcm::writeWav(wav, tone));
    const QString mp3 = folder.root() + "reading.mp3";
    int blocks = 0;
    const auto result = Mp3Conversion::convert(
        wav, mp3, [&blocks] { ++blocks; }, [&blocks] { return blocks < 1; });
    EXPECT_EQ(result, Mp3Conversion::Result::Stopped);
    EXPECT_EQ(blocks, 1);  // the window had its turn after the block
    // The source WAV is removed even when stopped, while the MP3 keeps the one second already
    // written.
    EXPECT_FALSE(QFile::exists(wav));
    AudioFileReader reader;
    ASSERT_TRUE(reader.open(mp3));
    EXPECT_NEAR(double(reader.durationMs()), 1000.0, 80.0);  // one of three seconds
}

TEST(Mp3Conversion, FailuresLeaveNoHalfWrittenMp3) {
    TempProgramFolder folder;
    // A 20-byte file that starts like a WAV but has no usable content. The reader fails, no MP3 is
    // created and the input is kept.
    const QString junk = folder.write("junk.wav", QByteArray("RIFF\x10\0\0\0WAVEnope", 20));
    const QString mp3 = folder.root() + "out.mp3";
    EXPECT_EQ(Mp3Conversion::convert(junk, mp3, {}, {}), Mp3Conversion::Result::ReaderError);
    EXPECT_FALSE(QFile::exists(mp3));
    EXPECT_TRUE(QFile::exists(junk));

    // A folder in the way of the MP3: the writer cannot create it.
    QDir().mkpath(folder.root() + "taken.mp3");
    EXPECT_EQ(Mp3Conversion::convert(junk, folder.root() + "taken.mp3", {}, {}),
              Mp3Conversion::Result::WriterError);

    // A disk that fills up mid-way: no MP3 (nor its temporary) and the sound is kept.
    Pcm tone;
    tone.rate = 22050;
    tone.channels = 1;
    tone.samples.assign(3 * 22050, 0.2f);
    const QString wav = folder.root() + "reading.wav";
    ASSERT_TRUE(pcm::writeWav(wav, tone));
    {
        // The size limit applies only inside this block. Writing hits it part-way, so the result
        // is a writer error, the WAV is kept, and neither out.mp3 nor any temporary named after it
        // remains.
        FileSizeLimit full(8 * 1024);
        EXPECT_EQ(Mp3Conversion::convert(wav, mp3, {}, {}), Mp3Conversion::Result::WriterError);
    }
    EXPECT_TRUE(QFile::exists(wav));
    EXPECT_TRUE(QDir(folder.root()).entryList({"out.mp3*"}, QDir::Files).isEmpty());
}

#include "ReadTranFrameTest.moc"
