/*
 * Test helpers that synthesise sine-wave PCM, turn it into MP3, WAV or OGG bytes, find a sound's
 * strongest frequency by FFT, and drive an AudioEngine on a Null backend that moves only when
 * stepped. ManualEngine gives the backend to its engine but keeps a raw pointer to it, and
 * stepUntil advances that engine in 10 ms steps until a condition holds.
 */
#include "AudioTestSupport.h"

#include "audio/AudioFileWriter.h"
#include "audio/Spectrum.h"

#include <sndfile.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

Pcm tone(int ms, double hz, int rate, int channels, float amplitude) {
    Pcm pcm;
    pcm.rate = rate;
    pcm.channels = channels;
    // Frames are rounded down to whole frames, e.g. 1000 ms at 22050 Hz gives 22050; samples are
    // interleaved, with frame f of channel c at f * channels + c.
    const qint64 frames = qint64(ms) * rate / 1000;
    pcm.samples.resize(size_t(frames * channels));
    for (qint64 f = 0; f < frames; ++f) {
        const auto v = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(f) / rate));
        for (int c = 0; c < channels; ++c) pcm.samples[size_t(f * channels + c)] = v;
    }
    return pcm;
}

Pcm silenceThenTone(int silenceMs, int toneMs, double hz) {
    Pcm pcm = tone(silenceMs + toneMs, hz);
    // The zeroing relies on tone's defaults of 44100 Hz and two channels: 500 ms of silence clears
    // 22050 frames, which is 44100 interleaved samples.
    std::fill(pcm.samples.begin(), pcm.samples.begin() + qint64(silenceMs) * 44100 / 1000 * 2,
              0.0f);
    return pcm;
}

QByteArray mp3Of(const Pcm& pcm) {
    return encodeMp3(pcm);
}

static QByteArray viaSndfile(const Pcm& pcm, int format, const char* suffix) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sound.") + suffix);
    SF_INFO info{};
    info.samplerate = pcm.rate;
    info.channels = pcm.channels;
    info.format = format;
    // The file sits in a temporary folder that is removed when dir goes out of scope, so its bytes
    // are read back before returning; an open failure gives an empty array.
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return {};
    sf_writef_float(file, pcm.samples.data(), pcm.frames());
    sf_close(file);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray wavOf(const Pcm& pcm) {
    return viaSndfile(pcm, SF_FORMAT_WAV | SF_FORMAT_PCM_16, "wav");
}
QByteArray oggOf(const Pcm& pcm) {
    return viaSndfile(pcm, SF_FORMAT_OGG | SF_FORMAT_VORBIS, "ogg");
}

double dominantHz(const std::vector<float>& mono, int rate) {
    size_t n = 1;
    while (n * 2 <= mono.size()) n *= 2;
    std::vector<std::complex<float>> data(n);
    for (size_t i = 0; i < n; ++i) data[i] = mono[i];
    spectrum::fft(data);
    // Bin 0 and the bins from n/2 up are never picked; e.g. 1000 Hz at 44100 Hz with n = 32768
    // peaks at bin 743, which reads as about 999.9 Hz.
    size_t best = 1;
    for (size_t k = 1; k < n / 2; ++k)
        if (std::abs(data[k]) > std::abs(data[best])) best = k;
    return double(best) * rate / double(n);
}

double dominantHz(const Pcm& pcm) {
    return dominantHz(pcm::withChannels(pcm, 1).samples, pcm.rate);
}

static std::unique_ptr<AudioBackend> manualBackend(QStringList inputs, NullBackend** out) {
    NullBackend::Options options;
    options.inputDevices = std::move(inputs);
    options.speed = 0;
    auto backend = std::make_unique<NullBackend>(options);
    *out = backend.get();
    return backend;
}

ManualEngine::ManualEngine(QStringList inputDevices)
    : null(nullptr), engine(manualBackend(std::move(inputDevices), &null)) {}

int ManualEngine::stepUntil(const std::function<bool()>& done, int limitMs) {
    // done() is checked before each step, so the result is a multiple of 10, e.g. 30 when it holds
    // after three steps.
    for (int ms = 0; ms <= limitMs; ms += 10) {
        if (done()) return ms;
        engine.advance(10);
    }
    return -1;
}

void processEvents() {
    QCoreApplication::processEvents();
}
