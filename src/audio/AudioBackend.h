#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// The output callback: fill frames of interleaved stereo at 44100 Hz. Runs on the device's
// thread: it must not lock, allocate, log or touch Qt.
class AudioSink {
  public:
    virtual void render(float* out, int frames) noexcept = 0;

  protected:
    ~AudioSink() = default;
};

// The input callback: frames of interleaved samples with the given channel count at
// 44100 Hz. Same rules as AudioSink.
class AudioSource {
  public:
    virtual void capture(const float* in, int frames, int channels) noexcept = 0;

  protected:
    ~AudioSource() = default;
};

// A sound device layer: one output stream and at most one input stream at a time, both at
// 44100 Hz. All methods are called from non-callback threads, one at a time.
class AudioBackend {
  public:
    static constexpr int kRate = 44100;

    virtual ~AudioBackend() = default;
    virtual QString name() const = 0;
    // True when the backend calls the sink and source by itself (a device, or the Null
    // backend running on its own clock); false when someone must step it.
    virtual bool runsByItself() const = 0;

    virtual bool startOutput(AudioSink* sink) = 0;
    virtual void stopOutput() = 0;

    virtual QStringList inputDevices() const = 0;
    // Whether the device can be opened for recording at 44100 Hz now.
    virtual bool canOpenInput(int device) const = 0;
    virtual bool startInput(int device, AudioSource* source) = 0;
    virtual void stopInput() = 0;
    // True when the open input has stopped delivering (the device went away).
    virtual bool inputFailed() const = 0;
};

// The backend for this machine: PortAudio when an output device exists and VOCALO_AUDIO is
// not "null"; otherwise the Null backend (real-time pace). VOCALO_AUDIO values:
//   "null"          Null backend at real-time pace with one silent input device
//   "null:manual"   Null backend that only moves when stepped (tests)
//   "null:<factor>" Null backend at <factor> times real time, e.g. "null:4"
// Without a device the Null backend offers no input devices, so nothing can be recorded.
std::unique_ptr<AudioBackend> createAudioBackend();
