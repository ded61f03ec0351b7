/*
 * Simulates an audio device. While the speed is above zero, a clock thread wakes every 10 ms and
 * calls pump() with the frames that much time is worth at that speed; at speed zero only direct
 * pump() calls move it. pump() holds the driver mutex while it hands the sink an output buffer and
 * fills the source's input with a sine, so start and stop calls never overlap a callback. Each
 * callback gets at most 1024 stereo frames.
 */
#include "audio/NullBackend.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace {
// The largest number of frames given to one callback; both buffers are sized for this many stereo
// frames.
constexpr int kMaxBlock = 1024;
constexpr auto kTick = std::chrono::milliseconds(10);
}  // namespace

NullBackend::NullBackend() : NullBackend(Options{}) {}

NullBackend::NullBackend(Options options) : options_(std::move(options)) {
    outBuffer_.resize(size_t(kMaxBlock) * 2);
    inBuffer_.resize(size_t(kMaxBlock) * 2);
    accessible_.assign(size_t(options_.inputDevices.size()), true);
    setSpeed(options_.speed);
}

NullBackend::~NullBackend() {
    stopClock();
}

void NullBackend::setSpeed(double speed) {
    // The clock thread is joined before speed_ changes, so it never reads a half-changed pace; a
    // negative speed counts as zero and leaves the clock stopped.
    stopClock();
    speed_ = speed > 0 ? speed : 0;
    if (speed_ > 0) startClock();
}

void NullBackend::startClock() {
    clockRunning_ = true;
    clock_ = std::thread([this] { paceLoop(); });
}

void NullBackend::stopClock() {
    clockRunning_ = false;
    if (clock_.joinable()) clock_.join();
}

void NullBackend::paceLoop() {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    // Each tick owes kRate × speed × 0.01 frames. Only the whole part is pumped and the fraction
    // carries over, so an owed 220.5 gives 220 now and adds 0.5 to the next tick.
    double owed = 0;  // frames due but not yet produced
    while (clockRunning_) {
        next += kTick;
        std::this_thread::sleep_until(next);
        const auto now = Clock::now();
        // Without this reset, sleep_until would return at once for every missed tick and pump them
        // all in a burst; instead the missed time is dropped.
        if (now - next > std::chrono::milliseconds(200)) next = now;  // after a stall, no burst
        owed += kRate * speed_ * std::chrono::duration<double>(kTick).count();
        const int frames = int(owed);
        owed -= frames;
        pump(frames);
    }
}

bool NullBackend::startOutput(AudioSink* sink) {
    std::lock_guard lock(mutex_);
    sink_ = sink;
    return true;
}

void NullBackend::stopOutput() {
    std::lock_guard lock(mutex_);
    sink_ = nullptr;
}

bool NullBackend::canOpenInput(int device) const {
    return device >= 0 && device < int(accessible_.size()) && accessible_[size_t(device)];
}

bool NullBackend::startInput(int device, AudioSource* source) {
    if (!canOpenInput(device)) return false;
    std::lock_guard lock(mutex_);
    source_ = source;
    lost_ = false;
    phase_ = 0;
    return true;
}

void NullBackend::stopInput() {
    std::lock_guard lock(mutex_);
    source_ = nullptr;
    lost_ = false;
}

void NullBackend::setInputTone(double hz, float amplitude) {
    std::lock_guard lock(mutex_);
    toneHz_ = hz;
    toneAmplitude_ = amplitude;
}

void NullBackend::setInputAccessible(int device, bool accessible) {
    if (device >= 0 && device < int(accessible_.size())) accessible_[size_t(device)] = accessible;
}

void NullBackend::loseInput() {
    std::lock_guard lock(mutex_);
    // Only an open input can be lost; startInput() and stopInput() clear the flag again.
    if (source_) lost_ = true;
}

void NullBackend::pump(int frames) {
    std::lock_guard lock(mutex_);
    // The do-while makes a call with 0 frames still reach render() once; larger counts are split,
    // so 2500 frames go out as 1024, 1024 and 452.
    do {
        const int n = std::min(frames, kMaxBlock);
        if (sink_) sink_->render(outBuffer_.data(), n);
        if (source_ && !lost_ && n > 0) {
            const double step = 2 * std::numbers::pi * toneHz_ / kRate;
            for (int i = 0; i < n; ++i) {
                const auto v = float(toneAmplitude_ * std::sin(phase_));
                // The same sample goes to both channels.
                inBuffer_[size_t(2 * i)] = inBuffer_[size_t(2 * i + 1)] = v;
                // Wrapping the phase to 0..2π keeps sin() precise over long runs.
                phase_ = std::fmod(phase_ + step, 2 * std::numbers::pi);
            }
            source_->capture(inBuffer_.data(), n, 2);
        }
        frames -= n;
    } while (frames > 0);
}
