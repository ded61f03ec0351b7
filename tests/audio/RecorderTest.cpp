/*
 * Drives the Recorder against a ManualEngine rig whose null backend offers the given capture
 * devices, stepping simulated time with engine.advance and delivering queued signals with
 * processEvents. The fixture keeps every recordingDuration, finalizationDone and playbackDone
 * emission, so each test can check both what was reported and when. Calls that return an int give
 * 0 on success and nonzero on refusal. The tests cover device and source selection, gain, format,
 * when finalisation is reported, device loss, WAV copies, playback through a Player, and spectrum
 * bands.
 */
#include "AudioTestSupport.h"

#include "audio/AudioStream.h"
#include "audio/CaptureInputs.h"
#include "audio/Player.h"
#include "audio/Recorder.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

class RecorderTest : public ::testing::Test {
  protected:
    // By default device 0 is "Null Input" and device 1 is "USB Mic"; NoDeviceTest passes an empty
    // list instead.
    explicit RecorderTest(QStringList devices = {QStringLiteral("Null Input"),
                                                 QStringLiteral("USB Mic")})
        : rig(std::move(devices)) {
        // The connections are made before any test body runs, so the first report of a recording
        // is caught, and these handlers run before any a test adds later.
        QObject::connect(&recorder, &Recorder::recordingDuration,
                         [this](int ms) { durations.push_back(ms); });
        QObject::connect(&recorder, &Recorder::finalizationDone,
                         [this](int r) { results.push_back(r); });
        QObject::connect(&recorder, &Recorder::playbackDone, [this] { ++playbacksDone; });
    }

    ManualEngine rig;
    // Declared after rig, so it is built once rig.engine exists and destroyed before it.
    Recorder recorder{rig.engine};
    std::vector<int> durations;
    // A value of 0 marks a finished recording and nonzero a failed one, as the device-loss test
    // shows.
    std::vector<int> results;
    int playbacksDone = 0;
};

// A sound system whose "USB Mic" has three capture sources; it records what was selected.
class ThreeSources : public CaptureInputs {
  public:
    explicit ThreeSources(QStringList* selected) : selected_(selected) {}
    // Devices other than "USB Mic" get an empty list, which the recorder treats as a single input
    // named after the device.
    QStringList names(const QString& device) const override {
        return device == "USB Mic" ? QStringList{"Mic", "Line", "Internal Mic"} : QStringList();
    }
    int current(const QString& device) const override { return device == "USB Mic" ? 2 : -1; }
    // Every call is logged, refused ones included, so the test sees exactly which requests reached
    // the sound system.
    bool select(const QString& device, int input) override {
        *selected_ << device + "/" + QString::number(input);
        return input != 1;  // "Line" refuses, as a busy card might
    }

  private:
    QStringList* selected_;
};

TEST_F(RecorderTest, DeviceWithCaptureSourcesListsAndSelectsThem) {
    QStringList selected;
    recorder.setCaptureInputs(std::make_unique<ThreeSources>(&selected));
    ASSERT_EQ(recorder.inputCount(1), 3);
    EXPECT_EQ(recorder.inputName(1, 2), "Internal Mic");
    EXPECT_EQ(recorder.currentInput(1), 2);
    EXPECT_EQ(recorder.selectInput(1, 0), 0);
    // Source 1 reaches select and is refused there, so the recorder reports the refusal as
    // nonzero.
    EXPECT_NE(recorder.selectInput(1, 1), 0);
    // Index 3 is rejected before select is called, which is why it does not appear in selected
    // below.
    EXPECT_NE(recorder.selectInput(1, 3), 0) << "no fourth source";
    EXPECT_EQ(selected, (QStringList{"USB Mic/0", "USB Mic/1"}));
    // The gain is the device's, whichever source is chosen.
    EXPECT_EQ(recorder.setInputVolume(1, 2, 80), 0);
    // A gain set through source 2 reads back the same through source 0.
    EXPECT_EQ(recorder.inputVolume(1, 0), 80);
    EXPECT_EQ(recorder.startRecording(1, 2), 0);
    recorder.abortRecording();
    // Lets the finalisation queued by the abort be delivered before the next checks.
    processEvents();
    // The device without sources keeps its single input.
    EXPECT_EQ(recorder.inputCount(0), 1);
    EXPECT_EQ(recorder.inputName(0, 0), "Null Input");
    EXPECT_EQ(recorder.selectInput(0, 0), 0);
    // Still two entries: choosing the only input of a device without sources never calls select.
    EXPECT_EQ(selected.size(), 2);
}

// A card number comes only from a name ending in "(hw:N,M)"; text after the bracket, as in "copy",
// gives none, and two-digit cards such as 10 are read whole.
TEST(CaptureInputs, CardNumberOnlyFromAlsaHardwareNames) {
    const struct {
        const char* name;
        std::optional<int> card;
    } cases[] = {{"HDA Intel PCH: ALC3246 Analog (hw:0,0)", 0},
                 {"USB Audio Device: - (hw:2,0)", 2},
                 {"Loopback: PCM (hw:10,1)", 10},
                 {"default", std::nullopt},
                 {"pulse", std::nullopt},
                 {"sysdefault", std::nullopt},
                 {"Mic (hw:1,0) copy", std::nullopt},
                 {"Null Input", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(alsaCardOf(c.name), c.card) << c.name;
}

TEST_F(RecorderTest, DevicesAndInputs) {
    ASSERT_EQ(recorder.deviceCount(), 2);
    EXPECT_EQ(recorder.deviceName(1), "USB Mic");
    EXPECT_EQ(recorder.inputCount(1), 1);
    EXPECT_EQ(recorder.inputName(1, 0), "USB Mic") << "one input named after the device";
    EXPECT_EQ(recorder.currentInput(1), 0);
    EXPECT_EQ(recorder.selectInput(1, 0), 0);
    EXPECT_NE(recorder.selectInput(1, 1), 0);
    EXPECT_EQ(recorder.selectDevice(1), 0);
    EXPECT_NE(recorder.selectDevice(2), 0);
    // With input 0 made inaccessible, both selecting device 0 and recording from it must fail.
    rig.null->setInputAccessible(0, false);
    EXPECT_NE(recorder.selectDevice(0), 0);
    EXPECT_NE(recorder.startRecording(0, 0), 0);
    EXPECT_NE(recorder.startRecording(5, 0), 0);
    // None of the refused starts may leave the recorder Recording.
    EXPECT_EQ(recorder.status(), Recorder::Idle);
    EXPECT_EQ(recorder.inputVolume(1, 0), 50);
    EXPECT_EQ(recorder.setInputVolume(1, 0, 100), 0);
    EXPECT_EQ(recorder.inputVolume(1, 0), 100);
    // An input index that does not exist gives -1 rather than a volume.
    EXPECT_EQ(recorder.inputVolume(1, 3), -1);
}

TEST_F(RecorderTest, DurationEventsAndFinalisation) {
    // 22050 Hz stereo is refused while 44100 Hz stereo is accepted.
    EXPECT_NE(recorder.setRecordingFormat(22050, 2), 0);
    ASSERT_EQ(recorder.setRecordingFormat(44100, 2), 0);
    // An empty path asks for no file copy.
    ASSERT_EQ(recorder.startRecording(0, 0, QString()), 0);
    EXPECT_EQ(recorder.status(), Recorder::Recording);
    rig.engine.advance(1000);
    // One report per 100 ms of engine time: advancing 1000 ms gives ten, the last at 1000.
    EXPECT_EQ(durations, (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
    EXPECT_EQ(recorder.stopRecording(), 0);
    EXPECT_EQ(recorder.status(), Recorder::Idle);
    EXPECT_TRUE(results.empty()) << "reported later, not inside the stop call";
    processEvents();
    EXPECT_EQ(results, std::vector<int>{0});
    ASSERT_TRUE(recorder.hasRecording());
    EXPECT_EQ(recorder.recording()->durationMs(), 1000);
    EXPECT_EQ(recorder.recording()->channels, 2);
    rig.engine.advance(500);
    EXPECT_EQ(durations.size(), 10u) << "no duration events after the stop";
}

// The comparison panel stops a recording from its duration handler once it passes 3500 ms.
// A listener may stop the recorder from inside its own duration report (the comparison panel
// does, and its rule is tested with the panel): the recording ends there, finalised once, and no
// report follows.
TEST_F(RecorderTest, StopFromInsideItsDurationReport) {
    // -1 means not stopped yet; it keeps the handler from calling bringToIdle a second time.
    int stoppedAt = -1;
    QObject::connect(&recorder, &Recorder::recordingDuration, [this, &stoppedAt](int ms) {
        if (stoppedAt < 0 && ms >= 1000) {
            stoppedAt = ms;
            recorder.bringToIdle();
        }
    });
    ASSERT_EQ(recorder.startRecording(0, 0), 0);
    // Had the stop not taken effect, 6000 ms would yield sixty reports.
    rig.engine.advance(6000);
    processEvents();
    ASSERT_GE(stoppedAt, 1000);
    // The fixture's handler runs first, so the last value it kept is the very report that
    // triggered the stop.
    EXPECT_EQ(durations.back(), stoppedAt);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(recorder.status(), Recorder::Idle);
    EXPECT_EQ(recorder.recording()->durationMs(), stoppedAt);
}

TEST_F(RecorderTest, DeviceLostMidRecording) {
    ASSERT_EQ(recorder.startRecording(1, 0), 0);
    rig.engine.advance(300);
    // The input is lost after 300 ms; the next 100 ms lets the recorder notice it.
    rig.null->loseInput();
    rig.engine.advance(100);
    processEvents();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(results[0], 0);
    EXPECT_EQ(recorder.status(), Recorder::Idle);
    // A failed recording is reported nonzero and nothing is kept.
    EXPECT_FALSE(recorder.hasRecording());
    // The next recording works again.
    ASSERT_EQ(recorder.startRecording(1, 0), 0);
    rig.engine.advance(200);
    recorder.stopRecording();
    processEvents();
    EXPECT_EQ(results.back(), 0);
}

// The tone has amplitude 0.25 and volume 50 leaves it unchanged, so the peak scales as 0.25 *
// volume / 50: 100 gives 0.5, 25 gives 0.125, 0 gives silence.
TEST_F(RecorderTest, InputVolumeIsAGain) {
    rig.null->setInputTone(440, 0.25f);
    for (const auto& [volume, expected] :
         {std::pair{50, 0.25f}, {100, 0.5f}, {25, 0.125f}, {0, 0.0f}}) {
        SCOPED_TRACE(volume);
        recorder.setInputVolume(0, 0, volume);
        ASSERT_EQ(recorder.startRecording(0, 0), 0);
        rig.engine.advance(200);
        // The recording is read straight after stopRecording, without processEvents.
        recorder.stopRecording();
        EXPECT_NEAR(pcm::peak(*recorder.recording()), expected, 0.005f);
    }
}

TEST_F(RecorderTest, MonoFormatAndWavCopy) {
    QTemporaryDir dir;
    const QString path = dir.filePath("take.wav");
    rig.null->setInputTone(700, 0.3f);
    ASSERT_EQ(recorder.setRecordingFormat(44100, 1), 0);
    ASSERT_EQ(recorder.startRecording(0, 0, path), 0);
    rig.engine.advance(400);
    recorder.stopRecording();
    processEvents();
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(recorder.recording()->channels, 1);
    // The WAV copy is read back; it must hold as many frames as the recording in memory, and its
    // main frequency must be 700 Hz within 15.
    const std::optional<Pcm> copy = decodeFile(path);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->frames(), recorder.recording()->frames());
    EXPECT_NEAR(dominantHz(*copy), 700, 15);
}

TEST_F(RecorderTest, PlaybackRecordingAndIntoPlayerSlot) {
    Player player(rig.engine);
    std::vector<int> slotsFinished;
    QObject::connect(&player, &Player::finished, [&](int slot) { slotsFinished.push_back(slot); });
    rig.null->setInputTone(1000, 0.4f);
    // With nothing recorded yet, playback is refused.
    EXPECT_NE(recorder.playRecording(), 0) << "nothing recorded yet";
    ASSERT_EQ(recorder.startRecording(0, 0), 0);
    rig.engine.advance(500);
    ASSERT_EQ(recorder.playRecording(), 0) << "ends the recording first";
    EXPECT_EQ(recorder.status(), Recorder::PlayingBack);
    // stepUntil returns the elapsed engine time: a 500 ms recording plays back in 500 ms.
    EXPECT_EQ(rig.stepUntil([&] { return playbacksDone == 1; }), 500);
    EXPECT_EQ(recorder.status(), Recorder::Idle);
    EXPECT_TRUE(slotsFinished.empty()) << "the recorder's playback is not a player slot";

    // Stopped playback raises nothing.
    recorder.playRecording();
    rig.engine.advance(100);
    // A stopped playback raises no playbackDone even after a further 1000 ms, so the count stays
    // at 1.
    EXPECT_EQ(recorder.stopPlayback(), 0);
    rig.engine.advance(1000);
    EXPECT_EQ(playbacksDone, 1);

    // Slot 2 takes the 500 ms recording and plays it to a finished event in 500 ms.
    ASSERT_TRUE(player.loadRecording(2, recorder));
    EXPECT_EQ(player.durationMs(2), 500);
    player.play(2);
    EXPECT_EQ(rig.stepUntil([&] { return !slotsFinished.empty(); }), 500);

    recorder.discardRecording();
    EXPECT_FALSE(recorder.hasRecording());
    // Once the recording is discarded, there is nothing left to load.
    EXPECT_FALSE(player.loadRecording(2, recorder));
}

TEST_F(RecorderTest, SpectrumFollowsInputWhileRecording) {
    rig.null->setInputTone(2000, 0.5f);
    ASSERT_EQ(recorder.startRecording(0, 0), 0);
    rig.engine.advance(200);
    // 32 log-spaced bands from 50 Hz to 22050 Hz; for 2000 Hz, b = 32 * ln(40) / ln(441) ≈ 19.4.
    const std::vector<float> bands = recorder.spectrum(32);
    ASSERT_EQ(bands.size(), 32u);
    const auto loudest = int(std::max_element(bands.begin(), bands.end()) - bands.begin());
    // Band b covers 50 * (22050/50)^(b/32) .. the next edge: 2000 Hz lies in band 19.
    EXPECT_EQ(loudest, 19);
    EXPECT_GT(bands[size_t(loudest)], 0.9f);
    // Band 2 starts near 50 * 441^(2/32) ≈ 73 Hz, far from the tone.
    EXPECT_LT(bands[2], 0.5f);
}

class NoDeviceTest : public RecorderTest {
  protected:
    // An empty list leaves the rig with no capture device at all.
    NoDeviceTest() : RecorderTest(QStringList{}) {}
};

TEST_F(NoDeviceTest, NothingToRecordFrom) {
    EXPECT_EQ(recorder.deviceCount(), 0);
    EXPECT_NE(recorder.selectDevice(0), 0);
    EXPECT_NE(recorder.startRecording(0, 0), 0);
    // With no device, time passing and event delivery raise neither duration reports nor results.
    rig.engine.advance(500);
    processEvents();
    EXPECT_TRUE(durations.empty());
    EXPECT_TRUE(results.empty());
}

}  // namespace
