#pragma once

#include "audio/AudioBackend.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A device that is not there: it consumes output and produces input (silence or a sine)
// at real-time pace, at a set speed factor, or only when stepped with pump(). The
// callbacks see exactly what a device would give them, so every event still happens.
class NullBackend final : public AudioBackend {
  public:
    struct Options {
        QStringList inputDevices{QStringLiteral("Null Input")};
        double speed = 1.0;  // times real time; 0 = moves only when pumped
    };

    NullBackend();
    explicit NullBackend(Options options);
    ~NullBackend() override;

    QString name() const override { return QStringLiteral("null"); }
    bool runsByItself() const override { return speed_ > 0; }

    bool startOutput(AudioSink* sink) override;
    void stopOutput() override;
    QStringList inputDevices() const override { return options_.inputDevices; }
    bool canOpenInput(int device) const override;
    bool startInput(int device, AudioSource* source) override;
    void stopInput() override;
    bool inputFailed() const override { return lost_; }

    // Runs the output and input callbacks for frames frames on the calling thread; frames
    // 0 still makes one output call (finished clips are noticed). For the manual pace.
    void pump(int frames);

    double speed() const { return speed_; }
    // Changes the pace; 0 stops the clock thread. The engine calls this, since it must
    // start or stop its own service thread with it.
    void setSpeed(double speed);

    // Test controls.
    void setInputTone(double hz, float amplitude);
    void setInputAccessible(int device, bool accessible);
    void loseInput();  // the open input device goes away: no more input, inputFailed()

  private:
    void paceLoop();
    void startClock();
    void stopClock();

    Options options_;
    double speed_ = 0;
    std::thread clock_;
    std::atomic<bool> clockRunning_{false};
    std::mutex mutex_;  // the "driver" lock between the clock and start/stop calls
    AudioSink* sink_ = nullptr;
    AudioSource* source_ = nullptr;
    std::vector<float> outBuffer_;
    std::vector<float> inBuffer_;
    std::vector<bool> accessible_;
    double toneHz_ = 0;
    float toneAmplitude_ = 0;
    double phase_ = 0;
    std::atomic<bool> lost_{false};
};
