#pragma once

#include "audio/AudioBackend.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

// Sound devices through PortAudio: the default output device, and the input devices of the
// default host API. The ALSA/JACK chatter PortAudio causes on stderr is silenced.
class PortAudioBackend final : public AudioBackend {
  public:
    // nullptr when PortAudio cannot start or there is no output device.
    static std::unique_ptr<PortAudioBackend> create();
    ~PortAudioBackend() override;

    QString name() const override { return QStringLiteral("portaudio"); }
    bool runsByItself() const override { return true; }

    bool startOutput(AudioSink* sink) override;
    void stopOutput() override;
    QStringList inputDevices() const override { return inputNames_; }
    bool canOpenInput(int device) const override;
    bool startInput(int device, AudioSource* source) override;
    void stopInput() override;
    bool inputFailed() const override;

    struct Callbacks;  // the stream callbacks (PortAudioBackend.cpp)

  private:
    PortAudioBackend() = default;

    void* output_ = nullptr;  // PaStream*
    void* input_ = nullptr;
    int outputDevice_ = -1;
    AudioSink* sink_ = nullptr;
    AudioSource* source_ = nullptr;
    int inputChannels_ = 0;
    std::vector<int> inputIndex_;  // our device number -> PortAudio device index
    QStringList inputNames_;
    std::atomic<quint64> inputCalls_{0};
    // Watchdog of the input (service thread only).
    mutable quint64 seenCalls_ = 0;
    mutable std::chrono::steady_clock::time_point lastProgress_;
};
