#pragma once

#include "audio/Pcm.h"

#include <QByteArray>
#include <atomic>
#include <memory>
#include <vector>

class AudioStream;
class Resampler;

// A sound at 44100 Hz stereo that may still be arriving: one decoder appends blocks, any
// thread reads the frames published so far. Published frames never move or change, so a
// reader copies them without waiting for the decoder. Made complete from a Pcm, or filled
// by a ClipDecoder.
class DecodedClip {
  public:
    static constexpr int kRate = 44100;

    // Complete at once; pcm must be 44100 Hz stereo. Shares pcm without copying.
    static std::shared_ptr<DecodedClip> of(std::shared_ptr<const Pcm> pcm);
    // Empty and arriving; expectedFrames is the announced length (-1 when unknown).
    explicit DecodedClip(qint64 expectedFrames);

    // Frames published so far (any thread).
    qint64 frames() const { return frames_.load(std::memory_order_acquire); }
    // True once every frame is published (or decoding gave up).
    bool complete() const { return complete_.load(std::memory_order_acquire); }
    // True when decoding stopped early on damaged or cut-off data: the clip ends there.
    bool broken() const { return broken_.load(std::memory_order_acquire); }
    // The length: exact when complete, the announced estimate before (or what is there).
    qint64 expectedFrames() const;
    // Copies up to count published frames from frame from into out; returns how many.
    qint64 read(qint64 from, float* out, qint64 count) const;
    // The whole sound; only once complete.
    Pcm toPcm() const;

    // Decoder side. False when the clip cannot hold more (far past its announced length).
    bool append(const float* stereo, qint64 count);
    void finish(bool broken);
    // The clip is no longer wanted: its decoder stops at the next block.
    void cancel() { cancelled_.store(true, std::memory_order_release); }
    bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }

  private:
    static constexpr qint64 kChunkFrames = 8192;
    explicit DecodedClip(std::shared_ptr<const Pcm> whole);

    std::shared_ptr<const Pcm> whole_;  // set when made complete from a Pcm
    // Chunks are published through the frame count; the table never grows, so readers need
    // no lock. Its size covers twice the announced length, or 20 minutes.
    std::vector<std::unique_ptr<float[]>> chunks_;
    qint64 expected_ = -1;
    std::atomic<qint64> frames_{0};
    std::atomic<bool> complete_{false};
    std::atomic<bool> broken_{false};
    std::atomic<bool> cancelled_{false};
};

// Turns encoded bytes into a DecodedClip block by block: decode, make stereo, resample to
// 44100 Hz. One thread at a time drives it: the loader for the first block, then the
// decode worker for the rest.
class ClipDecoder {
  public:
    // nullptr when the bytes are not a sound we can open (empty, unknown, cut off).
    static std::unique_ptr<ClipDecoder> open(const QByteArray& bytes);
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    const std::shared_ptr<DecodedClip>& clip() const { return clip_; }
    // Decodes up to sourceFrames more frames; false once the clip is complete.
    bool step(qint64 sourceFrames);
    // Whole clip decoded to nothing, or found damaged or cut off at the end.
    bool unusable() const { return clip_->complete() && (clip_->broken() || clip_->frames() == 0); }

  private:
    explicit ClipDecoder(std::unique_ptr<AudioStream> stream);
    void finish();

    std::unique_ptr<AudioStream> stream_;
    std::unique_ptr<Resampler> resampler_;  // null when the stream is at 44100 Hz
    std::shared_ptr<DecodedClip> clip_;
    std::vector<float> in_;
    std::vector<float> stereo_;
    std::vector<float> out_;
    qint64 decoded_ = 0;  // source frames
};
