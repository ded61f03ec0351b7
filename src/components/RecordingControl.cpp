/*
 * Wraps the shared Recorder and Player for one recording panel. It turns device, input and volume
 * calls into simple results, runs the recording sequence, and turns the player's waveform analysis
 * reports into positioned pictures. Slot 1 holds the model sound and slot 2 the learner's
 * recording. marked_ decides which of the two an analysis report is drawn for, so analyseModel or
 * mark must be called before the report arrives. started_ records whether this object began the
 * recorder's current work, and the destructor relies on it.
 */
#include "components/RecordingControl.h"

#include "audio/Player.h"
#include "audio/Recorder.h"

#include <QtMath>
#include <algorithm>

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;
}  // namespace

RecordingControl::RecordingControl(Recorder& recorder, Player& player)
    : recorder_(recorder), player_(player), alive_(&recorder) {}

RecordingControl::~RecordingControl() {
    // alive_ is a QPointer on the recorder, so a recorder that is already destroyed is not
    // touched. A control that never started a recording or playback leaves the recorder alone.
    if (!alive_ || !started_) return;
    // A recording nobody will look at is dropped rather than finalised.
    if (recorder_.status() == Recorder::Recording)
        recorder_.abortRecording();
    else if (recorder_.status() == Recorder::PlayingBack)
        recorder_.stopPlayback();
}

QStringList RecordingControl::deviceNames() const {
    QStringList names;
    for (int i = 0; i < recorder_.deviceCount(); ++i) names << recorder_.deviceName(i);
    return names;
}

QStringList RecordingControl::inputNames(int device) const {
    QStringList names;
    for (int i = 0; i < recorder_.inputCount(device); ++i) names << recorder_.inputName(device, i);
    return names;
}

int RecordingControl::currentInput(int device) const {
    return recorder_.currentInput(device);
}

bool RecordingControl::changeDevice(int device) {
    if (recorder_.selectDevice(device) != 0) return false;
    // Only a device the recorder accepted becomes the fallback the panel returns to after a failed
    // choice.
    lastGoodDevice_ = device;
    return true;
}

std::optional<int> RecordingControl::selectInput(int device, int input) {
    if (recorder_.selectInput(device, input) != 0) return std::nullopt;
    const int volume = recorder_.inputVolume(device, input);
    if (volume < 0) return std::nullopt;
    // The volume is shown inverted: a volume of 70 puts the slider at 30.
    return 100 - volume;
}

void RecordingControl::setVolumeFromSlider(int device, int input, int slider) {
    recorder_.setInputVolume(device, input, 100 - slider);
}

void RecordingControl::prepare() {
    recorder_.prepare();
}

bool RecordingControl::startRecording(int device, int input) {
    // The previous recording is discarded and the recorder idled before the format is set, so each
    // recording starts from the same state.
    recorder_.discardRecording();
    recorder_.bringToIdle();
    recorder_.setRecordingFormat(kRate, kChannels);
    started_ = recorder_.startRecording(device, input, QString()) == 0;
    return started_;
}

void RecordingControl::bringToIdle() {
    recorder_.bringToIdle();
}

bool RecordingControl::isRecording() const {
    return recorder_.status() == Recorder::Recording;
}

bool RecordingControl::playBack() {
    recorder_.bringToIdle();
    const bool playing = recorder_.playRecording() == 0;
    // Once set, started_ stays true; a failed playback does not clear it.
    started_ = started_ || playing;
    return playing;
}

void RecordingControl::discard() {
    recorder_.discardRecording();
}

void RecordingControl::setColors(const QColor& background, const QColor& line) {
    background_ = background;
    line_ = line;
}

void RecordingControl::applyColors(int slot) {
    player_.setWaveformColors(slot, background_, line_);
}

void RecordingControl::analyseModel(int panelWidth) {
    marked_ = Sound::Model;
    player_.analyseWaveform(kModelSlot, columnsFor(player_.durationMs(kModelSlot), panelWidth));
}

bool RecordingControl::finalised(int result, int panelWidth) {
    if (result != 0) return false;
    player_.loadRecording(kRecordingSlot, recorder_);
    player_.analyseWaveform(kRecordingSlot,
                            columnsFor(player_.durationMs(kRecordingSlot), panelWidth));
    return true;
}

std::optional<RecordingControl::Placed> RecordingControl::analysisStopped(int slot, int width,
                                                                          QSize modelArea,
                                                                          QSize recordingArea) {
    if (slot != kModelSlot && slot != kRecordingSlot) return std::nullopt;
    lastWidth_ = width;
    applyColors(kModelSlot);
    applyColors(kRecordingSlot);
    // The marked sound is drawn, whichever of the two slots reported.
    const Sound target = marked_;
    // Only the marked sound's area is used. The picture is no wider than either the reported width
    // or that area.
    const QSize area = target == Sound::Model ? modelArea : recordingArea;
    const int pictureWidth = std::min(width, area.width());
    if (pictureWidth <= 0 || area.height() <= 0) return std::nullopt;
    const int source = target == Sound::Model ? kModelSlot : kRecordingSlot;
    Placed placed{target, player_.waveformPicture(source, pictureWidth, area.height()),
                  centredX(area.width(), pictureWidth)};
    // Only the model's picture is kept, so showModelPicture can redraw it without a new analysis.
    if (target == Sound::Model) modelPicture_ = placed;
    return placed;
}

int RecordingControl::columnsFor(qint64 durationMs, int panelWidth) {
    const int full = std::max(1, panelWidth);
    // Example: 1750 ms on a 400-pixel panel gives 1750 × 400 / 3500 = 200 columns. 7000 ms gives
    // 800, which is clamped to 400, and 0 ms gives 0, which is clamped to 1.
    const qint64 columns = qRound64(double(std::max<qint64>(0, durationMs)) * full / kAutoStopMs);
    return int(std::clamp<qint64>(columns, 1, full));
}

int RecordingControl::centredX(int panelWidth, int pictureWidth) {
    // Example: a 300-pixel picture in a 400-pixel panel starts at x = 50. A picture wider than the
    // panel gives a negative x.
    return qRound((panelWidth - pictureWidth) / 2.0);
}
