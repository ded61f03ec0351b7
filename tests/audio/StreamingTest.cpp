#include "AudioTestSupport.h"

#include "audio/DecodedClip.h"
#include "audio/Player.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <random>

// Clips decoded as a stream: the first block at load, the rest on the decode worker while the
// clip plays. What the learner hears must not depend on how far the worker has come.
namespace {

class StreamingTest : public ::testing::Test {
  protected:
    StreamingTest() {
        QObject::connect(&player, &Player::finished,
                         [this](int slot) { finished.push_back(slot); });
    }
    // Steps 10 ms at a time until slot finishes once more, keeping the mono mix heard.
    std::vector<float> playHeard(int slot, int limitMs) {
        std::vector<float> heard;
        const auto endsOf = [this, slot] {
            return std::count(finished.begin(), finished.end(), slot);
        };
        const auto before = endsOf();
        for (int ms = 0; ms < limitMs && endsOf() == before; ms += 10) {
            rig.engine.advance(10);
            const std::vector<float> block = rig.engine.recentOutput(441);
            heard.insert(heard.end(), block.begin(), block.end());
        }
        return heard;
    }

    ManualEngine rig;
    Player player{rig.engine};
    std::vector<int> finished;
};

// Every sample arrives in order and nothing is added: for a clip inside the first block, one
// longer than the voice's ring, and one that is resampled on the way.
TEST_F(StreamingTest, StreamedClipPlaysEverySampleInOrder) {
    const struct {
        const char* name;
        Pcm source;
    } cases[] = {{"shorter than the first block", tone(60, 700)},
                 {"longer than the ring", silenceThenTone(1200, 2500, 440)},
                 {"22050 Hz mono, resampled", tone(1500, 300, 22050, 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Pcm expected = pcm::convert(c.source, 44100, 1);
        ASSERT_TRUE(player.loadMemory(3, wavOf(c.source)));
        player.play(3);
        const std::vector<float> heard = playHeard(3, 10000);
        ASSERT_EQ(finished.size(), 1u);
        finished.clear();
        ASSERT_GE(heard.size(), expected.samples.size());
        size_t wrong = 0;
        for (size_t i = 0; i < heard.size(); ++i) {
            const float want = i < expected.samples.size() ? expected.samples[i] : 0.0f;
            wrong += std::abs(heard[i] - want) > 2e-4f;  // 16-bit WAV, resampled alike
        }
        EXPECT_EQ(wrong, 0u);
        EXPECT_LT(heard.size(), expected.samples.size() + 441) << "ended within a block";
    }
}

struct LongTempoCase {
    double tempo;
    double lengthFactor;
};

class LongTempoTest : public StreamingTest, public ::testing::WithParamInterface<LongTempoCase> {};

// A clip many rings long keeps its stretched length and pitch to the end.
TEST_P(LongTempoTest, LongClipLastsAsTheTempoSays) {
    const LongTempoCase c = GetParam();
    ASSERT_TRUE(player.loadMemory(3, mp3Of(tone(12000, 800))));
    player.setTempo(3, c.tempo);
    player.play(3);
    rig.engine.advance(int(10000 * c.lengthFactor));
    EXPECT_NEAR(dominantHz(rig.engine.recentOutput(4096), 44100), 800.0, 30.0);
    const std::vector<float> rest = playHeard(3, 30000);
    ASSERT_EQ(finished.size(), 1u);
    const double length = 10000 * c.lengthFactor + double(rest.size()) / 44.1;
    EXPECT_NEAR(length, 12000 * c.lengthFactor, 12000 * c.lengthFactor * 0.02);
}

INSTANTIATE_TEST_SUITE_P(Tempi, LongTempoTest,
                         ::testing::Values(LongTempoCase{50, 2.0 / 3.0}, LongTempoCase{-50, 2.0}));

// Loads that replace or stop a clip whose decoding is still under way raise nothing, and the
// clip that stays plays whole.
TEST_F(StreamingTest, StopAndReplaceWhileDecoding) {
    const QByteArray longClip = mp3Of(tone(30000, 500));
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(player.loadMemory(3, longClip));
        player.play(3);
        EXPECT_EQ(player.status(3), Player::Playing);
        if (round % 2) player.stop(3);
    }
    player.close(3);
    EXPECT_EQ(player.status(3), Player::Idle);
    ASSERT_TRUE(player.loadMemory(3, longClip));
    ASSERT_TRUE(player.loadMemory(3, mp3Of(tone(800, 500))));
    EXPECT_EQ(player.status(3), Player::Ready);
    EXPECT_EQ(player.durationMs(3), 800);
    player.play(3);
    const std::vector<float> heard = playHeard(3, 5000);
    EXPECT_EQ(finished, std::vector<int>{3});
    EXPECT_NEAR(double(heard.size()) / 44.1, 800.0, 20.0);
    EXPECT_EQ(player.status(3), Player::Idle);
    // A long clip still decoding when the player goes: nothing is left behind to crash.
    ASSERT_TRUE(player.loadMemory(2, longClip));
    player.play(2);
}

// Damage past the first block is found while the clip already plays: it ends where the good
// part ends, with one finished event, and is never longer than announced.
TEST_F(StreamingTest, DamageFoundMidStreamEndsTheClip) {
    QByteArray bytes = mp3Of(tone(4000, 600));
    std::mt19937 random(3);
    for (qsizetype i = bytes.size() / 2; i < bytes.size() * 3 / 4; ++i) bytes[i] = char(random());

    std::unique_ptr<ClipDecoder> decoder = ClipDecoder::open(bytes);
    ASSERT_TRUE(decoder);
    ASSERT_TRUE(decoder->step(8192)) << "the first block is good";
    while (decoder->step(16384)) {
    }
    EXPECT_TRUE(decoder->clip()->broken());
    EXPECT_LT(decoder->clip()->frames(), 4000 * 44100 / 1000);

    ASSERT_TRUE(player.loadMemory(3, bytes));
    player.play(3);
    const std::vector<float> heard = playHeard(3, 8000);
    EXPECT_EQ(finished, std::vector<int>{3});
    EXPECT_GE(heard.size(), size_t(44100));
    EXPECT_LT(double(heard.size()) / 44.1, 4000.0);
    EXPECT_EQ(player.durationMs(3), decoder->clip()->frames() * 1000 / 44100);
    rig.engine.advance(1000);
    EXPECT_EQ(finished.size(), 1u);
}

// On a device that runs by itself (here 20 times real time) playback overtakes nothing: the
// clip started while its decoding has barely begun is heard to its last frame.
TEST(StreamingRunning, ClipPlaysWholeWhileItIsStillDecoding) {
    NullBackend::Options options;
    options.speed = 20;
    AudioEngine engine(std::make_unique<NullBackend>(options));
    Player player(engine);
    int ends = 0;
    qint64 position = 0;  // what the voice had played when it ended
    QObject::connect(&player, &Player::finished, [&](int) {
        ++ends;
        position = engine.voicePositionMs(3);
    });
    ASSERT_TRUE(player.loadMemory(3, mp3Of(tone(30000, 500))));
    player.play(3);
    QElapsedTimer clock;
    clock.start();
    while (ends == 0 && clock.elapsed() < 30000) QCoreApplication::processEvents();
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(double(position), 30000.0, 100.0);
}

// On a device that runs by itself the picture of a clip still decoding follows when its last
// block has arrived, and shows the whole clip, as a clip loaded whole would.
TEST(StreamingWaveform, PictureFollowsWhenTheStreamCompletes) {
    NullBackend::Options options;
    options.speed = 1;
    AudioEngine engine(std::make_unique<NullBackend>(options));
    Player player(engine);
    std::vector<std::pair<int, int>> stopped;
    QObject::connect(&player, &Player::analysisStopped,
                     [&](int slot, int width) { stopped.emplace_back(slot, width); });
    const Pcm sound = silenceThenTone(15000, 15000, 300);
    ASSERT_TRUE(player.loadMemory(1, mp3Of(sound)));
    ASSERT_TRUE(player.loadPcm(2, sound));
    player.play(1);
    player.analyseWaveform(1, 200);
    player.analyseWaveform(2, 200);
    QElapsedTimer clock;
    clock.start();
    while (stopped.size() < 2 && clock.elapsed() < 20000) QCoreApplication::processEvents();
    ASSERT_EQ(stopped.size(), 2u);
    EXPECT_EQ(std::count(stopped.begin(), stopped.end(), std::make_pair(1, 200)), 1);
    EXPECT_EQ(player.durationMs(1), 30000);
    const QImage streamed = player.waveformPicture(1, 200, 40, Qt::black, Qt::white);
    const QImage whole = player.waveformPicture(2, 200, 40, Qt::black, Qt::white);
    ASSERT_EQ(streamed.size(), QSize(200, 40));
    int differing = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 40; ++y) differing += streamed.pixel(x, y) != whole.pixel(x, y);
    EXPECT_LE(differing, 40) << "MP3 coding changes a pixel here and there, not the outline";
    // The tone at half scale spans rows 10..30; the silence before it only the middle line.
    EXPECT_EQ(streamed.pixel(190, 12), QColor(Qt::white).rgb()) << "the end of the clip is drawn";
    EXPECT_EQ(streamed.pixel(10, 12), QColor(Qt::black).rgb());
}

}  // namespace
