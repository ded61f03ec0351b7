/*
 * Feeds one clip into a ring on the producer side and drains it on the output side. produce()
 * either copies clip frames straight across or passes them through SoundTouch, and stops at the
 * length the clip has at the chosen tempo, padding with silence when the stretcher gives too few.
 * mixInto() touches only the ring and the atomics. producerDone_ is set when produce() reaches
 * that length or sees the skip flag; mixInto() then sets finished_ once the ring is empty.
 */
#include "audio/PlayItem.h"

#include <SoundTouch.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr size_t kRingFrames = 16384;  // ~370 ms at 44100 Hz
constexpr qint64 kChunk = 2048;
}  // namespace

PlayItem::PlayItem(std::shared_ptr<const DecodedClip> clip, double tempoPercent, float gain)
    : clip_(std::move(clip)),
      ring_(kRingFrames * 2),
      tempo_(std::clamp(tempoPercent, -50.0, 50.0)),
      gain_(gain) {
    // At tempo zero there is no stretcher and frames are copied as they are.
    if (tempo_ != 0) {
        stretch_ = std::make_unique<soundtouch::SoundTouch>();
        stretch_->setSampleRate(uint(DecodedClip::kRate));
        stretch_->setChannels(2);
        stretch_->setTempoChange(tempo_);
    }
    scratch_.resize(size_t(kChunk) * 2);
}

PlayItem::~PlayItem() = default;

qint64 PlayItem::lengthAtTempo(qint64 sourceFrames) const {
    // 10000 source frames at +25 percent give 10000 / 1.25 = 8000 output frames; at -50 percent
    // they give 20000.
    return stretch_ ? qint64(std::llround(double(sourceFrames) / (1.0 + tempo_ / 100.0)))
                    : sourceFrames;
}

void PlayItem::write(const float* samples, qint64 frames) {
    ring_.write(samples, size_t(frames) * 2);
    pushed_ += frames;
}

void PlayItem::produce(qint64 maxFrames) {
    if (producerDone()) return;
    // maxFrames counts from what has been pushed so far, not from the start of the clip.
    const qint64 limit = maxFrames < 0 ? std::numeric_limits<qint64>::max() : pushed_ + maxFrames;
    while (!skip_.load(std::memory_order_acquire)) {
        // complete before frames: once complete, frames counts the whole clip.
        const bool complete = clip_->complete();
        const qint64 available = clip_->frames();
        // Until the clip is whole, never run past what the frames taken so far are worth.
        const qint64 target = lengthAtTempo(complete || !stretch_ ? available : sourcePos_);
        if (complete && pushed_ >= target) break;
        const qint64 room = qint64(ring_.writable() / 2);
        if (room == 0 || pushed_ >= limit) return;
        const qint64 left = std::min(target, limit) - pushed_;
        if (!stretch_) {
            if (left <= 0) return;  // the decoder is behind: back next round
            const qint64 n = std::min({room, left, kChunk});
            // read() returns how many frames it gave, and only those are counted.
            write(scratch_.data(), clip_->read(pushed_, scratch_.data(), n));
        } else if (stretch_->numSamples() > 0 && left > 0) {
            const qint64 n = std::min({room, left, kChunk});
            // receiveSamples() may give fewer than n frames; only those are written.
            write(scratch_.data(), stretch_->receiveSamples(scratch_.data(), uint(n)));
        } else if (sourcePos_ < available) {
            const qint64 m =
                clip_->read(sourcePos_, scratch_.data(), std::min(kChunk, available - sourcePos_));
            stretch_->putSamples(scratch_.data(), uint(m));
            sourcePos_ += m;
        } else if (!complete) {
            return;
        } else if (!flushed_) {
            // After the last source frame, flushing makes SoundTouch release its tail; it is done
            // only once.
            stretch_->flush();
            flushed_ = true;
        } else {
            std::fill(scratch_.begin(), scratch_.end(), 0.0f);  // came out short: pad
            write(scratch_.data(), std::min({room, left, kChunk}));
        }
    }
    producerDone_.store(true, std::memory_order_release);
}

void PlayItem::mixInto(float* out, int frames) noexcept {
    if (finished_.load(std::memory_order_relaxed)) return;
    // done is read before the ring is looked at: frames written before producerDone_ was released
    // are then visible, so finished_ is set only when the ring is truly empty.
    const bool done = producerDone_.load(std::memory_order_acquire);
    if (skip_.load(std::memory_order_acquire)) {
        // The ring is emptied on every call while skipping, but finished_ waits until the producer
        // has stopped writing.
        ring_.discard();
        if (done) finished_.store(true, std::memory_order_release);
        return;
    }
    const float gain = gain_.load(std::memory_order_relaxed);
    size_t at = 0;
    // The readable samples may come in more than one part; at carries the offset so each part
    // lands after the one before.
    const size_t got = ring_.consume(size_t(frames) * 2, [&](const float* part, size_t count) {
        for (size_t i = 0; i < count; ++i) out[at + i] += part[i] * gain;
        at += count;
    });
    // On underrun fewer frames are counted, and the rest of out keeps what it held.
    played_.fetch_add(qint64(got / 2), std::memory_order_relaxed);
    if (done && ring_.readable() == 0) finished_.store(true, std::memory_order_release);
}
