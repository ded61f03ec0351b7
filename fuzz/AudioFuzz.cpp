// Sound blobs (MP3, WAV, OGG, FLAC: the clips of the course and the learner's files).
// Decoding any bytes is safe; a refused blob stays refused (it is never handed to the decoder
// again); a decoded sound is whole frames at a sane rate. Also 16-bit PCM written as WAV reads
// back equal.
#include "FuzzCheck.h"
#include "audio/AudioStream.h"
#include "audio/Pcm.h"

#include <sndfile.h>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

QString scratch;

// Seeds the fixtures lack, written by -write_seeds=DIR: a short tone as OGG and FLAC.
void writeSeeds(const QString& dir) {
    std::vector<float> tone;
    for (int i = 0; i < 4410; ++i) tone.push_back(0.4f * std::sin(float(i) * 0.0628f));
    QDir().mkpath(dir);
    for (const auto& [name, format] : {std::pair{"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                                       std::pair{"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}}) {
        SF_INFO info{};
        info.samplerate = 22050;
        info.channels = 1;
        info.format = format;
        const QByteArray path = QFile::encodeName(dir + "/" + name);
        SNDFILE* file = sf_open(path.constData(), SFM_WRITE, &info);
        if (!file) continue;
        sf_writef_float(file, tone.data(), sf_count_t(tone.size()));
        sf_close(file);
    }
}

void checkDecode(const QByteArray& blob) {
    const std::optional<Pcm> first = decodeMemory(blob);
    if (!first) {
        FUZZ_CHECK(!decodeMemory(blob), "a refused blob is refused again");
        return;
    }
    FUZZ_CHECK(first->rate >= 1000 && first->rate <= 768000, "a sane rate");
    FUZZ_CHECK(first->channels >= 1 && first->channels <= 8, "a sane channel count");
    FUZZ_CHECK(first->samples.size() % size_t(first->channels) == 0, "whole frames");
}

// The input as 16-bit samples, written as WAV and read back.
void checkWavRoundTrip(const uint8_t* data, size_t size) {
    if (size < 3) return;
    Pcm pcm;
    pcm.channels = 1 + data[0] % 2;
    static const int rates[] = {8000, 11025, 22050, 44100, 48000};
    pcm.rate = rates[data[1] % 5];
    // A few thousand samples show the format; more only slow the run down.
    const size_t frames = std::min<size_t>((size - 2) / 2 / size_t(pcm.channels), 2048);
    if (frames == 0) return;
    for (size_t i = 0; i < frames * size_t(pcm.channels); ++i) {
        const auto s = int16_t(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
        pcm.samples.push_back(float(s) / 32768.0f);
    }
    FUZZ_CHECK(pcm::writeWav(scratch, pcm), "WAV written");
    const std::optional<Pcm> back = decodeFile(scratch);
    FUZZ_CHECK(back && back->rate == pcm.rate && back->channels == pcm.channels, "WAV format");
    FUZZ_CHECK(back->samples.size() == pcm.samples.size(), "WAV length");
    // libsndfile scales by 32767 on writing and by 32768 on reading: one step at full scale.
    for (size_t i = 0; i < pcm.samples.size(); ++i)
        FUZZ_CHECK(std::fabs(back->samples[i] - pcm.samples[i]) <= 1.5f / 32768, "WAV samples");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-write_seeds=", 13) == 0) {
            writeSeeds(QString::fromLocal8Bit((*argv)[i] + 13));
            std::exit(0);
        }
    }
    silenceQtWarnings();
    QDir().mkpath(fuzzScratch("audio"));
    scratch = fuzzScratch("audio") + "/roundtrip.wav";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkDecode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    checkWavRoundTrip(data, size);
    return 0;
}
