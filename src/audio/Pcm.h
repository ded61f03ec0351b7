#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// Decoded sound: interleaved float samples in -1..1 at a sample rate with a channel count.
// Everything inside the audio layer passes sound around in this form.
struct Pcm {
    std::vector<float> samples;
    int rate = 0;
    int channels = 0;

    qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
    qint64 durationMs() const { return rate > 0 ? frames() * 1000 / rate : 0; }
    bool isEmpty() const { return samples.empty(); }
};

namespace pcm {

// Changes the channel count: mono is copied to both sides, stereo to mono is averaged,
// more channels keep the first two (or their average for mono).
Pcm withChannels(const Pcm& in, int channels);

// Resamples and changes the channel count in one go (windowed-sinc resampler).
Pcm convert(const Pcm& in, int rate, int channels);

// 16-bit little-endian interleaved PCM, as the file reader hands out and the writer takes.
QByteArray toInt16(const float* samples, qint64 count);
void fromInt16(const QByteArray& bytes, std::vector<float>& out);

// Writes a 16-bit WAV file (libsndfile); false when the file cannot be written.
bool writeWav(const QString& path, const Pcm& pcm);

// Peak absolute sample value, used by tests and level meters.
float peak(const Pcm& pcm);

}  // namespace pcm
