/*
 * Drives AudioEngine's capture and its recorder voice, and tracks whether it is recording, playing
 * back or idle. startRecording sets the capture gain and starts capture. stopRecording,
 * abortRecording and the engine's captureFailed all end in finishRecording, which collects the
 * captured Pcm, optionally writes a WAV and reports the result through a queued finalizationDone.
 * Device names, per-device volumes and per-device capture source lists are fetched when first
 * needed and then cached. playRecording plays the kept recording on kRecorderVoice, and the
 * engine's voiceFinished ends playback.
 */
#include "audio/Recorder.h"

#include "audio/AudioEngine.h"
#include "audio/CaptureInputs.h"
#include "audio/Spectrum.h"

#include <QMetaObject>
#include <algorithm>

namespace {
// Gain is volume / 50, so 50 gives 1.0 and 100 gives 2.0.
constexpr int kDefaultVolume = 50;  // unity gain
constexpr int kSpectrumSamples = 2048;
}  // namespace

Recorder::Recorder(AudioEngine& engine, QObject* parent)
    : QObject(parent), engine_(engine), inputs_(CaptureInputs::system()) {
    connect(&engine_, &AudioEngine::voiceFinished, this, &Recorder::onVoiceFinished);
    connect(&engine_, &AudioEngine::captureProgress, this, [this](qint64 frames) {
        // Frames to milliseconds: 22050 frames at a rate of 44100 give 500 ms.
        if (recordingActive_) emit recordingDuration(int(frames * 1000 / AudioEngine::kRate));
    });
    connect(&engine_, &AudioEngine::captureFailed, this, [this] {
        // A lost device ends the recording with kDeviceLost, which drops the captured audio.
        if (recordingActive_) finishRecording(kDeviceLost);
    });
}

Recorder::~Recorder() {
    // Stops capture directly, so no finalizationDone is queued from here.
    if (recordingActive_) engine_.stopCapture();
    engine_.stopVoice(AudioEngine::kRecorderVoice);
}

const QStringList& Recorder::devices() const {
    // volumes_ is made here, one entry per device; validDevice() goes through deviceCount() and so
    // through this, which creates volumes_ before gainOf or inputVolume index it.
    if (!devices_) {
        devices_ = engine_.backend().inputDevices();
        volumes_.assign(size_t(devices_->size()), kDefaultVolume);
    }
    return *devices_;
}

int Recorder::deviceCount() const {
    return int(devices().size());
}

QString Recorder::deviceName(int device) const {
    // QStringList::value gives an empty string for an index out of range.
    return devices().value(device);
}

int Recorder::selectDevice(int device) {
    // Only stores selectedDevice_; startRecording takes its own device argument.
    if (device < 0 || device >= deviceCount() || !engine_.backend().canOpenInput(device)) return -1;
    selectedDevice_ = device;
    return 0;
}

void Recorder::setCaptureInputs(std::unique_ptr<CaptureInputs> inputs) {
    inputs_ = std::move(inputs);
    // The cached source lists came from the previous inputs, so they are dropped.
    sources_.clear();
}

const QStringList& Recorder::sourcesOf(int device) const {
    auto it = sources_.find(device);
    // Each device's sources are asked for once; without a CaptureInputs the empty list makes the
    // device its own single input.
    if (it == sources_.end())
        it = sources_.insert(device, inputs_ ? inputs_->names(deviceName(device)) : QStringList());
    return *it;
}

int Recorder::inputCount(int device) const {
    if (!validDevice(device)) return 0;
    // A device without selectable sources still reports one input.
    return std::max<int>(1, int(sourcesOf(device).size()));
}

QString Recorder::inputName(int device, int input) const {
    if (!validDevice(device) || input < 0 || input >= inputCount(device)) return QString();
    const QStringList& sources = sourcesOf(device);
    return sources.isEmpty() ? deviceName(device) : sources.at(input);
}

int Recorder::currentInput(int device) const {
    if (!validDevice(device)) return -1;
    if (sourcesOf(device).isEmpty()) return 0;
    // A non-empty list means inputs_ was set when it was cached, because replacing inputs_ clears
    // the cache; a negative current() is shown as input 0.
    return std::max(0, inputs_->current(deviceName(device)));
}

int Recorder::selectInput(int device, int input) {
    if (!validDevice(device) || input < 0 || input >= inputCount(device)) return -1;
    // There is nothing to switch: the device's single input is already in use.
    if (sourcesOf(device).isEmpty()) return 0;
    return inputs_->select(deviceName(device), input) ? 0 : -1;
}

int Recorder::inputVolume(int device, int input) const {
    if (!validDevice(device) || input < 0 || input >= inputCount(device)) return -1;
    // One volume per device, so input is only range-checked.
    return volumes_[size_t(device)];
}

int Recorder::setInputVolume(int device, int input, int volume) {
    if (!validDevice(device) || input < 0 || input >= inputCount(device)) return -1;
    volumes_[size_t(device)] = std::clamp(volume, 0, 100);
    // The new gain is applied live only when it is for the device being recorded.
    if (recordingActive_ && device == recordingDevice_) engine_.setCaptureGain(gainOf(device));
    return 0;
}

float Recorder::gainOf(int device) const {
    return float(volumes_[size_t(device)]) / kDefaultVolume;
}

int Recorder::status() const {
    if (recordingActive_) return Recording;
    if (playing_) return PlayingBack;
    return Idle;
}

int Recorder::stopRecording() {
    return recordingActive_ ? finishRecording(kSuccess) : -1;
}

int Recorder::abortRecording() {
    return recordingActive_ ? finishRecording(kAborted) : -1;
}

int Recorder::stopPlayback() {
    if (!playing_) return -1;
    playing_ = false;
    engine_.stopVoice(AudioEngine::kRecorderVoice);
    return 0;
}

void Recorder::bringToIdle() {
    switch (status()) {
        case Recording:
            stopRecording();
            break;
        case PlayingBack:
            stopPlayback();
            break;
        default:
            break;
    }
}

void Recorder::prepare() {
    // Nothing to warm up: the streams open on demand. Kept for the call order of the panel.
}

int Recorder::setRecordingFormat(int rate, int channels) {
    // Only the engine's rate is accepted; channels_ only decides, when the recording ends, whether
    // it is mixed down to mono.
    if (rate != AudioEngine::kRate || (channels != 1 && channels != 2)) return -1;
    channels_ = channels;
    return 0;
}

int Recorder::startRecording(int device, int input, const QString& fileName) {
    if (!validDevice(device) || input < 0 || input >= inputCount(device)) return -1;
    // A running recording is ended as kSuccess, which queues its finalizationDone first.
    bringToIdle();
    // Set before capture starts so the first samples already get the gain.
    engine_.setCaptureGain(gainOf(device));
    // -2 tells a device that would not open apart from the -1 of bad arguments.
    if (!engine_.startCapture(device)) return -2;
    recordingActive_ = true;
    recordingDevice_ = device;
    fileName_ = fileName;
    return 0;
}

int Recorder::finishRecording(int result) {
    // Cleared first so captureProgress or captureFailed handled after this point are ignored.
    recordingActive_ = false;
    Pcm captured = engine_.stopCapture();
    // A successful stop that captured no frames is reported as kNothingRecorded.
    if (result == kSuccess && captured.isEmpty()) result = kNothingRecorded;
    if (result == kSuccess) {
        auto pcm = std::make_shared<Pcm>(channels_ == 2 ? std::move(captured)
                                                        : pcm::withChannels(captured, 1));
        // A failed write still keeps the recording in memory; only the result changes to
        // kFileNotWritten.
        if (!fileName_.isEmpty() && !pcm::writeWav(fileName_, *pcm)) result = kFileNotWritten;
        recording_ = std::move(pcm);
    } else {
        recording_.reset();
    }
    // Finalisation is reported later, as a device would, never inside the stop call.
    QMetaObject::invokeMethod(
        this, [this, result] { emit finalizationDone(result); }, Qt::QueuedConnection);
    // Always 0: the outcome arrives only through finalizationDone.
    return 0;
}

void Recorder::discardRecording() {
    recording_.reset();
}

int Recorder::playRecording() {
    // A running recording is kept as kSuccess first, so that recording is the one played.
    if (recordingActive_) stopRecording();
    if (!recording_ || recording_->isEmpty()) return -1;
    // Mono recordings are widened into a stereo copy; stereo ones are played from the shared Pcm.
    auto clip = recording_->channels == 2
                    ? recording_
                    : std::make_shared<const Pcm>(pcm::withChannels(*recording_, 2));
    engine_.startVoice(AudioEngine::kRecorderVoice, std::move(clip), 0, 100);
    playing_ = true;
    return 0;
}

void Recorder::onVoiceFinished(int voice) {
    // playing_ is already false after stopPlayback, so playbackDone only marks a natural end.
    if (voice != AudioEngine::kRecorderVoice || !playing_) return;
    playing_ = false;
    emit playbackDone();
}

std::vector<float> Recorder::spectrum(int bands) const {
    const std::vector<float> samples = recordingActive_ ? engine_.recentInput(kSpectrumSamples)
                                                        : engine_.recentOutput(kSpectrumSamples);
    return spectrum::bands(samples, AudioEngine::kRate, bands);
}
