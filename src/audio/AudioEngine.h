#pragma once

#include "audio/AudioBackend.h"
#include "audio/DecodeWorker.h"
#include "audio/DecodedClip.h"
#include "audio/Pcm.h"
#include "audio/SpscRing.h"

#include <QObject>
#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class NullBackend;
class PlayItem;

// The sound engine under Player and Recorder: one output stream mixing five voices
// (player slots 0..3 and the recorder's playback, voice 4) and one input stream for
// recording, both 44100 Hz stereo.
//
// Threads: the public methods and the signals belong to the GUI thread. The device's
// callbacks only read prepared buffers through lock-free rings and atomics. A service
// thread (when the backend runs by itself) fills the rings, empties the input ring and
// asks the GUI thread to deliver events. A decode worker decodes the rest of loaded clips
// while the first block already plays; the service side takes what it has published.
// With the Null backend at manual pace no thread moves time: advance() first waits for the
// decode worker (so every stepped run hears the same), then moves time and delivers the
// events before returning.
// Tests build it on a NullBackend with speed 0 (or call setNullSpeed(0)) and step it;
// Player::finishNow() ends one slot's clip at once. The engine must outlive the Player and
// Recorder made on it.
class AudioEngine : public QObject, private AudioSink, private AudioSource {
    Q_OBJECT

  public:
    static constexpr int kRate = AudioBackend::kRate;
    static constexpr int kVoices = 5;
    static constexpr int kRecorderVoice = 4;

    // With the backend chosen for this machine (createAudioBackend()), started on a thread of
    // its own: clips can be started at once and play when the device is up.
    explicit AudioEngine(QObject* parent = nullptr);
    explicit AudioEngine(std::unique_ptr<AudioBackend> backend, QObject* parent = nullptr);
    ~AudioEngine() override;

    AudioBackend& backend() { return startedBackend(); }
    NullBackend* nullBackend() const;

    // Voices. The clip must be 44100 Hz stereo; tempo -50..+50, volume 0..100. A clip still
    // arriving from its decoder plays what has arrived and goes on as the rest comes.
    void startVoice(int voice, std::shared_ptr<const DecodedClip> clip, double tempo, int volume);
    void startVoice(int voice, std::shared_ptr<const Pcm> clip, double tempo, int volume);
    void stopVoice(int voice);  // no finished event
    void setVoiceVolume(int voice, int volume);
    bool isVoicePlaying(int voice) const;
    qint64 voicePositionMs(int voice) const;
    void finishVoiceNow(int voice);  // jumps to the end: the finished event follows

    // Hands a decoder whose first block is done to the decode worker; clipsDecoded follows
    // on the GUI thread when it (or any other clip) is complete.
    void decodeRest(std::unique_ptr<ClipDecoder> decoder);
    // Null backend at manual pace only: waits until the decode worker has finished every
    // clip, so stepped tests are the same every run. Elsewhere it returns at once.
    void settleDecoding();

    // Recording from an input device, with a software gain.
    bool startCapture(int device);
    Pcm stopCapture();  // all that was captured, 44100 Hz stereo
    bool isCapturing() const { return capturing_.load(); }
    qint64 capturedFrames() const { return captured_.load(); }
    void setCaptureGain(float gain) { captureGain_.store(gain); }

    // The newest count mono samples of the output mix or of the input, for a spectrum.
    std::vector<float> recentOutput(int count) const;
    std::vector<float> recentInput(int count) const;

    // Null backend only: speed factor of its clock; 0 = manual, moved by advance().
    void setNullSpeed(double speed);
    // Manual pace only: runs ms of output and input in 10 ms blocks, delivering the events
    // of each block before the next; advance(0) still notices finished and skipped clips.
    void advance(int ms);

  signals:
    void voiceFinished(int voice);
    void captureProgress(qint64 frames);  // about every 100 ms of recording
    void captureFailed();                 // the input device went away
    void clipsDecoded();                  // one or more clips have been decoded to the end

  private:
    struct Scope {
        static constexpr unsigned kSize = 8192;
        std::array<std::atomic<float>, kSize> samples{};
        std::atomic<unsigned> position{0};
        void write(const float* stereo, int frames, int channels) noexcept;
        std::vector<float> newest(int count) const;
    };

    bool event(QEvent* event) override;
    void render(float* out, int frames) noexcept override;
    void capture(const float* in, int frames, int channels) noexcept override;

    void startDevice();  // backend_ set: output started (or silence), service thread running
    AudioBackend& startedBackend() const;  // waits for the device's start

    struct Retired;
    void service();       // under mutex_, manual pace: production, capture and freeing in one go
    void drainCapture();  // under mutex_
    std::vector<Retired> takeFreeable();  // under mutex_: items no callback can still hold
    bool deliveryWanted();                // under mutex_, service side
    void deliver();
    void startServiceThread();
    void stopServiceThread();
    void retire(int voice);  // under mutex_

    std::unique_ptr<AudioBackend> backend_;  // set once the starter has finished
    mutable std::thread starter_;
    // Guards items_, retired_ and the capture buffer between the GUI and the service thread;
    // never taken by the callbacks, and not held while the service thread produces or frees.
    mutable std::mutex mutex_;

    // Voices: items_ is changed by the GUI thread under mutex_; live_ is what the callback
    // sees. A replaced item is freed once no callback can still hold it (epochs).
    std::array<std::unique_ptr<PlayItem>, kVoices> items_;
    std::array<std::atomic<PlayItem*>, kVoices> live_{};
    struct Retired {
        std::unique_ptr<PlayItem> item;
        quint64 epoch;
    };
    std::vector<Retired> retired_;
    std::atomic<quint64> renderEntered_{0};
    std::atomic<quint64> renderLeft_{0};

    // Capture: the input callback writes captureRing_; the service side moves it on.
    SpscRing<float> captureRing_;
    std::vector<float> captureScratch_;  // input callback only
    std::vector<float> captureBuffer_;   // under mutex_
    std::atomic<bool> capturing_{false};
    std::atomic<qint64> captured_{0};
    std::atomic<float> captureGain_{1.0f};
    qint64 postedTenths_ = 0;   // service side: 100 ms steps a delivery was asked for
    qint64 emittedTenths_ = 0;  // GUI side: 100 ms steps reported
    bool failurePosted_ = false;
    bool failureReported_ = false;

    Scope outputScope_;
    Scope inputScope_;

    std::thread service_;
    std::condition_variable wake_;
    bool stopService_ = false;  // under mutex_
    std::atomic<bool> deliveryQueued_{false};
    double pendingFrames_ = 0;  // manual clock: fraction of a frame owed
    std::atomic<bool> decodedQueued_{false};
    DecodeWorker decoder_;  // last: stopped first, before anything it posts to goes
};
