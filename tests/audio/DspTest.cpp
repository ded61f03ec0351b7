/*
 * Unit tests for the signal-processing parts: the resampler against whole-buffer conversion, the
 * single-producer ring across threads and at its wrap point, spectrum band levels, and waveform
 * outlines and pictures. Tones from the support helpers serve as known input, and dominantHz and
 * rms measure what comes out.
 */
#include "AudioTestSupport.h"

#include "audio/Resampler.h"
#include "audio/Spectrum.h"
#include "audio/SpscRing.h"
#include "audio/Waveform.h"

#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace {

float rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    // Root mean square over [from, to), which needs from < to; a sine of amplitude 0.5 gives 0.5 /
    // √2 ≈ 0.354.
    return float(std::sqrt(sum / double(to - from)));
}

struct RateCase {
    int in, out;
};

class ResamplerTest : public ::testing::TestWithParam<RateCase> {};

// Exact length, the tone's frequency and level kept, and the same result whatever the
// block sizes fed in.
TEST_P(ResamplerTest, LengthFrequencyLevelAndBlockIndependence) {
    const RateCase c = GetParam();
    const Pcm input = tone(1000, 1000, c.in, 2, 0.5f);
    const Pcm whole = pcm::convert(input, c.out, 2);
    // One second of input must come out as exactly c.out frames.
    EXPECT_EQ(whole.frames(), qint64(c.out));
    // The allowed error grows with the output rate, e.g. 48000 / 4096 + 1 ≈ 12.7 Hz.
    EXPECT_NEAR(dominantHz(whole), 1000, double(c.out) / 4096 + 1);
    const std::vector<float> mono = pcm::withChannels(whole, 1).samples;
    // Only the middle half is measured, so the ends of the clip do not count.
    EXPECT_NEAR(rms(mono, mono.size() / 4, mono.size() * 3 / 4), 0.5f / std::sqrt(2.0f), 0.01f);

    Resampler resampler(c.in, c.out, 2);
    std::vector<float> pieces;
    // With a fixed seed the block sizes, 1 to 3000 frames, are the same on every run, and the
    // joined result must equal whole.samples element for element.
    std::mt19937 random(3);
    for (qint64 at = 0; at < input.frames();) {
        const qint64 n = std::min<qint64>(input.frames() - at, 1 + random() % 3000);
        resampler.process(&input.samples[size_t(at * 2)], n, pieces);
        at += n;
    }
    // flush hands out what the resampler still holds after the last block.
    resampler.flush(pieces);
    EXPECT_EQ(pieces, whole.samples);
}

INSTANTIATE_TEST_SUITE_P(Rates, ResamplerTest,
                         ::testing::Values(RateCase{22050, 44100}, RateCase{44100, 48000},
                                           RateCase{48000, 22050}, RateCase{8000, 44100},
                                           RateCase{44100, 44100}));

TEST(Resampler, DownsamplingRemovesWhatTheNewRateCannotHold) {
    const Pcm high = tone(1000, 15000, 44100, 1, 0.5f);
    const Pcm out = pcm::convert(high, 22050, 1);
    // 15 kHz lies above 11025 Hz, the highest frequency 22050 Hz can hold; the first and last 1000
    // samples are left out of the measure.
    EXPECT_LT(rms(out.samples, 1000, out.samples.size() - 1000), 0.5f * 0.01f) << "below -40 dB";
}

TEST(SpscRing, CarriesASequenceAcrossThreadsInOrder) {
    SpscRing<int> ring(1000);
    // Asked for 1000, the ring holds 1024.
    EXPECT_EQ(ring.capacity(), 1024u);
    constexpr int kCount = 300'000;
    std::thread producer([&] {
        std::vector<int> block(37);
        for (int next = 0; next < kCount;) {
            const int n = std::min<int>(int(block.size()), kCount - next);
            for (int i = 0; i < n; ++i) block[size_t(i)] = next + i;
            // write may take fewer than n items, or none when full; next advances only by what was
            // taken, so no value is skipped.
            const int written = int(ring.write(block.data(), size_t(n)));
            if (written == 0) std::this_thread::yield();
            next += written;
        }
    });
    int expected = 0;
    bool inOrder = true;
    while (expected < kCount) {
        // Reads of 53 against writes of 37 put the wrap point at shifting places in the 1024-slot
        // ring.
        const size_t got = ring.consume(53, [&](const int* part, size_t n) {
            for (size_t i = 0; i < n; ++i) inOrder = inOrder && part[i] == expected++;
        });
        if (got == 0) std::this_thread::yield();
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(ring.readable(), 0u);
}

TEST(SpscRing, WrapsAndDiscards) {
    SpscRing<float> ring(8);
    const float in[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ring.write(in, 6), 6u);
    float out[8] = {};
    EXPECT_EQ(ring.read(out, 4), 4u);
    EXPECT_EQ(ring.write(in, 6), 6u);  // wraps around the end
    EXPECT_EQ(ring.write(in, 6), 0u) << "full";
    EXPECT_EQ(ring.read(out, 8), 8u);
    // Writing 6 and reading 4 leaves 5 and 6; six more fill the ring to 8, so the third write
    // takes nothing and the read returns 5, 6, then 1 to 6.
    const float expected[8] = {5, 6, 1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(std::equal(out, out + 8, expected));
    ring.write(in, 3);
    // discard drops what is readable, here the 3 just written.
    ring.discard();
    EXPECT_EQ(ring.readable(), 0u);
    EXPECT_EQ(ring.writable(), 8u);
}

TEST(Spectrum, LevelsOfSilenceAndFullScale) {
    const std::vector<float> silence(2048, 0.0f);
    for (float level : spectrum::bands(silence, 44100, 16)) EXPECT_EQ(level, 0.0f);
    const std::vector<float> full = pcm::withChannels(tone(100, 5000, 44100, 1, 1.0f), 1).samples;
    const std::vector<float> levels = spectrum::bands(full, 44100, 16);
    // A full-scale 5000 Hz sine must reach about 1.0 in its strongest band, and asking for zero
    // bands gives an empty result.
    EXPECT_NEAR(*std::max_element(levels.begin(), levels.end()), 1.0f, 0.02f);
    EXPECT_TRUE(spectrum::bands(full, 44100, 0).empty());
}

TEST(Waveform, OutlineFollowsTheSound) {
    // One second in ten columns of 100 ms: column 2 (200 to 300 ms) is silent and column 8 (800 to
    // 900 ms) carries the tone at amplitude 0.5.
    const Waveform w = Waveform::analyse(silenceThenTone(500, 500, 200), 10);
    ASSERT_EQ(w.columns(), 10);
    EXPECT_EQ(w.high(2), 0.0f);
    EXPECT_NEAR(w.high(8), 0.5f, 0.01f);
    EXPECT_NEAR(w.low(8), -0.5f, 0.01f);
    EXPECT_TRUE(Waveform::analyse(Pcm{}, 10).isEmpty());
    const QImage empty = Waveform().picture(30, 11, Qt::white, Qt::red);
    // In a picture 11 pixels high the middle line is row 5.
    EXPECT_EQ(empty.pixel(4, 5), QColor(Qt::red).rgb()) << "middle line";
    EXPECT_EQ(empty.pixel(4, 0), QColor(Qt::white).rgb());
}

}  // namespace
