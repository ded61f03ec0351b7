/*
 * Mixes the voices' play items in the output callback and copies the input callback into a ring,
 * while a service thread, or advance() at manual pace, fills play buffers, moves captured samples
 * to a growing buffer and frees replaced items. Callbacks touch only atomics, preallocated scratch
 * and the ring; the GUI thread swaps items under mutex_ and publishes them through live_. Other
 * threads post custom events, so the signals are emitted on the GUI thread.
 */
#include "audio/AudioEngine.h"

#include "audio/NullBackend.h"
#include "audio/PlayItem.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace {
constexpr qint64 kPrefillFrames = 4096;         // produced before a clip goes live: ~93 ms
// In frames; the ring holds twice as many floats, one per stereo channel.
constexpr size_t kCaptureRingFrames = 1 << 17;  // ~3 s
constexpr int kCaptureChunk = 1024;
constexpr int kBlockFrames = AudioEngine::kRate / 100;  // manual clock step: 10 ms
constexpr auto kServicePeriod = std::chrono::milliseconds(5);
const QEvent::Type kDeliverEvent = QEvent::Type(QEvent::registerEventType());
const QEvent::Type kDecodedEvent = QEvent::Type(QEvent::registerEventType());
// The scopes and the capture gain are atomics used from the callbacks, which must not lock.
static_assert(std::atomic<float>::is_always_lock_free);
}  // namespace

// One mono sample per frame, the mean of the first two channels or the only one; position wraps as
// unsigned, and since 8192 divides 2^32, at % kSize stays continuous across the wrap.
void AudioEngine::Scope::write(const float* in, int frames, int channels) noexcept {
    unsigned at = position.load(std::memory_order_relaxed);
    for (int f = 0; f < frames; ++f, ++at) {
        const float* frame = in + qsizetype(f) * channels;
        const float mono = channels > 1 ? 0.5f * (frame[0] + frame[1]) : frame[0];
        samples[at % kSize].store(mono, std::memory_order_relaxed);
    }
    position.store(at, std::memory_order_release);
}

// With position 10 and count 4 it reads slots 6 to 9, oldest first; slots never written read as
// zero.
std::vector<float> AudioEngine::Scope::newest(int count) const {
    count = std::clamp(count, 0, int(kSize));
    std::vector<float> out(static_cast<size_t>(count));
    const unsigned end = position.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
        out[size_t(i)] =
            samples[(end - unsigned(count) + unsigned(i)) % kSize].load(std::memory_order_relaxed);
    return out;
}

// Delegates with no backend, so nothing starts there; the starter thread makes and starts the
// device, and startedBackend() joins it before the device is used.
AudioEngine::AudioEngine(QObject* parent) : AudioEngine(nullptr, parent) {
    // Finding and opening the machine's device can take longer than the whole main window:
    // it happens beside the window's start-up, and what needs the device waits for it.
    starter_ = std::thread([this] {
        backend_ = createAudioBackend();
        startDevice();
    });
}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend, QObject* parent)
    : QObject(parent),
      backend_(std::move(backend)),
      captureRing_(kCaptureRingFrames * 2),
      decoder_([this] {
          // Runs on the decode thread; the flag keeps at most one clipsDecoded event queued until
          // event() clears it.
          if (!decodedQueued_.exchange(true))
              QCoreApplication::postEvent(this, new QEvent(kDecodedEvent));
      }) {
    captureScratch_.resize(size_t(kCaptureChunk) * 2);
    if (backend_) startDevice();
}

void AudioEngine::startDevice() {
    if (!backend_->startOutput(this)) {
        // A device that cannot play: carry on silently at real-time pace.
        NullBackend::Options silent;
        silent.inputDevices.clear();
        backend_ = std::make_unique<NullBackend>(silent);
        backend_->startOutput(this);
    }
    if (backend_->runsByItself()) startServiceThread();
}

AudioBackend& AudioEngine::startedBackend() const {
    // Joining makes backend_ visible to this thread; once joined, later calls return at once.
    if (starter_.joinable()) starter_.join();
    return *backend_;
}

AudioEngine::~AudioEngine() {
    startedBackend();
    stopServiceThread();
    backend_->stopInput();
    backend_->stopOutput();
    backend_.reset();
}

NullBackend* AudioEngine::nullBackend() const {
    return dynamic_cast<NullBackend*>(&startedBackend());
}

// ---- callbacks: no locks, no allocation, no Qt ----

void AudioEngine::render(float* out, int frames) noexcept {
    // renderEntered_ counts renders begun and renderLeft_ the last one ended. An item retired
    // while renderEntered_ was 7 may be held by render 7 and is freed once renderLeft_ reaches 7;
    // render 8 already loads the null that retire() stored.
    const quint64 epoch = renderEntered_.fetch_add(1) + 1;
    std::fill(out, out + qsizetype(frames) * 2, 0.0f);
    for (auto& live : live_)
        if (PlayItem* item = live.load()) item->mixInto(out, frames);
    outputScope_.write(out, frames, 2);
    renderLeft_.store(epoch);
}

void AudioEngine::capture(const float* in, int frames, int channels) noexcept {
    if (!capturing_.load(std::memory_order_acquire) || channels <= 0) return;
    inputScope_.write(in, frames, channels);
    const float gain = captureGain_.load(std::memory_order_relaxed);
    // Chunks of 1024 frames fit the preallocated scratch: 2500 frames go as 1024, 1024 and 452.
    // Mono input fills both channels, each sample clamped to -1..1 after the gain.
    for (int done = 0; done < frames; done += kCaptureChunk) {
        const int n = std::min(kCaptureChunk, frames - done);
        for (int f = 0; f < n; ++f) {
            const float* frame = in + qsizetype(done + f) * channels;
            captureScratch_[size_t(2 * f)] = std::clamp(frame[0] * gain, -1.0f, 1.0f);
            captureScratch_[size_t(2 * f + 1)] =
                std::clamp(frame[channels > 1 ? 1 : 0] * gain, -1.0f, 1.0f);
        }
        const size_t written = captureRing_.write(captureScratch_.data(), size_t(n) * 2);
        // Counts only what the ring accepted; frames a full ring drops are neither counted nor
        // kept.
        captured_.fetch_add(qint64(written / 2), std::memory_order_release);
    }
}

// ---- service side ----

void AudioEngine::service() {
    // Manual pace: production runs under the caller's lock, and the freeable items are destroyed
    // at the end of the statement.
    for (auto& item : items_)
        if (item) item->produce();
    drainCapture();
    takeFreeable();
}

void AudioEngine::drainCapture() {
    captureRing_.consume(captureRing_.readable(), [this](const float* part, size_t count) {
        captureBuffer_.insert(captureBuffer_.end(), part, part + count);
    });
}

std::vector<AudioEngine::Retired> AudioEngine::takeFreeable() {
    const quint64 left = renderLeft_.load();
    // Keeps retirement order: items no render can still hold come first and are moved out; the
    // rest wait for a later round.
    const auto firstKept = std::stable_partition(
        retired_.begin(), retired_.end(), [left](const Retired& r) { return r.epoch <= left; });
    std::vector<Retired> freeable(std::make_move_iterator(retired_.begin()),
                                  std::make_move_iterator(firstKept));
    retired_.erase(retired_.begin(), firstKept);
    return freeable;
}

bool AudioEngine::deliveryWanted() {
    bool wanted = false;
    for (auto& item : items_) {
        if (item && item->finished() && !item->posted) {
            item->posted = true;
            wanted = true;
        }
    }
    if (capturing_) {
        // In 100 ms steps: 8820 frames give 2, and a delivery is asked for only when a step is
        // new.
        const qint64 tenths = captured_.load() * 10 / kRate;
        if (tenths > postedTenths_) {
            postedTenths_ = tenths;
            wanted = true;
        }
        if (!failurePosted_ && backend_->inputFailed()) {
            failurePosted_ = true;
            wanted = true;
        }
    }
    return wanted;
}

void AudioEngine::startServiceThread() {
    {
        std::lock_guard lock(mutex_);
        stopService_ = false;
    }
    service_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!stopService_) {
            std::array<PlayItem*, kVoices> items{};
            for (int v = 0; v < kVoices; ++v) items[size_t(v)] = items_[size_t(v)].get();
            drainCapture();
            std::vector<Retired> freeable = takeFreeable();
            // Producing and freeing without the lock: starting or stopping a clip on the GUI
            // thread never waits for them. An item retired meanwhile lives on in retired_
            // until a later round, after this production is over.
            lock.unlock();
            for (PlayItem* item : items)
                if (item) item->produce();
            freeable.clear();
            lock.lock();
            // At most one delivery event waits at a time; a mark made while one is queued is still
            // reported, as deliver() reads the items and counters themselves.
            if (deliveryWanted() && !deliveryQueued_.exchange(true))
                QCoreApplication::postEvent(this, new QEvent(kDeliverEvent));
            // Sleeps up to 5 ms without the lock; a stop or finishVoiceNow() cuts it short.
            wake_.wait_for(lock, kServicePeriod);
        }
    });
}

void AudioEngine::stopServiceThread() {
    if (!service_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopService_ = true;
    }
    wake_.notify_all();
    service_.join();
}

// ---- GUI side ----

bool AudioEngine::event(QEvent* event) {
    if (event->type() == kDecodedEvent) {
        // Cleared before emitting, so a clip finished during the slots posts a new event.
        decodedQueued_ = false;
        emit clipsDecoded();
        return true;
    }
    if (event->type() != kDeliverEvent) return QObject::event(event);
    deliver();
    return true;
}

void AudioEngine::deliver() {
    deliveryQueued_ = false;
    for (int v = 0; v < kVoices; ++v) {
        PlayItem* item = items_[size_t(v)].get();
        // reported makes voiceFinished fire once per item; a stopped voice's item has left items_
        // and is never reported.
        if (item && item->finished() && !item->reported) {
            item->reported = true;
            emit voiceFinished(v);
        }
    }
    if (!capturing_) return;
    const qint64 frames = captured_.load();
    if (frames * 10 / kRate > emittedTenths_) {
        emittedTenths_ = frames * 10 / kRate;
        emit captureProgress(frames);
    }
    bool failed = false;
    {
        // Under mutex_, the lock stopCapture() holds while it stops the input.
        std::lock_guard lock(mutex_);
        failed = capturing_ && backend_->inputFailed();
    }
    if (failed && !failureReported_) {
        failureReported_ = true;
        emit captureFailed();
    }
}

void AudioEngine::retire(int voice) {
    // Renders from now on mix nothing for this voice; the item is tagged with the renders begun so
    // far, each of which may still hold it.
    live_[size_t(voice)].store(nullptr);
    if (items_[size_t(voice)])
        retired_.push_back({std::move(items_[size_t(voice)]), renderEntered_.load()});
}

void AudioEngine::startVoice(int voice, std::shared_ptr<const Pcm> clip, double tempo, int volume) {
    if (clip) startVoice(voice, DecodedClip::of(std::move(clip)), tempo, volume);
}

void AudioEngine::startVoice(int voice, std::shared_ptr<const DecodedClip> clip, double tempo,
                             int volume) {
    // Volume is clamped and scaled, 150 giving a gain of 1.0; tempo passes as given.
    if (voice < 0 || voice >= kVoices || !clip) return;
    auto item = std::make_unique<PlayItem>(std::move(clip), tempo,
                                           float(std::clamp(volume, 0, 100)) / 100.0f);
    item->produce(kPrefillFrames);  // not shared yet: the first buffer is ready at once
    {
        std::lock_guard lock(mutex_);
        retire(voice);
        live_[size_t(voice)].store(item.get());
        items_[size_t(voice)] = std::move(item);
    }
    // The service thread is not woken: the prefill lasts many of its rounds, and waking it
    // would let it take this core before play() returns.
}

void AudioEngine::stopVoice(int voice) {
    if (voice < 0 || voice >= kVoices) return;
    std::lock_guard lock(mutex_);
    retire(voice);
}

void AudioEngine::setVoiceVolume(int voice, int volume) {
    if (voice < 0 || voice >= kVoices) return;
    if (PlayItem* item = items_[size_t(voice)].get())
        item->setGain(float(std::clamp(volume, 0, 100)) / 100.0f);
}

bool AudioEngine::isVoicePlaying(int voice) const {
    if (voice < 0 || voice >= kVoices) return false;
    const PlayItem* item = items_[size_t(voice)].get();
    // Stays true after the clip has played out until deliver() reports its end.
    return item && !item->reported;
}

qint64 AudioEngine::voicePositionMs(int voice) const {
    if (voice < 0 || voice >= kVoices || !items_[size_t(voice)]) return 0;
    return items_[size_t(voice)]->playedFrames() * 1000 / kRate;
}

void AudioEngine::finishVoiceNow(int voice) {
    if (voice < 0 || voice >= kVoices || !items_[size_t(voice)]) return;
    items_[size_t(voice)]->skipToEnd();
    // Wakes the service thread so the end is delivered without waiting out its period; at manual
    // pace advance(0) runs one round, its do-while running once even for zero frames.
    wake_.notify_all();
    if (!startedBackend().runsByItself()) advance(0);
}

bool AudioEngine::startCapture(int device) {
    // capturing_ is set before the input starts so its first callback is kept; a failed start
    // turns it back off.
    if (capturing_) stopCapture();
    {
        std::lock_guard lock(mutex_);
        captureRing_.discard();
        captureBuffer_.clear();
        captured_ = 0;
        postedTenths_ = emittedTenths_ = 0;
        failurePosted_ = failureReported_ = false;
        capturing_ = true;
    }
    if (startedBackend().startInput(device, this)) return true;
    capturing_ = false;
    return false;
}

Pcm AudioEngine::stopCapture() {
    Pcm pcm;
    pcm.rate = kRate;
    pcm.channels = 2;
    if (!capturing_) return pcm;
    // Off before the input stops, so the callback stores no more; what is left in the ring then
    // joins the buffer handed over.
    capturing_ = false;
    AudioBackend& input = startedBackend();
    std::lock_guard lock(mutex_);
    input.stopInput();
    drainCapture();
    pcm.samples = std::move(captureBuffer_);
    // A moved-from vector is valid but unspecified; clearing leaves it empty.
    captureBuffer_.clear();
    return pcm;
}

std::vector<float> AudioEngine::recentOutput(int count) const {
    return outputScope_.newest(count);
}
std::vector<float> AudioEngine::recentInput(int count) const {
    return inputScope_.newest(count);
}

void AudioEngine::setNullSpeed(double speed) {
    NullBackend* null = nullBackend();
    if (!null) return;
    // Restarted only if the new speed runs by itself, so speed 0 leaves time to advance().
    stopServiceThread();
    null->setSpeed(speed);
    if (null->runsByItself()) startServiceThread();
}

void AudioEngine::decodeRest(std::unique_ptr<ClipDecoder> decoder) {
    decoder_.add(std::move(decoder));
}

void AudioEngine::settleDecoding() {
    NullBackend* null = nullBackend();
    if (null && !null->runsByItself()) decoder_.waitIdle();
}

void AudioEngine::advance(int ms) {
    NullBackend* null = nullBackend();
    if (!null || null->runsByItself()) return;
    decoder_.waitIdle();
    // Fractions carry over: advance(25) owes 1102.5 frames, runs 1102 as blocks of 441, 441 and
    // 220, and keeps 0.5.
    pendingFrames_ += double(std::max(ms, 0)) * kRate / 1000.0;
    auto remaining = qint64(pendingFrames_);
    pendingFrames_ -= double(remaining);
    do {
        const int n = int(std::min<qint64>(remaining, kBlockFrames));
        {
            std::lock_guard lock(mutex_);
            // Buffers are filled before pump() lets the callbacks consume them.
            service();
            deliveryWanted();
        }
        null->pump(n);
        // Outside the lock: deliver() takes mutex_ itself, and the slots of its signals may call
        // back into the engine.
        deliver();
        remaining -= n;
    } while (remaining > 0);
}
