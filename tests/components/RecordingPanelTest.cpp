/*
 * Drives a RecordingPanel in both of its forms against a Recorder and a Player that share a
 * NullBackend, and checks button labels, recorder status, dialogs asked, the spectrum display and
 * the waveform pictures. The fixture builds the engine from a device list and sets a 440 Hz input
 * tone. make() creates, sizes, shows and starts a panel. Each test then clicks buttons, moves time
 * only by calling engine.advance, and calls deliver() so that the posted finalisation report and
 * the analysis it triggers run before the checks on player slot 2 and the pictures. Tests that
 * loop over forms reset the panel at the end of each pass, so the next make() starts clean.
 */
#include "audio/AudioEngine.h"
#include "audio/NullBackend.h"
#include "audio/Player.h"
#include "audio/Recorder.h"
#include "components/RecordingPanel.h"
#include "support/ScriptedDialogs.h"
#include "widgets/SkinManager.h"
#include "widgets/SpectrumView.h"
#include "widgets/WaveformPanel.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

using Form = RecordingPanel::Form;

// The record button's idle label; the tests tell recording from idle by whether this label or
// kStop is shown.
const QString kRecord = QStringLiteral("录 音");
const QString kStop = QStringLiteral("停 止");

std::unique_ptr<AudioBackend> manualBackend(const QStringList& devices) {
    NullBackend::Options options;
    options.inputDevices = devices;
    // Speed 0 keeps the device clock still until engine.advance steps it, so a take's duration
    // equals the milliseconds advanced, as the 600, 500 and 3600 ms checks expect.
    options.speed = 0;
    return std::make_unique<NullBackend>(options);
}

// Builds a stereo 44.1 kHz tone at half amplitude with the same value in both channels; 700 ms
// gives 44100 * 700 / 1000 = 30870 frames, or 61740 samples, and integer division drops any part
// frame.
Pcm sine(int ms, double hz) {
    Pcm pcm;
    pcm.rate = 44100;
    pcm.channels = 2;
    const int frames = 44100 * ms / 1000;
    for (int i = 0; i < frames; ++i) {
        const float v = 0.5f * float(std::sin(2 * std::numbers::pi * hz * i / 44100));
        pcm.samples.push_back(v);
        pcm.samples.push_back(v);
    }
    return pcm;
}

// The shared recorder and player on a Null device that moves only when stepped, and a panel on
// them, shown at a fixed size so the waveform panels have their real widths.
class PanelTest : public ::testing::Test {
  protected:
    // Defaults to two input devices, and NoDeviceTest passes an empty list; the spectrum test
    // looks for the 440 Hz tone set here.
    explicit PanelTest(QStringList devices = {QStringLiteral("Null Input"),
                                              QStringLiteral("USB Mic")})
        : engine(manualBackend(devices)) {
        null = engine.nullBackend();
        null->setInputTone(440, 0.5f);
    }

    // Replaces any earlier panel, so a loop can call it again after reset. The fixed 760x240 size
    // and show() give the waveform panels real widths before start() fills the device lists.
    RecordingPanel& make(Form form) {
        panel = std::make_unique<RecordingPanel>(form, recorder, player, dialogs);
        panel->resize(760, 240);
        panel->show();
        panel->start();
        return *panel;
    }
    // Adds a non-fatal failure naming the widget when none is found, and returns the null pointer
    // as it is.
    template <typename T>
    T* find(const QString& name) const {
        T* widget = panel->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << qPrintable(name);
        return widget;
    }
    QPushButton* recordButton() const { return panel->recordButton(); }
    QPushButton* listenButton() const { return panel->listenButton(); }
    // Delivers the posted finalisation report, then the analysis it asks for.
    static void deliver() {
        // The first pass runs the posted report, and the second runs the analysis that report
        // asked for; with one pass the pictures would still be undrawn.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Members are built in declaration order, so the engine exists before the Player and the
    // Recorder built on it. The panel is declared last, so it is destroyed first, before the
    // objects it was given.
    ScriptedDialogs dialogs;
    AudioEngine engine;
    NullBackend* null = nullptr;
    Player player{engine};
    Recorder recorder{engine};
    std::unique_ptr<RecordingPanel> panel;
};

TEST_F(PanelTest, StartFillsDevicesInputsAndInvertedSlider) {
    // Set before make() so that start() reads them: a volume of 30 should show as slider position
    // 70 and 80 as 20, the position being 100 minus the volume.
    recorder.setInputVolume(0, 0, 30);
    recorder.setInputVolume(1, 0, 80);
    make(Form::VoiceRepeat);
    auto* devices = find<QComboBox>("ComboInputDevices");
    auto* inputs = find<QComboBox>("ComboInputChannels");
    auto* slider = find<QSlider>("SliderVolume1");
    ASSERT_EQ(devices->count(), 2);
    EXPECT_EQ(devices->itemText(1), "USB Mic");
    EXPECT_EQ(devices->currentIndex(), 0);
    EXPECT_EQ(panel->lastGoodDevice(), 0);
    ASSERT_EQ(inputs->count(), 1);
    EXPECT_EQ(inputs->currentText(), "Null Input");
    EXPECT_EQ(slider->value(), 70);
    EXPECT_EQ(recorder.inputVolume(0, 0), 30) << "filling the slider writes no volume";

    // Choosing another device refills the input list and the slider from that device without
    // asking anything.
    devices->setCurrentIndex(1);
    EXPECT_EQ(panel->lastGoodDevice(), 1);
    EXPECT_EQ(inputs->currentText(), "USB Mic");
    EXPECT_EQ(slider->value(), 20);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_TRUE(panel->spectrumOn()) << "the voice repeat form starts with the display on";
}

TEST_F(PanelTest, SliderPositionSetsInverseInputVolume) {
    make(Form::Comparison);
    auto* slider = find<QSlider>("SliderVolume1");
    EXPECT_TRUE(slider->invertedAppearance()) << "position 0 is at the top";
    const struct {
        int position;
        int volume;
    } cases[] = {{0, 100}, {100, 0}, {25, 75}};
    for (const auto& c : cases) {
        slider->setValue(c.position);
        EXPECT_EQ(recorder.inputVolume(0, 0), c.volume) << "position " << c.position;
    }
}

TEST_F(PanelTest, InaccessibleDeviceIsRefusedAndPreviousKept) {
    make(Form::VoiceRepeat);
    // Made inaccessible after start(), so the list still offers the device and the refusal comes
    // only when it is chosen.
    null->setInputAccessible(1, false);
    auto* devices = find<QComboBox>("ComboInputDevices");
    auto* inputs = find<QComboBox>("ComboInputChannels");
    devices->setCurrentIndex(1);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const Dialogs::Message& m = dialogs.asked()[0].message;
    EXPECT_EQ(m.text, "The selected device is not accessible");
    EXPECT_EQ(m.icon, Dialogs::Icon::Error);
    EXPECT_EQ(m.buttons, int(Dialogs::Ok));
    // The combo returns to the last good device, and the input list keeps that device's input.
    EXPECT_EQ(devices->currentIndex(), 0);
    EXPECT_EQ(panel->lastGoodDevice(), 0);
    EXPECT_EQ(inputs->currentText(), "Null Input");

    // A device that goes away after it was chosen: recording does not start.
    dialogs.clear();
    // Device 0 stays selected but is now inaccessible, so the same check also runs when recording
    // starts.
    null->setInputAccessible(0, false);
    recordButton()->click();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"The selected device is not accessible"});
    EXPECT_EQ(recordButton()->text(), kRecord);
    EXPECT_EQ(recorder.status(), Recorder::Idle);
}

// The record button in each form and under each host's names.
TEST_F(PanelTest, RecordButtonTogglesRecording) {
    const struct {
        Form form;
        const char* record;
        const char* listen;
    } cases[] = {{Form::VoiceRepeat, "sSpeedButton1", "sSpeedButton2"},
                 {Form::VoiceRepeat, "sSpeedButton13", "sSpeedButton14"},
                 {Form::Comparison, "sBitBtn2", "sBitBtn3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        make(c.form);
        // Only the second case renames the buttons, using the other host's names; the other cases
        // keep the names the form gives them.
        if (QString(c.record) == "sSpeedButton13") panel->setButtonNames(c.record, c.listen);
        auto* record = find<QPushButton>(c.record);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(find<QPushButton>(c.listen)->text(), QStringLiteral("试 听"));
        // Turning the display off first shows that starting a take turns it back on only in the
        // voice repeat form.
        panel->setSpectrumOn(false);  // as before a lesson clip
        EXPECT_EQ(record->text(), kRecord);

        record->click();
        EXPECT_EQ(record->text(), kStop);
        EXPECT_EQ(recorder.status(), Recorder::Recording);
        EXPECT_EQ(panel->spectrumOn(), c.form == Form::VoiceRepeat);
        // The take should hold exactly this 600 ms of the two-channel tone once the second click
        // stops it.
        engine.advance(600);

        record->click();
        EXPECT_EQ(record->text(), kRecord);
        EXPECT_EQ(recorder.status(), Recorder::Idle);
        ASSERT_TRUE(recorder.hasRecording());
        EXPECT_EQ(recorder.recording()->durationMs(), 600);
        EXPECT_EQ(recorder.recording()->channels, 2);
        // Runs the posted report while this pass's panel still exists.
        deliver();
        panel.reset();
    }
}

TEST_F(PanelTest, SpectrumShowsInputWhileRecording) {
    make(Form::VoiceRepeat);
    auto* display = find<SpectrumView>("SpectrumDisplay");
    EXPECT_EQ(display->parentWidget()->objectName(), "sPanel_SpectrumDisp");
    EXPECT_EQ(display->backgroundColor(), SkinManager::instance().windowColor());
    EXPECT_TRUE(display->isPolling());
    recordButton()->click();
    engine.advance(200);
    // Polls once by hand, so the levels come from the 200 ms of input already captured.
    display->tick();
    ASSERT_EQ(int(display->levels().size()), display->bandCount());
    EXPECT_GT(*std::max_element(display->levels().begin(), display->levels().end()), 0.5f)
        << "the 440 Hz input shows";
    panel->setSpectrumOn(false);
    EXPECT_FALSE(display->isPolling());
    EXPECT_TRUE(display->levels().empty());
}

TEST_F(PanelTest, ListenDuringRecordingStopsThenPlaysBack) {
    for (Form form : {Form::VoiceRepeat, Form::Comparison}) {
        make(form);
        recordButton()->click();
        engine.advance(500);
        panel->setSpectrumOn(false);
        // Listening while recording ends the take first, so the 500 ms take is kept and then
        // played back.
        listenButton()->click();
        EXPECT_EQ(recordButton()->text(), kRecord);
        EXPECT_EQ(recorder.status(), Recorder::PlayingBack);
        ASSERT_TRUE(recorder.hasRecording());
        EXPECT_EQ(recorder.recording()->durationMs(), 500);
        EXPECT_EQ(panel->spectrumOn(), form == Form::VoiceRepeat);
        // 600 ms is longer than the 500 ms take, so playback has finished.
        engine.advance(600);
        EXPECT_EQ(recorder.status(), Recorder::Idle) << "the playback ends";
        deliver();
        panel.reset();
    }
}

TEST_F(PanelTest, ComparisonStopsJustAfter3500Ms) {
    make(Form::Comparison);
    auto* gauge = find<QProgressBar>("sGauge1");
    EXPECT_EQ(gauge->maximum(), 3500);
    recordButton()->click();
    engine.advance(1200);
    // The gauge follows elapsed recording milliseconds, up to the 3500 ms limit that is its
    // maximum.
    EXPECT_EQ(gauge->value(), 1200);
    engine.advance(2300);
    EXPECT_EQ(recordButton()->text(), kStop) << "3500 ms is not past the limit";
    EXPECT_EQ(gauge->value(), 3500);
    // The limit is passed only once elapsed time is over 3500, so this 100 ms step ends the take
    // at 3600 ms and the gauge returns to 0.
    engine.advance(100);
    EXPECT_EQ(recordButton()->text(), kRecord);
    EXPECT_EQ(recorder.status(), Recorder::Idle);
    EXPECT_EQ(gauge->value(), 0);
    ASSERT_TRUE(recorder.hasRecording());
    EXPECT_EQ(recorder.recording()->durationMs(), 3600);
}

TEST_F(PanelTest, VoiceRepeatFormHasNoTimeLimit) {
    make(Form::VoiceRepeat);
    recordButton()->click();
    engine.advance(5000);
    EXPECT_EQ(recordButton()->text(), kStop);
    EXPECT_EQ(recorder.status(), Recorder::Recording);
}

TEST_F(PanelTest, RecordingAndModelAreDrawnCentredOnOneTimeScale) {
    make(Form::Comparison);
    auto* model = find<WaveformPanel>("DrawPanel1");
    auto* voice = find<WaveformPanel>("DrawPanel2");
    const QSize area = voice->pictureArea();
    ASSERT_GT(area.width(), 100);

    recordButton()->click();
    engine.advance(1000);
    recordButton()->click();
    EXPECT_EQ(player.status(2), Player::Idle) << "loaded only when finalisation is reported";
    deliver();
    EXPECT_EQ(player.durationMs(2), 1000);
    ASSERT_TRUE(voice->hasPicture());
    // The picture width is the take's share of the 3500 ms scale; for example, a 1000 ms take in a
    // 700-pixel area is lround(1000 * 700 / 3500) = 200 pixels wide, centred at x = lround((700 -
    // 200) / 2) = 250.
    const int width = int(std::lround(1000.0 * area.width() / 3500));
    EXPECT_EQ(voice->picture().width(), width);
    EXPECT_EQ(voice->picture().height(), area.height());
    EXPECT_EQ(voice->pictureX(), int(std::lround((area.width() - width) / 2.0)));
    const SkinManager& skin = SkinManager::instance();
    // The corner is background in the skin's window colour, and the midpoint of the tone's trace
    // is drawn in the shadow colour.
    EXPECT_EQ(voice->picture().pixelColor(0, 0).rgb(), skin.windowColor().rgb());
    EXPECT_EQ(voice->picture().pixelColor(width / 2, area.height() / 2).rgb(),
              skin.shadowColor().rgb());
    EXPECT_FALSE(model->hasPicture());

    // The host plays a model in slot 1 and asks for its picture: the recording's stays.
    ASSERT_TRUE(player.loadPcm(1, sine(700, 300)));
    // Draws the 700 ms model in slot 1 on the same 3500 ms scale once deliver() runs the posted
    // analysis, and leaves the voice picture as it is.
    panel->analyseModel();
    deliver();
    ASSERT_TRUE(model->hasPicture());
    EXPECT_EQ(model->picture().width(),
              int(std::lround(700.0 * model->pictureArea().width() / 3500)));
    EXPECT_TRUE(voice->hasPicture());

    // A new recording clears the old picture at once.
    recordButton()->click();
    EXPECT_FALSE(voice->hasPicture());
    EXPECT_TRUE(model->hasPicture());
}

TEST_F(PanelTest, FailedFinalisationLoadsAndDrawsNothing) {
    make(Form::Comparison);
    auto* voice = find<WaveformPanel>("DrawPanel2");
    recordButton()->click();
    engine.advance(1000);
    recordButton()->click();
    deliver();
    ASSERT_EQ(player.durationMs(2), 1000);

    recordButton()->click();
    engine.advance(500);
    // Losing input partway through a take makes finalisation fail; the earlier 1000 ms take stays
    // in slot 2 while the panel clears its picture and goes back to idle.
    null->loseInput();
    engine.advance(100);
    deliver();
    EXPECT_FALSE(recorder.hasRecording());
    EXPECT_EQ(player.durationMs(2), 1000) << "slot 2 keeps what it had";
    EXPECT_FALSE(voice->hasPicture());
    EXPECT_EQ(recordButton()->text(), kRecord) << "the lost recording ended the panel's too";
}

class NoDeviceTest : public PanelTest {
  protected:
    // An empty list gives a backend with no input devices at all.
    NoDeviceTest() : PanelTest(QStringList{}) {}
};

// Without a device the record button records nothing and says why; listening stays quiet.
TEST_F(NoDeviceTest, ListsStayEmptyAndRecordSaysThereIsNoDevice) {
    for (Form form : {Form::VoiceRepeat, Form::Comparison}) {
        make(form);
        dialogs.clear();
        EXPECT_EQ(find<QComboBox>("ComboInputDevices")->count(), 0);
        EXPECT_EQ(find<QComboBox>("ComboInputChannels")->count(), 0);
        // With nothing to record from, the click shows one message and stays idle; the listen
        // click that follows adds no second one.
        recordButton()->click();
        EXPECT_EQ(recordButton()->text(), kRecord);
        EXPECT_EQ(recorder.status(), Recorder::Idle);
        EXPECT_EQ(dialogs.messageTexts(), QStringList{"没有找到录音设备，无法录音。"});
        listenButton()->click();
        EXPECT_EQ(recorder.status(), Recorder::Idle);
        EXPECT_EQ(dialogs.asked().size(), 1u);
        panel.reset();
    }
}

}  // namespace
