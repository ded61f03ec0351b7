// Audio benchmarks: clip start latency against libmpg123's first frame, MP3 writer speed against
// the lame command, decode speed. Usage: bench_audio [runs]
#include "audio/AudioEngine.h"
#include "audio/AudioFileWriter.h"
#include "audio/AudioStream.h"
#include "audio/NullBackend.h"
#include "audio/Player.h"
#include "components/ClipRoutine.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"

#include <mpg123.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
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

// The floor of a clip start: libmpg123 opening the clip and decoding its first frame.
double mpg123FirstFrame(const QByteArray& mp3, int runs) {
    std::vector<double> times;
    std::vector<float> out(1152 * 2);
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        mpg123_handle* handle = mpg123_new(nullptr, nullptr);
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        mpg123_format_none(handle);
        mpg123_format(handle, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32);
        mpg123_open_feed(handle);
        size_t done = 0;
        mpg123_decode(handle, reinterpret_cast<const unsigned char*>(mp3.constData()),
                      size_t(std::min<qsizetype>(mp3.size(), 16 * 1024)),
                      reinterpret_cast<unsigned char*>(out.data()), out.size() * sizeof(float),
                      &done);
        while (done == 0 && mpg123_read(handle, reinterpret_cast<unsigned char*>(out.data()),
                                        out.size() * sizeof(float), &done) == MPG123_NEW_FORMAT) {
        }
        mpg123_delete(handle);
        times.push_back(msSince(start));
    }
    return median(times);
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct ClipStart {
    double wallMs, cpuMs;  // medians
};

// A frame's clip routine from its call to play() returning with the first buffer in the voice's
// ring, live for the next output callback: the slot stopped, the clip file rewritten, the clip
// loaded and started. The engine runs on the Null device at real-time pace, so the decode
// worker and the service thread compete with the routine as they would in the program; the
// GUI thread's own CPU time is what the routine itself costs.
ClipStart clipStartMedian(ClipRoutine& routine, const QByteArray& clip, int tempo, int runs) {
    std::vector<double> times, cpu;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        const double cpuStart = threadCpuMs();
        routine.play(clip, false, tempo);
        cpu.push_back(threadCpuMs() - cpuStart);
        times.push_back(msSince(start));
        QThread::msleep(30);  // the clip plays on, its decoding under way, until replaced
    }
    return {median(times), median(cpu)};
}

void clipStart(int runs) {
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("Temp"));
    Settings settings(dir.filePath(QStringLiteral("Config.ini")));
    const QByteArray shortClip = encodeMp3(material(4));
    const QByteArray longClip = encodeMp3(material(30));
    const double floor = mpg123FirstFrame(shortClip, runs);
    NullBackend::Options options;
    options.speed = 1;
    AudioEngine engine(std::make_unique<NullBackend>(options));
    Player player(engine);
    ClipRoutine routine(player, settings);
    // Warm-up: the first loads of a size grow the heap; that is not what a learner waits for.
    for (const QByteArray& clip : {shortClip, longClip}) clipStartMedian(routine, clip, 0, 5);
    double worstShort = 0, worstRatio = 0;
    for (int tempo : {0, -50, 50}) {
        const ClipStart shortStart = clipStartMedian(routine, shortClip, tempo, runs);
        const ClipStart longStart = clipStartMedian(routine, longClip, tempo, runs);
        const double shortMs = shortStart.wallMs, longMs = longStart.wallMs;
        std::printf(
            "clip start tempo %+d: 4 s %.2f ms, 30 s %.2f ms median (GUI-thread CPU %.2f "
            "/ %.2f ms)\n",
            tempo, shortMs, longMs, shortStart.cpuMs, longStart.cpuMs);
        worstShort = std::max(worstShort, shortMs);
        worstRatio = std::max(worstRatio, longMs / shortMs);
    }
    std::printf(
        "GOAL 1 clip start 4 s: %.2f ms median, worst of tempo 0/-50/+50 (ratio %.1f vs mpg123 "
        "first frame %.3f ms, target <= 3 ms)\n",
        worstShort, worstShort / floor, floor);
    std::printf(
        "GOAL 1 clip start 30 s / 4 s: %.2f, worst of tempo 0/-50/+50 (ratio of medians, target "
        "<= 1.2)\n",
        worstRatio);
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
