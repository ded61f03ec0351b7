#include "AudioTestSupport.h"

#include "audio/Player.h"
#include "audio/Recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryFile>
#include <QTimer>
#include <random>

namespace {

// Sets VOCALO_AUDIO for one scope.
class AudioVariable {
  public:
    explicit AudioVariable(const char* value) : saved_(qgetenv("VOCALO_AUDIO")) {
        if (value)
            qputenv("VOCALO_AUDIO", value);
        else
            qunsetenv("VOCALO_AUDIO");
    }
    ~AudioVariable() { qputenv("VOCALO_AUDIO", saved_); }

  private:
    QByteArray saved_;
};

// Runs the event loop until done() holds or limitMs pass; the ms it took, or -1.
qint64 waitFor(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return -1;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return clock.elapsed();
}

TEST(AudioBackendChoice, FromTheEnvironment) {
    const struct {
        const char* value;
        double speed;
    } cases[] = {{"null", 1.0}, {"NULL:manual", 0.0}, {"null:4", 4.0}, {"null:nonsense", 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        AudioVariable variable(c.value);
        const std::unique_ptr<AudioBackend> backend = createAudioBackend();
        auto* null = dynamic_cast<NullBackend*>(backend.get());
        ASSERT_NE(null, nullptr);
        EXPECT_EQ(null->speed(), c.speed);
        EXPECT_EQ(null->inputDevices(), QStringList{"Null Input"});
        EXPECT_EQ(null->runsByItself(), c.speed > 0);
    }
}

// This machine has no sound device: the program runs on the silent Null backend, without a
// recording device, and nothing reaches stderr.
TEST(AudioBackendChoice, NoDeviceIsSilent) {
    if (QFile::exists("/dev/snd")) GTEST_SKIP() << "this machine has sound devices";
    AudioVariable variable(nullptr);
    QTemporaryFile capture;
    ASSERT_TRUE(capture.open());
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    {
        AudioEngine engine;
        Recorder recorder(engine);
        EXPECT_EQ(engine.backend().name(), "null");
        EXPECT_EQ(recorder.deviceCount(), 0);
        EXPECT_TRUE(engine.backend().runsByItself());
    }
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    EXPECT_EQ(capture.readAll(), QByteArray());
}

// The machine's device opens on a thread of its own: a clip played and a recorder made at once,
// while it may still be opening, play to their end and see its inputs.
TEST(AudioBackendChoice, ClipStartedWhileTheDeviceOpensPlaysToTheEnd) {
    AudioVariable variable("null:10");
    AudioEngine engine;
    Player player(engine);
    Recorder recorder(engine);
    std::vector<int> finished;
    QObject::connect(&player, &Player::finished, [&](int slot) { finished.push_back(slot); });
    ASSERT_TRUE(player.loadMemory(3, mp3Of(tone(1000, 440))));
    ASSERT_TRUE(player.play(3));
    EXPECT_EQ(recorder.deviceCount(), 1);
    EXPECT_EQ(recorder.deviceName(0), "Null Input");
    ASSERT_GE(waitFor([&] { return !finished.empty(); }, 5000), 0) << "no finished event";
    EXPECT_EQ(finished, std::vector<int>{3});
}

// On its own clock the Null backend plays and records at its pace; the events come through
// the GUI thread's event loop.
TEST(AudioEngineClock, RealTimePaceDeliversThroughTheEventLoop) {
    NullBackend::Options options;
    options.speed = 10;
    AudioEngine engine(std::make_unique<NullBackend>(options));
    Player player(engine);
    Recorder recorder(engine);
    std::vector<int> finished, durations, results;
    QObject::connect(&player, &Player::finished, [&](int slot) { finished.push_back(slot); });
    QObject::connect(&recorder, &Recorder::recordingDuration,
                     [&](int ms) { durations.push_back(ms); });
    QObject::connect(&recorder, &Recorder::finalizationDone, [&](int r) { results.push_back(r); });

    ASSERT_TRUE(player.loadMemory(3, mp3Of(tone(2000, 440))));
    ASSERT_TRUE(player.play(3));
    const qint64 took = waitFor([&] { return !finished.empty(); }, 5000);
    ASSERT_GE(took, 0) << "no finished event";
    EXPECT_GE(took, 150) << "2 s at ten times real time";
    EXPECT_EQ(finished, std::vector<int>{3});

    ASSERT_EQ(recorder.startRecording(0, 0), 0);
    ASSERT_GE(waitFor([&] { return !durations.empty() && durations.back() >= 1000; }, 5000), 0);
    recorder.stopRecording();
    ASSERT_GE(waitFor([&] { return !results.empty(); }, 1000), 0);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_GE(recorder.recording()->durationMs(), 1000);
    for (size_t i = 1; i < durations.size(); ++i) EXPECT_GT(durations[i], durations[i - 1]);

    // Switched to manual pace, it moves only when stepped.
    engine.setNullSpeed(0);
    player.play(3);
    waitFor([] { return false; }, 100);
    EXPECT_EQ(player.positionMs(3), 0);
    engine.advance(2000);
    EXPECT_EQ(finished, (std::vector<int>{3, 3}));
}

// Loads, plays, stops and skips in quick succession while the clock runs: interrupted clips
// never report late, and every clip that then plays to its end reports exactly once.
TEST(AudioEngineClock, RapidChangesLeaveNoStaleEvents) {
    NullBackend::Options options;
    options.speed = 50;
    AudioEngine engine(std::make_unique<NullBackend>(options));
    Player player(engine);
    std::vector<int> finished;
    QObject::connect(&player, &Player::finished, [&](int slot) { finished.push_back(slot); });
    const QByteArray clips[] = {mp3Of(tone(300, 440)), wavOf(tone(2000, 550))};
    std::mt19937 random(5);
    for (int i = 0; i < 400; ++i) {
        const int slot = int(random() % 4);
        switch (random() % 5) {
            case 0:
                player.loadMemory(slot, clips[random() % 2]);
                break;
            case 1:
                player.setTempo(slot, double(int(random() % 101) - 50));
                player.play(slot);
                break;
            case 2:
                player.stop(slot);
                break;
            case 3:
                player.setVolume(slot, int(random() % 101));
                break;
            case 4:
                player.finishNow(slot);
                break;
        }
        if (i % 20 == 0) QCoreApplication::processEvents();
    }
    for (int slot = 0; slot < 4; ++slot) {
        player.stop(slot);
        ASSERT_TRUE(player.loadMemory(slot, clips[0]));
    }
    QCoreApplication::processEvents();
    finished.clear();
    for (int slot = 0; slot < 4; ++slot) player.play(slot);
    ASSERT_GE(waitFor([&] { return finished.size() >= 4; }, 5000), 0);
    waitFor([] { return false; }, 100);
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
