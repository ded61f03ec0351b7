#include "audio/PlayItem.h"

#include <SoundTouch.h>
#include <algorithm>
#include <cmath>

namespace {
constexpr size_t kRingFrames = 16384;  // ~370 ms at 44100 Hz
constexpr qint64 kChunk = 2048;
}  // namespace

PlayItem::PlayItem(std::shared_ptr<const Pcm> clip, double tempoPercent, float gain)
    : clip_(std::move(clip)), ring_(kRingFrames * 2), gain_(gain) {
    const qint64 frames = clip_ ? clip_->frames() : 0;
    const double tempo = std::clamp(tempoPercent, -50.0, 50.0);
    target_ = frames;
    if (tempo != 0 && frames > 0) {
        stretch_ = std::make_unique<soundtouch::SoundTouch>();
        stretch_->setSampleRate(uint(clip_->rate));
        stretch_->setChannels(2);
        stretch_->setTempoChange(tempo);
        target_ = qint64(std::llround(double(frames) / (1.0 + tempo / 100.0)));
    }
    scratch_.resize(size_t(kChunk) * 2);
}

PlayItem::~PlayItem() = default;

bool PlayItem::write(const float* samples, qint64 frames) {
    ring_.write(samples, size_t(frames) * 2);
    pushed_ += frames;
    return true;
}

void PlayItem::produce(qint64 maxFrames) {
    if (producerDone()) return;
    const qint64 limit = maxFrames < 0 ? target_ : pushed_ + maxFrames;
    while (!skip_.load(std::memory_order_acquire)) {
        const qint64 room = qint64(ring_.writable() / 2);
        const qint64 left = std::min(target_, limit) - pushed_;
        if (pushed_ >= target_) break;
        if (room == 0 || left <= 0) return;
        const qint64 n = std::min({room, left, kChunk});
        if (!stretch_) {
            write(&clip_->samples[size_t(pushed_) * 2], n);
        } else if (stretch_->numSamples() > 0) {
            write(scratch_.data(), stretch_->receiveSamples(scratch_.data(), uint(n)));
        } else if (sourcePos_ < clip_->frames()) {
            const qint64 m = std::min(kChunk, clip_->frames() - sourcePos_);
            stretch_->putSamples(&clip_->samples[size_t(sourcePos_) * 2], uint(m));
            sourcePos_ += m;
        } else if (!flushed_) {
            stretch_->flush();
            flushed_ = true;
        } else {
            std::fill(scratch_.begin(), scratch_.end(), 0.0f);  // came out short: pad
            write(scratch_.data(), n);
        }
    }
    producerDone_.store(true, std::memory_order_release);
}

void PlayItem::mixInto(float* out, int frames) noexcept {
    if (finished_.load(std::memory_order_relaxed)) return;
    const bool done = producerDone_.load(std::memory_order_acquire);
    if (skip_.load(std::memory_order_acquire)) {
        ring_.discard();
        if (done) finished_.store(true, std::memory_order_release);
        return;
    }
    const float gain = gain_.load(std::memory_order_relaxed);
    size_t at = 0;
    const size_t got = ring_.consume(size_t(frames) * 2, [&](const float* part, size_t count) {
        for (size_t i = 0; i < count; ++i) out[at + i] += part[i] * gain;
        at += count;
    });
    played_.fetch_add(qint64(got / 2), std::memory_order_relaxed);
    if (done && ring_.readable() == 0) finished_.store(true, std::memory_order_release);
}
