// Audio benchmarks: clip start latency, MP3 writer speed against the lame command, decode
// speed. Usage: bench_audio [runs]
#include "audio/AudioEngine.h"
#include "audio/AudioFileWriter.h"
#include "audio/AudioStream.h"
#include "audio/NullBackend.h"
#include "audio/Player.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Speech-like test material: a few drifting partials with noise, 44.1 kHz stereo.
Pcm material(int seconds) {
    Pcm pcm;
    pcm.rate = 44100;
    pcm.channels = 2;
    const qint64 frames = qint64(seconds) * pcm.rate;
    pcm.samples.resize(size_t(frames) * 2);
    std::mt19937 random(1);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    for (qint64 f = 0; f < frames; ++f) {
        const double t = double(f) / pcm.rate;
        const double base = 180 + 60 * std::sin(2 * std::numbers::pi * 0.7 * t);
        double v = 0;
        for (int h = 1; h <= 6; ++h) v += std::sin(2 * std::numbers::pi * base * h * t) / (h + 1);
        pcm.samples[size_t(2 * f)] = float(0.3 * v) + noise(random);
        pcm.samples[size_t(2 * f + 1)] = float(0.28 * v) + noise(random);
    }
    return pcm;
}

void clipStart(int runs) {
    const QByteArray mp3 = encodeMp3(material(4));
    NullBackend::Options options;
    options.speed = 0;
    AudioEngine engine(std::make_unique<NullBackend>(options));
    Player player(engine);
    for (double tempo : {0.0, -50.0}) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const auto start = Clock::now();
            player.stop(3);
            player.close(3);
            player.loadMemory(3, mp3);
            player.setTempo(3, tempo);
            player.play(3);  // returns with the first output buffer produced
            times.push_back(msSince(start));
        }
        std::printf(
            "clip start (4-s MP3 from memory, decode, first buffer ready, tempo %+.0f): "
            "median %.2f ms (goal <= 20 ms)\n",
            tempo, median(times));
    }
}

void writerAgainstLame(int runs) {
    const QString lame = QStandardPaths::findExecutable("lame");
    QTemporaryDir dir;
    constexpr int kSeconds = 60;
    const Pcm pcm = material(kSeconds);
    const QString wav = dir.filePath("in.wav");
    pcm::writeWav(wav, pcm);
    // Our writer gets the 16-bit PCM in one-second blocks, as the MP3 frames feed it.
    std::vector<QByteArray> blocks;
    for (qint64 at = 0; at < qint64(pcm.samples.size()); at += 2 * 44100)
        blocks.push_back(
            pcm::toInt16(&pcm.samples[size_t(at)],
                         std::min<qint64>(2 * 44100, qint64(pcm.samples.size()) - at)));
    std::vector<double> ours, theirs;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        AudioFileWriter writer;
        writer.setMp3Parameters(44100, 128, 2);
        writer.create(dir.filePath("ours.mp3"));
        writer.setInputFormat(44100, 2);
        for (const QByteArray& block : blocks) writer.writeBlock(block);
        writer.close();
        ours.push_back(msSince(start));
        if (lame.isEmpty()) continue;
        start = Clock::now();
        QProcess::execute(lame, {"--quiet", "-b", "128", "--cbr", wav, dir.filePath("lame.mp3")});
        theirs.push_back(msSince(start));
    }
    const double oursX = kSeconds * 1000 / median(ours);
    if (lame.isEmpty()) {
        std::printf(
            "mp3 writer 128 kbit/s 44.1 kHz stereo: %.1fx real time; lame command not "
            "found, no ratio\n",
            oursX);
        return;
    }
    const double lameX = kSeconds * 1000 / median(theirs);
    std::printf(
        "mp3 writer 128 kbit/s 44.1 kHz stereo: ours %.1fx real time, lame command %.1fx "
        "real time, ratio ours/lame %.2f (goal >= 0.9)\n",
        oursX, lameX, oursX / lameX);
}

void decode(int runs) {
    constexpr int kSeconds = 60;
    const Pcm pcm = material(kSeconds);
    const QByteArray mp3 = encodeMp3(pcm);
    QTemporaryDir dir;
    pcm::writeWav(dir.filePath("a.wav"), pcm);
    QFile wavFile(dir.filePath("a.wav"));
    wavFile.open(QIODevice::ReadOnly);
    const QByteArray wav = wavFile.readAll();
    for (const auto& [name, bytes] : {std::pair{"MP3", mp3}, std::pair{"WAV", wav}}) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const auto start = Clock::now();
            const std::optional<Pcm> out = decodeMemory(bytes);
            times.push_back(msSince(start));
            if (!out || out->frames() != pcm.frames())
                std::printf("decode %s: WRONG LENGTH\n", name);
        }
        std::printf("decode %s 44.1 kHz stereo: %.0fx real time\n", name,
                    kSeconds * 1000 / median(times));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    clipStart(std::max(runs, 21));
    writerAgainstLame(runs);
    decode(runs);
    return 0;
}
