/*
 * Player tests on a manually stepped engine: loading from memory, file or PCM, per-slot play, stop
 * and finish, tempo and volume, waveform analysis, and the refusal of bad or damaged data. The
 * fixture records every finished signal, and playToEnd steps the engine until one slot's count of
 * them rises, so lengths come out in exact 10 ms steps. Because the engine moves only when
 * advanced, positions and remaining times can be checked against exact numbers.
 */
#include "AudioTestSupport.h"

#include "audio/Player.h"
#include "audio/Recorder.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <random>

namespace {

class PlayerTest : public ::testing::Test {
  protected:
    PlayerTest() {
        QObject::connect(&player, &Player::finished,
                         [this](int slot) { finished.push_back(slot); });
    }
    // Steps until slot has finished once more; the ms it took, or -1.
    int playToEnd(int slot, int limitMs = 20000) {
        // Counting this slot's earlier ends lets repeated plays of the same slot each wait for a
        // new event.
        const size_t before = std::count(finished.begin(), finished.end(), slot);
        return rig.stepUntil(
            [&] { return size_t(std::count(finished.begin(), finished.end(), slot)) > before; },
            limitMs);
    }

    // rig is declared before player, so the engine exists when player is built on it.
    ManualEngine rig;
    Player player{rig.engine};
    std::vector<int> finished;
};

TEST_F(PlayerTest, SlotsAreIndependent) {
    ASSERT_TRUE(player.loadMemory(1, mp3Of(tone(2000, 440))));
    ASSERT_TRUE(player.loadMemory(3, mp3Of(tone(2000, 660))));
    EXPECT_EQ(player.status(2), Player::Idle);
    EXPECT_EQ(player.status(3), Player::Ready);
    ASSERT_TRUE(player.play(1));
    ASSERT_TRUE(player.play(3));
    rig.engine.advance(300);
    EXPECT_EQ(player.status(1), Player::Playing);

    // finishNow reports at once, inside the call, and only for slot 3.
    player.finishNow(3);
    EXPECT_EQ(finished, std::vector<int>{3});
    EXPECT_EQ(player.status(3), Player::Idle);  // a finished clip leaves the slot idle
    EXPECT_EQ(player.status(1), Player::Playing);
    const qint64 at = player.positionMs(1);
    rig.engine.advance(500);
    // On a manual engine the position moves by exactly the ms advanced.
    EXPECT_EQ(player.positionMs(1), at + 500) << "slot 1 went on playing";
    EXPECT_EQ(finished, std::vector<int>{3});

    // Slot 1 ends on its own 2 s mark; stopping and closing other slots raises nothing.
    player.stop(2);
    player.close(0);
    // Slot 1 has played 300 + 500 ms of its 2000, so 1200 ms remain.
    EXPECT_EQ(playToEnd(1), 1200);
    EXPECT_EQ(finished, (std::vector<int>{3, 1}));
}

TEST_F(PlayerTest, OneFinishedEventPerClipEnd) {
    ASSERT_TRUE(player.loadMemory(3, wavOf(tone(500, 440))));
    player.play(3);
    // A 500 ms WAV ends after exactly 50 steps of 10 ms.
    EXPECT_EQ(playToEnd(3), 500);
    player.play(3);  // played again: a second end, a second event
    EXPECT_EQ(playToEnd(3), 500);
    EXPECT_EQ(finished, (std::vector<int>{3, 3}));

    // A clip that is stopped, or replaced by a new load, never reports its end.
    player.play(3);
    rig.engine.advance(200);
    player.stop(3);
    EXPECT_EQ(player.status(3), Player::Idle);
    rig.engine.advance(1000);
    player.play(3);
    rig.engine.advance(200);
    // Loading over a playing clip cancels its end; the new clip waits as Ready.
    ASSERT_TRUE(player.loadMemory(3, wavOf(tone(300, 440))));
    rig.engine.advance(1000);
    EXPECT_EQ(finished.size(), 2u);
    EXPECT_EQ(player.status(3), Player::Ready);
}

struct TempoCase {
    double tempo;
    int volume;
    double lengthFactor;
};

// lengthFactor is the playing time relative to tempo 0, 1 / (1 + tempo / 100), so tempo 50 gives
// 2/3 and tempo -50 gives 2.
class TempoTest : public PlayerTest, public ::testing::WithParamInterface<TempoCase> {};

// The clip lasts as the tempo says, keeps its pitch, and ends on time even when muted.
TEST_P(TempoTest, ClipLengthPitchAndLoudness) {
    const TempoCase c = GetParam();
    ASSERT_TRUE(player.loadMemory(3, mp3Of(tone(3000, 1000))));
    player.setVolume(3, c.volume);
    player.setTempo(3, c.tempo);
    player.play(3);
    // Advances a third of the clip's playing time, e.g. int(1000 * 2/3) = 666 ms of 2000 at tempo
    // 50.
    rig.engine.advance(int(1000 * c.lengthFactor));
    const std::vector<float> heard = rig.engine.recentOutput(4096);
    const float loudest = *std::max_element(heard.begin(), heard.end());
    if (c.volume == 0) {
        EXPECT_EQ(loudest, 0.0f);
    } else {
        // The tone's 0.5 is scaled by the volume: 60 gives 0.3, within 0.08.
        EXPECT_NEAR(loudest, 0.5f * c.volume / 100.0f, 0.08f);
        // Tempo changes the speed but not the pitch, so the 1000 Hz tone must stay within 30 Hz.
        EXPECT_NEAR(dominantHz(heard, 44100), 1000.0, 30.0) << "pitch changed";
    }
    const int rest = playToEnd(3);
    ASSERT_GE(rest, 0) << "clip never ended";
    const double length = 1000 * c.lengthFactor + rest;
    // Time advanced plus the rest must match the scaled length within 2%, e.g. 2000 ± 40 ms at
    // tempo 50.
    EXPECT_NEAR(length, 3000 * c.lengthFactor, 3000 * c.lengthFactor * 0.02);
}

INSTANTIATE_TEST_SUITE_P(Tempi, TempoTest,
                         ::testing::Values(TempoCase{0, 100, 1.0}, TempoCase{50, 100, 2.0 / 3.0},
                                           TempoCase{-50, 100, 2.0}, TempoCase{0, 0, 1.0},
                                           TempoCase{50, 0, 2.0 / 3.0},
                                           TempoCase{20, 60, 1 / 1.2}));

TEST_F(PlayerTest, VolumeChangesWhilePlaying) {
    ASSERT_TRUE(player.loadMemory(1, wavOf(tone(2000, 500))));
    player.play(1);
    rig.engine.advance(300);
    // Once muted, the last 2048 output samples, made 300 ms later, must peak at exactly zero.
    player.setVolume(1, 0);
    rig.engine.advance(300);
    const std::vector<float> heard = rig.engine.recentOutput(2048);
    EXPECT_EQ(*std::max_element(heard.begin(), heard.end()), 0.0f);
}

TEST_F(PlayerTest, MemoryLoadEqualsFileLoad) {
    QTemporaryDir dir;
    const Pcm source = silenceThenTone(400, 800, 440);
    const struct {
        const char* name;
        QByteArray bytes;
    } formats[] = {
        {"clip.mp3", mp3Of(source)}, {"clip.wav", wavOf(source)}, {"clip.ogg", oggOf(source)}};
    // Slots 1 and 2 are reused for each format, every load replacing the one before.
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        const QString path = dir.filePath(f.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.bytes);
        file.close();

        ASSERT_TRUE(player.loadFile(1, path));
        ASSERT_TRUE(player.loadMemory(2, f.bytes));
        // 400 ms of silence plus 800 ms of tone.
        EXPECT_EQ(player.durationMs(1), 1200);
        EXPECT_EQ(player.durationMs(2), player.durationMs(1));
        player.analyseWaveform(1, 120);
        player.analyseWaveform(2, 120);
        // Both loads must give pictures that are equal pixel for pixel at the same size.
        EXPECT_EQ(player.waveformPicture(1, 120, 40, Qt::black, Qt::white),
                  player.waveformPicture(2, 120, 40, Qt::black, Qt::white));
        // The file is not held: it can be rewritten while the slot is loaded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.close();
        EXPECT_TRUE(QFile::remove(path));
    }
}

TEST_F(PlayerTest, BadClipsCannotLoadAndPlayNothing) {
    const QByteArray mp3 = mp3Of(tone(2000, 440));
    const QByteArray wav = wavOf(tone(2000, 440));
    std::mt19937 random(7);
    QByteArray noise(20000, '\0');
    for (char& b : noise) b = char(random());
    QByteArray syncNoise = noise;
    syncNoise[0] = char(0xFF);
    syncNoise[1] = char(0xFB);  // a plausible MP3 frame header, then garbage
    syncNoise[2] = char(0x90);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"empty", {}},
                 {"random bytes", noise},
                 {"random bytes after a frame header", syncNoise},
                 {"half an MP3", mp3.left(mp3.size() / 2)},
                 {"MP3 header frame only", mp3.left(450)},
                 {"MP3 without its first bytes", mp3.mid(1000)},
                 {"WAV header only", wav.left(44)},
                 {"half a WAV", wav.left(wav.size() / 2)},
                 {"text", "ID3 this is not a sound at all"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(player.loadMemory(3, mp3));  // a good clip first: a failed load replaces it
        EXPECT_FALSE(player.loadMemory(3, c.bytes));
        EXPECT_EQ(player.status(3), Player::Idle);
        EXPECT_FALSE(player.play(3));
    }
    EXPECT_FALSE(player.loadFile(3, "/nonexistent/folder/Sound.mp3"));
    EXPECT_FALSE(player.play(3));
    // Nothing loaded can play, so 3 s of stepping must raise no finished event.
    rig.engine.advance(3000);
    EXPECT_TRUE(finished.empty());
}

TEST_F(PlayerTest, DamagedClipsNeverCrash) {
    const QByteArray mp3 = mp3Of(tone(1000, 440));
    std::mt19937 random(11);
    for (int round = 0; round < 60; ++round) {
        QByteArray bytes = mp3;
        // Each round overwrites 30 random bytes; the load may fail, but if it succeeds the clip
        // must stay near its 1000 ms and end within 3 s.
        for (int i = 0; i < 30; ++i) bytes[int(random() % uint(bytes.size()))] = char(random());
        if (player.loadMemory(1, bytes)) {
            EXPECT_LE(player.durationMs(1), 1100);
            player.play(1);
            EXPECT_GE(playToEnd(1, 3000), 0);
        }
    }
}

TEST_F(PlayerTest, WaveformAnalysisAndPicture) {
    std::vector<std::pair<int, int>> stopped;
    QObject::connect(&player, &Player::analysisStopped,
                     [&](int slot, int width) { stopped.emplace_back(slot, width); });
    ASSERT_TRUE(player.loadMemory(1, wavOf(silenceThenTone(500, 500, 300))));
    player.setWaveformColors(1, QColor(10, 20, 30), QColor(200, 100, 0));
    player.analyseWaveform(1, 100);
    EXPECT_TRUE(stopped.empty()) << "reported later, not inside the call";
    // An empty slot reports too, with width 0.
    player.analyseWaveform(2);  // empty slot
    processEvents();
    EXPECT_EQ(stopped, (std::vector<std::pair<int, int>>{{1, 100}, {2, 0}}));

    const QImage picture = player.waveformPicture(1, 100, 41);
    ASSERT_EQ(picture.size(), QSize(100, 41));
    // Counts the pixels of the ink colour down one column.
    const auto inkInColumn = [&](int x) {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            n += picture.pixel(x, y) == QColor(200, 100, 0).rgb();
        return n;
    };
    // Column 20 of 100 falls in the first, silent half of the clip.
    EXPECT_EQ(inkInColumn(20), 1) << "silence: only the middle line";
    EXPECT_EQ(picture.pixel(20, 0), QColor(10, 20, 30).rgb());
    // A tone at half scale spans half the height.
    EXPECT_NEAR(inkInColumn(80), 21, 2);
    // Without analysis the default one column per 10 ms is reported.
    player.analyseWaveform(1);
    processEvents();
    // The 1000 ms clip at one column per 10 ms gives width 100.
    EXPECT_EQ(stopped.back(), std::make_pair(1, 100));
}

TEST_F(PlayerTest, SpeechPcmAndOtherRatesPlayAtTheirLength) {
    // A mono 22050 Hz tone, unlike the 44100 Hz stereo used elsewhere; its one second must play to
    // within one 10 ms step of 1000 ms.
    ASSERT_TRUE(player.loadPcm(2, tone(1000, 300, 22050, 1)));
    EXPECT_EQ(player.durationMs(2), 1000);
    player.play(2);
    EXPECT_NEAR(playToEnd(2), 1000, 10);
}

}  // namespace
