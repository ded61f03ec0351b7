/*
 * Holds a 44100 Hz stereo sound in one of two forms: a shared Pcm, or a fixed table of 8192-frame
 * chunks that a ClipDecoder fills while readers copy out whatever has been published. ClipDecoder
 * pulls blocks from an AudioStream, folds them to stereo, resamples them when the stream is not at
 * 44100 Hz and appends them to the clip. The atomic frame count is what makes chunk data visible
 * to reading threads. A clip ends through finish, which stores broken before complete. The
 * decoder's destructor finishes any clip it left incomplete.
 */
#include "audio/DecodedClip.h"

#include "audio/AudioStream.h"
#include "audio/Resampler.h"

#include <algorithm>
#include <cstring>

std::shared_ptr<DecodedClip> DecodedClip::of(std::shared_ptr<const Pcm> pcm) {
    return std::shared_ptr<DecodedClip>(new DecodedClip(std::move(pcm)));
}

// A Pcm-backed clip is complete from the start. Its published count and announced length both
// equal the Pcm's frames, or 0 for a null Pcm, and chunks_ stays empty.
DecodedClip::DecodedClip(std::shared_ptr<const Pcm> whole) : whole_(std::move(whole)) {
    expected_ = whole_ ? whole_->frames() : 0;
    frames_.store(expected_);
    complete_.store(true);
}

// Reserves only the slot table, not the chunks. With an unknown length (-1) the room is 20
// minutes, 52,920,000 frames, which rounds up to 6460 slots. append allocates each chunk when it
// first reaches it.
DecodedClip::DecodedClip(qint64 expectedFrames) : expected_(expectedFrames) {
    constexpr qint64 kTwentyMinutes = qint64(kRate) * 60 * 20;
    const qint64 room = std::max(2 * expectedFrames, kTwentyMinutes);
    chunks_.resize(size_t((room + kChunkFrames - 1) / kChunkFrames));
}

// Before completion, the announced estimate is raised to what has already arrived, so an unknown
// estimate of -1 yields the published count.
qint64 DecodedClip::expectedFrames() const {
    const qint64 have = frames();
    return complete() ? have : std::max(have, expected_);
}

qint64 DecodedClip::read(qint64 from, float* out, qint64 count) const {
    // Count is cut to the published frames, so a reader asking past the end gets 0 instead of
    // touching an unfilled chunk.
    const qint64 n = std::clamp<qint64>(frames() - from, 0, count);
    if (whole_) {
        std::memcpy(out, &whole_->samples[size_t(from) * 2], size_t(n) * 2 * sizeof(float));
        return n;
    }
    // Copies chunk by chunk. Reading from 8000 with count 500 takes 192 frames from the end of
    // chunk 0, then 308 from the start of chunk 1.
    for (qint64 done = 0; done < n;) {
        const qint64 at = from + done;
        const float* chunk = chunks_[size_t(at / kChunkFrames)].get();
        const qint64 offset = at % kChunkFrames;
        const qint64 part = std::min(n - done, kChunkFrames - offset);
        std::memcpy(out + done * 2, chunk + offset * 2, size_t(part) * 2 * sizeof(float));
        done += part;
    }
    return n;
}

// The chunked path copies through read, so before completion it returns only the part decoded so
// far.
Pcm DecodedClip::toPcm() const {
    Pcm pcm;
    pcm.rate = kRate;
    pcm.channels = 2;
    if (whole_) {
        pcm.samples = whole_->samples;
        return pcm;
    }
    pcm.samples.resize(size_t(frames()) * 2);
    read(0, pcm.samples.data(), frames());
    return pcm;
}

bool DecodedClip::append(const float* stereo, qint64 count) {
    // Only the decoder thread stores frames_, so a relaxed load of its own last value is enough.
    // The release store after each copied part is what makes the chunk bytes visible to readers
    // that load the count with acquire.
    qint64 at = frames_.load(std::memory_order_relaxed);
    for (qint64 done = 0; done < count;) {
        const auto index = size_t(at / kChunkFrames);
        // When the table is full, the frames appended before stay published and the caller ends
        // the clip.
        if (index >= chunks_.size()) return false;
        // A chunk is filled before the frame count that covers it is published.
        if (!chunks_[index]) chunks_[index] = std::make_unique<float[]>(size_t(kChunkFrames) * 2);
        const qint64 offset = at % kChunkFrames;
        const qint64 part = std::min(count - done, kChunkFrames - offset);
        std::memcpy(chunks_[index].get() + offset * 2, stereo + done * 2,
                    size_t(part) * 2 * sizeof(float));
        done += part;
        at += part;
        frames_.store(at, std::memory_order_release);
    }
    return true;
}

void DecodedClip::finish(bool broken) {
    // Broken is stored before complete, so a reader that sees complete also sees the final broken
    // flag.
    broken_.store(broken, std::memory_order_release);
    complete_.store(true, std::memory_order_release);
}

// ---- decoder ----

std::unique_ptr<ClipDecoder> ClipDecoder::open(const QByteArray& bytes) {
    std::unique_ptr<AudioStream> stream = AudioStream::openMemory(bytes);
    if (!stream) return nullptr;
    return std::unique_ptr<ClipDecoder>(new ClipDecoder(std::move(stream)));
}

// The announced source length is scaled to 44100 Hz and rounded, so 480,000 frames at 48000 Hz
// become 441,000. A non-positive announcement becomes -1, the unknown length.
ClipDecoder::ClipDecoder(std::unique_ptr<AudioStream> stream) : stream_(std::move(stream)) {
    const int rate = stream_->rate();
    if (rate != DecodedClip::kRate)
        resampler_ = std::make_unique<Resampler>(rate, DecodedClip::kRate, 2);
    const qint64 announced = stream_->announcedFrames();
    clip_ = std::make_shared<DecodedClip>(
        announced > 0 ? qint64(double(announced) * DecodedClip::kRate / rate + 0.5) : -1);
}

ClipDecoder::~ClipDecoder() {
    // Dropped before the end (cancelled): readers must not wait for more.
    if (!clip_->complete()) clip_->finish(true);
}

// Reads one block, folds it to stereo (mono copied to both sides, more channels keep the first
// two), resamples if needed and appends it. Returns true only after a full block was read and
// kept.
bool ClipDecoder::step(qint64 sourceFrames) {
    if (clip_->complete()) return false;
    const int channels = stream_->channels();
    in_.resize(size_t(sourceFrames) * size_t(channels));
    const qint64 n = stream_->read(in_.data(), sourceFrames);
    if (n <= 0) {
        finish();
        return false;
    }
    // Counts source frames before resampling, so finish can compare them with the stream's
    // announced length.
    decoded_ += n;
    const float* stereo = in_.data();
    if (channels != 2) {
        stereo_.resize(size_t(n) * 2);
        for (qint64 f = 0; f < n; ++f) {
            const float* frame = &in_[size_t(f) * size_t(channels)];
            stereo_[size_t(f) * 2] = frame[0];
            stereo_[size_t(f) * 2 + 1] = frame[channels > 1 ? 1 : 0];
        }
        stereo = stereo_.data();
    }
    bool kept = true;
    if (resampler_) {
        out_.clear();
        resampler_->process(stereo, n, out_);
        kept = clip_->append(out_.data(), qint64(out_.size() / 2));
    } else {
        kept = clip_->append(stereo, n);
    }
    if (!kept) {
        clip_->finish(true);  // far longer than announced: it ends here
        return false;
    }
    if (n == sourceFrames) return true;
    finish();  // a short read is the end (or a failure)
    return false;
}

// The resampler's buffered tail goes into the clip before finish publishes completion.
void ClipDecoder::finish() {
    if (resampler_) {
        out_.clear();
        resampler_->flush(out_);
        clip_->append(out_.data(), qint64(out_.size() / 2));
    }
    // One MP3 frame of slack: the announced length of an MP3 is counted in frames.
    const bool cutOff = stream_->lengthIsExact() && decoded_ + 1152 < stream_->announcedFrames();
    // Broken when the stream failed, ended well before its exact announced length, or produced
    // nothing.
    clip_->finish(stream_->failed() || cutOff || decoded_ == 0);
}
