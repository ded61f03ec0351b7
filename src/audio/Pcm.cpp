/*
 * Converts decoded sound between forms: channel count, sample rate (through Resampler), 16-bit
 * little-endian byte arrays and 16-bit WAV files through libsndfile, plus a peak level. Each
 * function builds new data and leaves its input as it was.
 */
#include "audio/Pcm.h"

#include "audio/Resampler.h"

#include <sndfile.h>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace pcm {

Pcm withChannels(const Pcm& in, int channels) {
    // A source with no valid channel count is returned unchanged.
    if (in.channels == channels || in.channels <= 0) return in;
    Pcm out;
    out.rate = in.rate;
    out.channels = channels;
    const qint64 frames = in.frames();
    out.samples.resize(size_t(frames) * channels);
    for (qint64 f = 0; f < frames; ++f) {
        const float* src = &in.samples[size_t(f) * in.channels];
        float* dst = &out.samples[size_t(f) * channels];
        if (channels == 1) {
            // Mono averages at most the first two channels: stereo (0.4, -0.2) gives 0.1, and any
            // third channel is ignored.
            const int n = std::min(in.channels, 2);
            float sum = 0;
            for (int c = 0; c < n; ++c) sum += src[c];
            dst[0] = sum / float(n);
        } else {
            // A mono source goes to every output channel; otherwise the first output takes channel
            // 0 and every further output takes channel 1, so stereo to four channels gives L, R,
            // R, R.
            for (int c = 0; c < channels; ++c) dst[c] = src[in.channels == 1 ? 0 : std::min(c, 1)];
        }
    }
    return out;
}

Pcm convert(const Pcm& in, int rate, int channels) {
    Pcm mixed = withChannels(in, channels);
    // An unknown rate (0 or less) skips resampling.
    if (mixed.rate == rate || mixed.rate <= 0) return mixed;
    Resampler resampler(mixed.rate, rate, channels);
    Pcm out;
    out.rate = rate;
    out.channels = channels;
    resampler.process(mixed.samples.data(), mixed.frames(), out.samples);
    resampler.flush(out.samples);
    return out;
}

QByteArray toInt16(const float* samples, qint64 count) {
    QByteArray bytes(count * 2, Qt::Uninitialized);
    auto* dst = reinterpret_cast<unsigned char*>(bytes.data());
    for (qint64 i = 0; i < count; ++i) {
        // Clamping first keeps the product within int16: 1.0 gives 32767 and -1.0 gives -32767.
        const float s = std::clamp(samples[i], -1.0f, 1.0f);
        const auto v = int16_t(std::lrint(s * 32767.0f));
        // The low byte is written first, so the bytes are little-endian on any host.
        dst[2 * i] = uint8_t(v & 0xff);
        dst[2 * i + 1] = uint8_t((uint16_t(v) >> 8) & 0xff);
    }
    return bytes;
}

void fromInt16(const QByteArray& bytes, std::vector<float>& out) {
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.constData());
    // An odd trailing byte is ignored.
    const qsizetype count = bytes.size() / 2;
    out.resize(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const auto v = int16_t(uint16_t(src[2 * i]) | uint16_t(src[2 * i + 1] << 8));
        // Dividing by 32768 maps -32768 to exactly -1.0, so a value written by toInt16 comes back
        // scaled by 32767/32768.
        out[size_t(i)] = float(v) / 32768.0f;
    }
}

bool writeWav(const QString& path, const Pcm& pcm) {
    if (pcm.rate <= 0 || pcm.channels <= 0) return false;
    SF_INFO info{};
    info.samplerate = pcm.rate;
    info.channels = pcm.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return false;
    const sf_count_t written = sf_writef_float(file, pcm.samples.data(), pcm.frames());
    // True only when the close succeeded and every frame was written.
    return sf_close(file) == 0 && written == pcm.frames();
}

float peak(const Pcm& pcm) {
    float p = 0;
    for (float s : pcm.samples) p = std::max(p, std::fabs(s));
    return p;
}

}  // namespace pcm
