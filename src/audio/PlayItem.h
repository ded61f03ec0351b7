#pragma once

#include "audio/DecodedClip.h"
#include "audio/SpscRing.h"

#include <atomic>
#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

// One clip being played: the producer side (engine service, never the callback) turns the
// clip into output frames, with the tempo changed by SoundTouch and the pitch kept, into a
// lock-free ring; the consumer side (the output callback) mixes them in. Atomic flags carry
// "no more frames", "finished" and "skip to the end" between the sides. The clip may still be
// arriving from its decoder: the producer takes what is published and comes back for more.
class PlayItem {
  public:
    // tempoPercent -50..+50 (0 = as recorded); gain 0..1.
    PlayItem(std::shared_ptr<const DecodedClip> clip, double tempoPercent, float gain);
    ~PlayItem();
    PlayItem(const PlayItem&) = delete;
    PlayItem& operator=(const PlayItem&) = delete;

    // Producer: fills the ring, at most maxFrames more frames (negative = as far as it goes).
    void produce(qint64 maxFrames = -1);
    bool producerDone() const { return producerDone_.load(std::memory_order_acquire); }

    // Consumer: adds the next frames times the gain into out (stereo). Never blocks.
    void mixInto(float* out, int frames) noexcept;

    void setGain(float gain) { gain_.store(gain, std::memory_order_relaxed); }
    // Ends the clip at once: the producer stops, the consumer drops what is left.
    void skipToEnd() { skip_.store(true, std::memory_order_release); }
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    qint64 playedFrames() const { return played_.load(std::memory_order_relaxed); }

    bool posted = false;    // service side: a delivery was asked for the finish
    bool reported = false;  // GUI side: the finished event went out

  private:
    void write(const float* samples, qint64 frames);
    qint64 lengthAtTempo(qint64 sourceFrames) const;

    std::shared_ptr<const DecodedClip> clip_;
    std::unique_ptr<soundtouch::SoundTouch> stretch_;  // null at normal tempo
    SpscRing<float> ring_;
    std::vector<float> scratch_;
    qint64 sourcePos_ = 0;
    qint64 pushed_ = 0;
    double tempo_ = 0;
    bool flushed_ = false;
    std::atomic<float> gain_;
    std::atomic<bool> skip_{false};
    std::atomic<bool> producerDone_{false};
    std::atomic<bool> finished_{false};
    std::atomic<qint64> played_{0};
};
