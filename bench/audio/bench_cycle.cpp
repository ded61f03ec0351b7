// Repeat cycle benchmark: the longest gap between GUI event-loop turns while the real clip
// routine and repeat cycle read a 30 s sentence (Spanish twice, then an 8 s Chinese clip) on the
// Null device at an accelerated pace, against an idle event loop measured in the same run.
// Usage: bench_cycle [speed factor of the Null device, default 8]
#include "audio/AudioEngine.h"
#include "audio/AudioFileWriter.h"
#include "audio/NullBackend.h"
#include "audio/Player.h"
#include "components/ClipRoutine.h"
#include "components/RepeatCycle.h"
#include "components/ShellState.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "support/StallMeter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// Speech-like material: drifting partials with noise, 44.1 kHz stereo.
Pcm material(int seconds, unsigned seed) {
    Pcm pcm;
    pcm.rate = 44100;
    pcm.channels = 2;
    const qint64 frames = qint64(seconds) * pcm.rate;
    pcm.samples.resize(size_t(frames) * 2);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    for (qint64 f = 0; f < frames; ++f) {
        const double t = double(f) / pcm.rate;
        const double base = 160 + 50 * std::sin(2 * std::numbers::pi * 0.6 * t);
        double v = 0;
        for (int h = 1; h <= 5; ++h) v += std::sin(2 * std::numbers::pi * base * h * t) / (h + 1);
        pcm.samples[size_t(2 * f)] = float(0.3 * v) + noise(random);
        pcm.samples[size_t(2 * f + 1)] = float(0.3 * v) + noise(random);
    }
    return pcm;
}

// Wall and GUI-thread CPU time of the longest gap of an event loop left idle for ms.
std::pair<double, double> idleStalls(int ms) {
    StallMeter meter;
    meter.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return {meter.longestMs(), meter.longestCpuMs()};
}

// Times every event the GUI thread handles, so the worst gap can be named: the receiver and
// event type of the cycle that cost the most GUI-thread CPU, and apart from it the stall meter's
// own heartbeat, which does nothing: what it is charged is the platform's, not the cycle's. The
// longest event by wall time shows a handler that waits (for a lock, the disk) apart from one
// that computes, and a heartbeat there is the thread taken off the processor.
class TimedApplication : public QCoreApplication {
  public:
    using QCoreApplication::QCoreApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_++ > 0) {
            const bool done = QCoreApplication::notify(receiver, event);
            --depth_;
            return done;
        }
        const double cpu = StallMeter::threadCpuMs();
        QElapsedTimer wallClock;
        wallClock.start();
        const int type = event->type();
        const QString name = receiver->objectName().isEmpty()
                                 ? QLatin1String(receiver->metaObject()->className())
                                 : receiver->objectName();
        const bool done = QCoreApplication::notify(receiver, event);
        --depth_;
        const double spent = StallMeter::threadCpuMs() - cpu;
        const double wallSpent = wallClock.nsecsElapsed() / 1e6;
        if (wallSpent > worstWallMs) {
            worstWallMs = wallSpent;
            worstWallWhat = QStringLiteral("%1 event %2").arg(name).arg(type);
        }
        if (name == QLatin1String("StallMeterHeartbeat")) {
            heartbeatMs = std::max(heartbeatMs, spent);
        } else if (spent > worstMs) {
            worstMs = spent;
            worstWhat = QStringLiteral("%1 event %2").arg(name).arg(type);
        }
        return done;
    }
    void reset() {
        worstMs = heartbeatMs = worstWallMs = 0;
        worstWhat.clear();
        worstWallWhat.clear();
    }
    double worstMs = 0, heartbeatMs = 0, worstWallMs = 0;
    QString worstWhat, worstWallWhat;

  private:
    int depth_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    TimedApplication app(argc, argv);
    const double speed = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 8.0;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("Temp"));
    Settings settings(dir.filePath(QStringLiteral("Config.ini")));
    const QString section = QStringLiteral("Sentence");
    settings.writeInteger(section, QStringLiteral("VqSpeakCiShu"), 2);
    settings.writeInteger(section, QStringLiteral("ChiSpeakCiShu"), 1);
    settings.writeInteger(section, QStringLiteral("JGTime"), 0);
    settings.writeBool(section, QStringLiteral("SpeakChinese"), true);
    settings.writeBool(section, QStringLiteral("LoopSpeak"), false);
    const QByteArray spanish = encodeMp3(material(30, 1));
    const QByteArray chinese = encodeMp3(material(8, 2));

    NullBackend::Options options;
    options.speed = speed;
    AudioEngine engine(std::make_unique<NullBackend>(options));
    Player player(engine);
    ClipRoutine routine(player, settings);
    ShellState state;
    QObject owner;
    QEventLoop loop;
    int clips = 0;
    RepeatCycle cycle(&owner, settings, state, section, RepeatCycle::Counts{1, 1, 2},
                      RepeatCycle::Hooks{[&](int voice) {
                                             ++clips;
                                             return routine.play(voice ? chinese : spanish, false,
                                                                 0);
                                         },
                                         [] { return true; }, [] {}, [] {},
                                         [&] {
                                             state.setAutoPlay(false);
                                             routine.stop();
                                             loop.quit();
                                         },
                                         [] { return true; }});
    state.setPlaybackHandler(Shell::TextFrame01, [&] { cycle.playbackDone(); });
    state.setCurrentModule(Shell::TextFrame01);
    QObject::connect(&player, &Player::finished, [&](int slot) {
        if (slot == 3) state.playbackDone();
    });

    // Each run reads the sentence through once, then the event loop idles for a while with
    // nothing to do: its own worst gap says what the machine's load alone costs.
    double wall = 0, cpu = 0, idleWall = 0, idleCpu = 0, seconds = 0;
    double worstEvent = 0;
    bool allClips = true;
    for (int run = 0; run < runs; ++run) {
        clips = 0;
        app.reset();
        const auto start = Clock::now();
        StallMeter meter;
        meter.start();
        cycle.start();
        loop.exec();
        meter.stop();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        allClips = allClips && clips == 3;
        std::printf(
            "run %d: %.1f ms wall, %.1f ms GUI-thread CPU; costliest cycle event %.1f ms "
            "(%s), costliest empty heartbeat %.1f ms; longest event by wall %.1f ms (%s)\n",
            run + 1, meter.longestMs(), meter.longestCpuMs(), app.worstMs,
            qPrintable(app.worstWhat), app.heartbeatMs, app.worstWallMs,
            qPrintable(app.worstWallWhat));
        worstEvent = std::max(worstEvent, app.worstMs);
        wall = std::max(wall, meter.longestMs());
        cpu = std::max(cpu, meter.longestCpuMs());
        const auto [w, c] = idleStalls(2000);
        idleWall = std::max(idleWall, w);
        idleCpu = std::max(idleCpu, c);
    }
    std::printf(
        "repeat cycle: %d runs of 3 clips (30 s, 30 s, 8 s), %.1f s each at %.0fx real "
        "time\n",
        runs, seconds, speed);
    // Wall time also holds what other processes ran meanwhile; the GUI thread's own CPU time in
    // the longest gap is what the cycle itself costs.
    std::printf(
        "GOAL 4 cycle stall, worst of %d runs: %.1f ms wall, %.1f ms GUI-thread CPU, costliest "
        "cycle event %.1f ms (idle event loop %.1f / %.1f ms; %.2f / %.2f vs one 16 ms frame, "
        "target <= 1%s)\n",
        runs, wall, cpu, worstEvent, idleWall, idleCpu, wall / 16.0, cpu / 16.0,
        idleWall < 16 ? ""
                      : "; the idle loop itself stalls a frame: the machine is too busy to judge");
    return allClips ? 0 : 1;
}
