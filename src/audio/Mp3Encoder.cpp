/*
 * Encodes interleaved float audio to constant-bitrate MP3 through LAME, writing to a seekable
 * QIODevice. start checks the format, configures LAME and records the device position. write mixes
 * each slice to the output channel count and resamples it when the input rate differs. It then
 * hands the slice to encode, which calls LAME and puts the bytes on the device. setInputFormat may
 * change the input between calls, draining the old resampler first. finish flushes everything and
 * writes LAME's tag frame at the start position, after which the encoder refuses further work.
 */
#include "audio/Mp3Encoder.h"

#include <lame.h>
#include <QIODevice>
#include <algorithm>
#include <array>

namespace {
// Rates grouped by the bitrate list they allow. The MPEG-1 rates take the upper list, and every
// other accepted rate takes the lower one.
constexpr std::array kMpeg1Rates{32000, 44100, 48000};
constexpr std::array kMpeg2Rates{16000, 22050, 24000, 8000, 11025, 12000};
constexpr std::array kMpeg1Kbps{32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array kMpeg2Kbps{8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
// Frames per LAME call; mp3_ is sized for this many plus headroom.
constexpr qint64 kChunk = 4096;

template <typename A>
bool contains(const A& values, int v) {
    return std::find(values.begin(), values.end(), v) != values.end();
}
}  // namespace

Mp3Encoder::Mp3Encoder(Mp3Format format) : format_(format) {}

Mp3Encoder::~Mp3Encoder() {
    if (lame_) lame_close(lame_);
}

// A rate in neither list, or a bitrate outside its rate's list, is refused. 44100 Hz at 144 kbps
// fails because 144 is only in the lower list.
bool Mp3Encoder::isValid(const Mp3Format& f) {
    if (f.channels != 1 && f.channels != 2) return false;
    if (contains(kMpeg1Rates, f.rate)) return contains(kMpeg1Kbps, f.kbps);
    if (contains(kMpeg2Rates, f.rate)) return contains(kMpeg2Kbps, f.kbps);
    return false;
}

// The bitrate and output rate are read back after lame_init_params, and any value other than the
// requested one is refused. With bWriteVbrTag set, LAME reserves a first frame for the tag that
// finish writes. On failure after lame_init, the destructor closes the handle.
bool Mp3Encoder::start(QIODevice* out) {
    if (!out || !isValid(format_)) return false;
    lame_ = lame_init();
    if (!lame_) return false;
    lame_set_in_samplerate(lame_, format_.rate);
    lame_set_out_samplerate(lame_, format_.rate);
    lame_set_num_channels(lame_, format_.channels);
    lame_set_mode(lame_, format_.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(lame_, vbr_off);
    lame_set_brate(lame_, format_.kbps);
    lame_set_bWriteVbrTag(lame_, 1);
    lame_set_write_id3tag_automatic(lame_, 0);
    if (lame_init_params(lame_) < 0 || lame_get_brate(lame_) != format_.kbps ||
        lame_get_out_samplerate(lame_) != format_.rate)
        return false;
    out_ = out;
    startPos_ = out->pos();
    // 1.25 times the samples plus 7200 bytes is the worst-case LAME output for one call of kChunk
    // frames.
    mp3_.resize(size_t(kChunk * 5 / 4 + 7200));
    // inRate_ is still 0, so this always takes effect. ok_ is still false, so there is no old
    // resampler to flush.
    setInputFormat(format_.rate, format_.channels);
    ok_ = true;
    return true;
}

// The resampler works on the output channel count because write mixes before resampling. Switching
// formats first encodes the old resampler's tail at the old rate.
void Mp3Encoder::setInputFormat(int rate, int channels) {
    if (rate == inRate_ && channels == inChannels_) return;
    if (ok_) flushResampler();
    inRate_ = rate;
    inChannels_ = channels;
    resampler_.reset();
    if (rate != format_.rate)
        resampler_ = std::make_unique<Resampler>(rate, format_.rate, format_.channels);
}

bool Mp3Encoder::write(const float* samples, qint64 frames) {
    if (!ok_ || inRate_ <= 0 || inChannels_ <= 0) return false;
    // Works in kChunk slices to keep mixed_ and resampled_ bounded. A 10,000-frame call runs
    // slices of 4096, 4096 and 1808.
    for (qint64 done = 0; done < frames; done += kChunk) {
        const qint64 n = std::min(kChunk, frames - done);
        const float* in = samples + done * inChannels_;
        if (inChannels_ != format_.channels) {
            mixed_.resize(size_t(n) * size_t(format_.channels));
            for (qint64 f = 0; f < n; ++f) {
                const float* src = in + f * inChannels_;
                float* dst = &mixed_[size_t(f) * size_t(format_.channels)];
                // Stereo to mono averages the sides, and mono to stereo copies. Input with more
                // than two channels keeps its first two for stereo.
                if (format_.channels == 1)
                    dst[0] = inChannels_ == 1 ? src[0] : 0.5f * (src[0] + src[1]);
                else if (inChannels_ == 1)
                    dst[0] = dst[1] = src[0];  // mono to both sides
                else
                    dst[0] = src[0], dst[1] = src[1];
            }
            in = mixed_.data();
        }
        if (resampler_) {
            resampled_.clear();
            resampler_->process(in, n, resampled_);
            // The resampler emits a varying number of frames per call, so the count comes from its
            // output size.
            if (!encode(resampled_.data(), qint64(resampled_.size()) / format_.channels))
                return false;
        } else if (!encode(in, n)) {
            return false;
        }
    }
    return true;
}

// Encodes the buffered tail and drops the resampler; without one it succeeds with nothing to do.
bool Mp3Encoder::flushResampler() {
    if (!resampler_) return true;
    resampled_.clear();
    resampler_->flush(resampled_);
    resampler_.reset();
    return encode(resampled_.data(), qint64(resampled_.size()) / format_.channels);
}

bool Mp3Encoder::encode(const float* samples, qint64 frames) {
    // Stops at the first failed slice and leaves ok_ false, which makes every later write, encode
    // and finish fail.
    for (qint64 done = 0; done < frames && ok_; done += kChunk) {
        const int n = int(std::min(kChunk, frames - done));
        const float* in = samples + done * format_.channels;
        mp3_.resize(size_t(n) * 5 / 4 + 7200);
        // Mono passes the same buffer as both channel arguments.
        const int bytes =
            format_.channels == 2
                ? lame_encode_buffer_interleaved_ieee_float(lame_, in, n, mp3_.data(),
                                                            int(mp3_.size()))
                : lame_encode_buffer_ieee_float(lame_, in, in, n, mp3_.data(), int(mp3_.size()));
        if (bytes < 0 || !put(mp3_.data(), bytes)) ok_ = false;
    }
    return ok_;
}

bool Mp3Encoder::put(const unsigned char* bytes, int count) {
    // LAME often returns no bytes while it buffers; a zero count succeeds without touching the
    // device.
    return count == 0 || out_->write(reinterpret_cast<const char*>(bytes), count) == count;
}

// Drains the resampler and LAME, seeks back to startPos_ to write the tag, then returns to the end
// so the device is left after the stream.
bool Mp3Encoder::finish() {
    if (!ok_) return false;
    flushResampler();
    mp3_.resize(7200);
    const int bytes = lame_encode_flush(lame_, mp3_.data(), int(mp3_.size()));
    if (bytes < 0 || !put(mp3_.data(), bytes)) ok_ = false;
    std::array<unsigned char, 8192> tag{};
    const size_t tagSize = lame_get_lametag_frame(lame_, tag.data(), tag.size());
    // The tag is written only when nothing has failed and it fits the buffer. Otherwise the
    // reserved frame stays as LAME wrote it.
    if (ok_ && tagSize > 0 && tagSize <= tag.size()) {
        const qint64 end = out_->pos();
        ok_ = out_->seek(startPos_) && put(tag.data(), int(tagSize)) && out_->seek(end);
    }
    const bool result = ok_;
    // One finish per start: later write and finish calls return false.
    ok_ = false;
    return result;
}
