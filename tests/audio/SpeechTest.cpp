/*
 * Checks the speech module: synthesis is available, the Spanish and Chinese voices give 22050 Hz
 * mono speech of plausible length and loudness, tempo maps to a speaking rate, some inputs give no
 * sound, and speech encoded as a course clip decodes to 44.1 kHz stereo.
 */
#include "AudioTestSupport.h"

#include "audio/AudioFileWriter.h"
#include "audio/AudioStream.h"
#include "audio/Speech.h"

#include <gtest/gtest.h>

namespace {

TEST(Speech, SpanishAndChineseVoices) {
    // Ends the test at once when no synthesizer is present.
    ASSERT_TRUE(speech::isAvailable());
    const struct {
        QString text;
        const char* voice;
    } cases[] = {{QString::fromUtf8("¿Dónde está la estación?"), speech::kSpanishVoice},
                 {QString::fromUtf8("火车站在哪里？"), speech::kChineseVoice}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.voice);
        const std::optional<Pcm> pcm = speech::synthesize(c.text, c.voice);
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm->rate, 22050);
        EXPECT_EQ(pcm->channels, 1);
        EXPECT_GT(pcm->durationMs(), 800);
        EXPECT_LT(pcm->durationMs(), 6000);
        EXPECT_GT(pcm::peak(*pcm), 0.1f);
    }
}

TEST(Speech, TempoSetsTheRate) {
    // 175 at tempo 0, 263 at +50 and 88 at -50; -500 still gives 88.
    EXPECT_EQ(speech::rateForTempo(0), 175);
    EXPECT_EQ(speech::rateForTempo(50), 263);
    EXPECT_EQ(speech::rateForTempo(-50), 88);
    EXPECT_EQ(speech::rateForTempo(-500), 88);
    const QString text = QString::fromUtf8("Buenos días, me llamo Carmen y vivo en Sevilla.");
    const auto slow = speech::synthesize(text, speech::kSpanishVoice, -50);
    const auto fast = speech::synthesize(text, speech::kSpanishVoice, 50);
    ASSERT_TRUE(slow && fast);
    // The rates differ by about 263/88 ≈ 3, so the slow take must be over twice as long.
    EXPECT_GT(double(slow->frames()) / double(fast->frames()), 2.0);
}

TEST(Speech, NothingToSay) {
    // Text that is only spaces, or a voice that does not exist, gives no sound.
    EXPECT_FALSE(speech::synthesize("   ", speech::kSpanishVoice));
    EXPECT_FALSE(speech::synthesize("hola", "no-such-voice"));
}

// The course builder's path: speech to a 44.1 kHz stereo 128 kbit/s MP3 in memory.
TEST(Speech, EncodesToCourseClip) {
    const auto pcm = speech::synthesize(QString::fromUtf8("gracias"), speech::kSpanishVoice);
    ASSERT_TRUE(pcm);
    const std::optional<Pcm> clip = decodeMemory(encodeMp3(*pcm, 128, 44100, 2));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->rate, 44100);
    EXPECT_EQ(clip->channels, 2);
    // Resampling 22050 Hz to 44100 Hz doubles the frame count.
    EXPECT_EQ(clip->frames(), pcm->frames() * 2);
}

}  // namespace
