#pragma once

#include "audio/Pcm.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class AudioEngine;
class CaptureInputs;

// The shared sound recorder: records from an input device into memory and plays the last
// recording back. GUI thread only; events arrive on the GUI thread.
//
// The operations of the recorder component, by method:
//   devices: deviceCount(), deviceName(), selectDevice() (0 = success)
//   inputs: inputCount(), inputName(), currentInput(), selectInput() (0 = success),
//           inputVolume(), setInputVolume()  (a software gain: 50 = as captured, 100 = x2)
//   status -> status(); its stop operations: Recording -> stopRecording(),
//           PlayingBack -> stopPlayback(); abortRecording() ends a recording without
//           keeping it (finalisation result kAborted); bringToIdle() picks the right one
//   preparation call -> prepare()       recording format -> setRecordingFormat()
//   start recording -> startRecording() (an empty file name records into memory)
//   discard recording -> discardRecording()   play recording -> playRecording()
//   spectrum display data -> spectrum()
// Events: recordingDuration(ms) about every 100 ms while recording; finalizationDone(result)
// after a recording ends (0 = success, then recording() holds it); playbackDone() when the
// played-back recording ends. A device's inputs are the sound system's capture sources where it
// has them (CaptureInputs); a device without selectable inputs has one input named after the
// device. The input volume is a software gain per device, whatever the input.
class Recorder : public QObject {
    Q_OBJECT

  public:
    enum Status { Idle = 1, Recording = 2, PlayingBack = 3 };
    enum Result {
        kSuccess = 0,
        kDeviceLost = 1,
        kAborted = 2,
        kFileNotWritten = 3,
        kNothingRecorded = 4
    };

    explicit Recorder(AudioEngine& engine, QObject* parent = nullptr);
    ~Recorder() override;

    // Replaces the sound system's capture sources (tests).
    void setCaptureInputs(std::unique_ptr<CaptureInputs> inputs);

    int deviceCount() const;
    QString deviceName(int device) const;
    int selectDevice(int device);

    int inputCount(int device) const;
    QString inputName(int device, int input) const;
    int currentInput(int device) const;
    int selectInput(int device, int input);
    int inputVolume(int device, int input) const;  // -1 for an unknown device or input
    int setInputVolume(int device, int input, int volume);

    int status() const;
    int stopRecording();
    int stopPlayback();
    int abortRecording();
    void bringToIdle();
    void prepare();

    // 44100 Hz with 1 or 2 channels; anything else returns non-zero and keeps the format.
    int setRecordingFormat(int rate, int channels);
    // Records from device and input; a non-empty fileName also gets a WAV copy when the
    // recording ends. Non-zero when the device or input is unknown or cannot be opened.
    int startRecording(int device, int input, const QString& fileName = QString());
    void discardRecording();
    bool hasRecording() const { return recording_ != nullptr; }
    std::shared_ptr<const Pcm> recording() const { return recording_; }
    // Plays the last recording (non-zero when there is none).
    int playRecording();

    // Levels 0..1 of bands log-spaced bands of the newest audio: the input while
    // recording, otherwise what is being played.
    std::vector<float> spectrum(int bands) const;

  signals:
    void recordingDuration(int ms);
    void finalizationDone(int result);
    void playbackDone();

  private:
    int finishRecording(int result);
    void onVoiceFinished(int voice);
    float gainOf(int device) const;
    bool validDevice(int device) const { return device >= 0 && device < deviceCount(); }
    // The device's own inputs, empty when it has no choice (read once per device).
    const QStringList& sourcesOf(int device) const;
    // The input devices, asked for when first needed: the engine may still be opening its
    // device when the recorder is made.
    const QStringList& devices() const;

    AudioEngine& engine_;
    mutable std::optional<QStringList> devices_;
    std::unique_ptr<CaptureInputs> inputs_;
    mutable QHash<int, QStringList> sources_;
    int selectedDevice_ = 0;
    mutable std::vector<int> volumes_;  // per device, made with devices_
    int channels_ = 2;
    bool recordingActive_ = false;
    bool playing_ = false;
    int recordingDevice_ = -1;
    QString fileName_;
    std::shared_ptr<const Pcm> recording_;
};
