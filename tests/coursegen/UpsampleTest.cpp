// Speech as the clips get it: the same samples for the same text, and the 22050 -> 44100 Hz
// step.
#include "ClipMaker.h"
#include "SpeechSource.h"
#include "audio/AudioStream.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

Pcm sine(double hz, int rate, int channels, double seconds) {
    Pcm pcm;
    pcm.rate = rate;
    pcm.channels = channels;
    const int frames = int(rate * seconds);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm.samples.push_back(float(0.5 * std::sin(2 * M_PI * hz * i / rate + c)));
    return pcm;
}

TEST(Upsample, SpeechBandTonesComeOutAsTheSameToneAtTwiceTheRate) {
    for (double hz : {220.0, 1000.0, 4000.0, 7000.0}) {
        SCOPED_TRACE(hz);
        const Pcm in = sine(hz, 22050, 2, 0.2);
        const Pcm out = coursegen::upsampleTwice(in);
        ASSERT_EQ(out.rate, 44100);
        ASSERT_EQ(out.channels, 2);
        ASSERT_EQ(out.frames(), 2 * in.frames());
        const Pcm ideal = sine(hz, 44100, 2, 0.4);
        double worst = 0;
        // Away from the edges, where the filter sees silence beyond the clip.
        for (qint64 i = 2 * 64; i < out.frames() - 2 * 64; ++i)
            for (int c = 0; c < 2; ++c)
                worst = std::max(worst, double(std::abs(out.samples[size_t(i * 2 + c)] -
                                                        ideal.samples[size_t(i * 2 + c)])));
        EXPECT_LT(worst, hz < 5000 ? 0.002 : 0.02);
    }
}

// Speech that is loud from its first sample to its last still gets silent edges: no clipped
// onset, no click, no cut ending.
TEST(Speech, StoredSpeechHasSilentEdges) {
    for (int rate : {22050, 44100}) {
        SCOPED_TRACE(rate);
        const Pcm speech = sine(300, rate, 1, 0.5);
        const auto stored = decodeMemory(coursegen::encodeSpeech(speech));
        ASSERT_TRUE(stored.has_value());
        const qint64 ms = stored->rate / 1000;
        auto peak = [&](qint64 from, qint64 to) {
            float p = 0;
            for (qint64 i = from * stored->channels; i < to * stored->channels; ++i)
                p = std::max(p, std::abs(stored->samples[size_t(i)]));
            return p;
        };
        EXPECT_LT(peak(0, 60 * ms), 0.005f);
        EXPECT_LT(peak(stored->frames() - 100 * ms, stored->frames()), 0.005f);
        EXPECT_GT(peak(100 * ms, 400 * ms), 0.3f);
        EXPECT_NEAR(double(stored->durationMs()), 500.0 + 80 + 150, 60.0);
    }
}

// A spoken form may give espeak-ng phonemes: "[[k'aJe]]" is said like "caye", not spelt out.
TEST(Speech, PhonemesBetweenDoubleBracketsAreSaid) {
    coursegen::EspeakSpeech speech;
    using coursegen::Voice;
    const auto phonemes = speech.synthesize(Voice::Spanish, "[[k'aJe]]");
    const auto respelt = speech.synthesize(Voice::Spanish, "caye");
    const auto inSentence = speech.synthesize(Voice::Spanish, "hasta [[lw'eQo]]");
    const auto plain = speech.synthesize(Voice::Spanish, "hasta luego");
    ASSERT_TRUE(phonemes && respelt && inSentence && plain);
    EXPECT_LT(phonemes->durationMs(), respelt->durationMs() * 13 / 10);
    EXPECT_LT(inSentence->durationMs(), plain->durationMs() * 13 / 10);
}

// The second voices of a dialogue say the same texts audibly otherwise, and the cache keeps
// their clips apart.
TEST(Speech, TheSecondVoicesAreOtherVoices) {
    coursegen::EspeakSpeech speech;
    using coursegen::Voice;
    const struct {
        Voice first, second;
        const char* text;
    } pairs[] = {{Voice::Spanish, Voice::SpanishSecond, "¿Cómo te llamas?"},
                 {Voice::Chinese, Voice::ChineseSecond, "ni3 jiao4 shen2 me5 ming2 zi5"}};
    for (const auto& p : pairs) {
        const auto one = speech.synthesize(p.first, QString::fromUtf8(p.text));
        const auto two = speech.synthesize(p.second, QString::fromUtf8(p.text));
        ASSERT_TRUE(one && two) << p.text;
        EXPECT_NE(one->samples, two->samples) << p.text;
        EXPECT_NE(speech.identity(p.first), speech.identity(p.second));
    }
}

TEST(Speech, SameTextSameSamplesWhateverWasSaidBefore) {
    coursegen::EspeakSpeech speech;
    using coursegen::Voice;
    const QString text = QString::fromUtf8("¿Cómo te llamas?");
    const auto first = speech.synthesize(Voice::Spanish, text);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->rate, 22050);
    ASSERT_TRUE(speech.synthesize(Voice::Chinese, QString::fromUtf8("你叫什么名字？")).has_value());
    ASSERT_TRUE(
        speech.synthesize(Voice::Spanish, QString::fromUtf8("Me llamo Pablo.")).has_value());
    const auto again = speech.synthesize(Voice::Spanish, text);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(first->samples, again->samples);
    EXPECT_FALSE(speech.synthesize(Voice::Spanish, "  ").has_value());
}

}  // namespace
