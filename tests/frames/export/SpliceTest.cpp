/*
 * Checks the MP3 frame helpers and Mp3Splicer, which builds one MP3 file out of many clips.
 * mp3frames parses frame headers and finds, inside a clip, the run of whole frames that already
 * match the output format kOut. Mp3Splicer copies such clips frame by frame, counted as spliced,
 * and decodes and re-encodes every other clip, counted as reencoded. A splicer is opened with
 * create, fed with append or appendSilence, and finished with close. The tests then decode the
 * file and check its length, its quiet joins and the tones it holds.
 */
#include "ExportTestSupport.h"

#include "audio/AudioFileWriter.h"
#include "audio/AudioStream.h"
#include "audio/Mp3Frames.h"
#include "audio/Mp3Splicer.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// The default-constructed output format. The first test shows what it is: MPEG version 1, 128
// kbit/s, 44100 Hz, joint stereo and 1152 samples per frame.
const Mp3Format kOut{};

TEST(Mp3Frames, HeaderOfTheOutputFormatReadsBack) {
    const QByteArray h = mp3frames::frameHeader(kOut);
    const auto parsed = mp3frames::parseHeader(reinterpret_cast<const unsigned char*>(h.data()));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->version, 1);
    EXPECT_EQ(parsed->kbps, 128);
    EXPECT_EQ(parsed->rate, 44100);
    EXPECT_EQ(parsed->channelMode, 1);  // joint stereo
    // 144 × 128000 / 44100 is 417.96, so an unpadded frame of this format is 417 bytes. The later
    // tests use that figure for the Info frame and for frame offsets.
    EXPECT_EQ(parsed->size, 417);
    EXPECT_EQ(parsed->samplesPerFrame, 1152);
}

TEST(Mp3Frames, SpanOfAClipLeavesOutItsInfoFrameAndTags) {
    const QByteArray clip = mp3Of(toneClip(440, 300));
    const auto span = mp3frames::sameFormatSpan(clip, kOut);
    ASSERT_TRUE(span);
    // Our encoder writes a LAME Info frame first: the audio starts after it.
    EXPECT_EQ(span->begin, 417);
    EXPECT_EQ(span->end, clip.size());
    // 300 ms is 13230 samples, and 13230 / 1152 in integers is 11, so at least 11 whole frames
    // must be found.
    EXPECT_GE(span->frames, 300 * 44100 / 1000 / 1152);

    // An ID3v2 tag in front and an ID3v1 tag behind do not change the frames.
    QByteArray id3("ID3\x03\x00\x00\x00\x00\x00\x05", 10);
    // The tag is 15 bytes in all, 10 of header and 5 of body, which is why the audio then starts
    // at 15 + 417.
    id3 += QByteArray(5, 'x');
    QByteArray tagged = id3 + clip + "TAG" + QByteArray(125, ' ');
    const auto taggedSpan = mp3frames::sameFormatSpan(tagged, kOut);
    ASSERT_TRUE(taggedSpan);
    EXPECT_EQ(taggedSpan->begin, 15 + 417);
    EXPECT_EQ(taggedSpan->frames, span->frames);

    // A cut last frame is left out rather than copied half.
    const auto cut = mp3frames::sameFormatSpan(clip.left(clip.size() - 100), kOut);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->frames, span->frames - 1);
}

TEST(Mp3Frames, OtherFormatsAndDamageNeedDecoding) {
    const QByteArray good = mp3Of(toneClip(440, 300));
    QByteArray damaged = good;
    // Offset 417 + 2 × 417 = 1251 is the header of the third audio frame after the Info frame, so
    // zeroing it breaks the run of frames in the middle of the clip.
    damaged.replace(417 + 2 * 417, 4, "\0\0\0\0", 4);  // a frame header in the middle
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"64 kbit/s", encodeMp3(toneClip(440, 300), 64)},
        {"48 kHz", encodeMp3(toneClip(440, 300, 48000), 128, 48000)},
        {"mono", encodeMp3(toneClip(440, 300, 44100, 1), 128, 44100, 1)},
        {"22 kHz", encodeMp3(toneClip(440, 300, 22050), 64, 22050)},
        {"wav", wavOf(toneClip(440, 300))},
        {"damaged", damaged},
        {"empty", QByteArray()},
        {"only a tag frame", good.left(417)},
    };
    // Each case must be refused, so that it goes to decoding: another bit rate, sample rate or
    // channel count, a WAV, a broken frame, no bytes at all, or an Info frame with no audio after
    // it.
    for (const auto& c : cases) EXPECT_FALSE(mp3frames::sameFormatSpan(c.bytes, kOut)) << c.name;
}

// Each test gets a fresh temporary folder that is removed with the fixture, so out.mp3 never
// carries over from another test.
class SplicerTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("out.mp3"); }
};

TEST_F(SplicerTest, SplicedClipsDecodeToTheSumOfTheirFramesWithQuietJoins) {
    const QByteArray clips[] = {mp3Of(toneClip(440, 400)), mp3Of(silence(1000)),
                                mp3Of(toneClip(660, 250)), mp3Of(toneClip(880, 700))};
    Mp3Splicer out;
    ASSERT_TRUE(out.create(path()));
    std::vector<qint64> joins;
    qint64 expectedFrames = 0;
    for (const QByteArray& clip : clips) {
        // Every clip here is in the output format, so it is spliced and the frame count grows by
        // exactly that clip's frames.
        ASSERT_EQ(out.append(clip), Mp3Splicer::Result::Done);
        expectedFrames += framesOf(clip);
        EXPECT_EQ(out.frames(), expectedFrames);
        // The sample where this clip ends in the decoded output: the frames so far times 1152,
        // moved back by the decoder's delay.
        joins.push_back(expectedFrames * 1152 - kDecoderDelay);
    }
    EXPECT_EQ(out.splicedClips(), 4);
    EXPECT_EQ(out.reencodedClips(), 0);
    // Integer arithmetic; for example, 100 frames would give 100 × 1152 × 1000 / 44100 = 2612 ms.
    EXPECT_EQ(out.positionMs(), expectedFrames * 1152 * 1000 / 44100);
    ASSERT_TRUE(out.close());

    const auto decoded = decodeFile(path());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->frames(), expectedFrames * 1152 - kDecoderDelay);
    // Within 576 samples (half a frame) on either side of each join, the decoded peak must stay
    // under 0.02, so copying frames end to end adds no click.
    for (qint64 join : joins) EXPECT_LT(peakAround(*decoded, join, 576), 0.02f) << join;

    const auto tones = toneSegments(*decoded);
    // The silent clip lies between the first two tones, so exactly three tone segments come back,
    // in clip order.
    ASSERT_EQ(tones.size(), 3u);
    EXPECT_NEAR(tones[0].hz, 440, 15);
    EXPECT_NEAR(tones[1].hz, 660, 15);
    EXPECT_NEAR(tones[2].hz, 880, 15);
    EXPECT_NEAR(tones[1].lengthMs, 250, 20);
}

TEST_F(SplicerTest, PausesTakeBackWhatTheCodecAddedAroundTheClips) {
    // The parts' own sound laid end to end is the timeline the output keeps: every pause
    // leaves out the whole frames of delay and padding so far.
    const struct {
        Pcm sound;
        bool silent;
        bool wav;
    } parts[] = {{silence(1000), true, false}, {toneClip(440, 400), false, false},
                 {silence(2000), true, false}, {toneClip(660, 300), false, true},
                 {silence(1000), true, false}, {toneClip(880, 500), false, false},
                 {silence(1000), true, false}};
    Mp3Splicer out;
    ASSERT_TRUE(out.create(path()));
    qint64 timeline = 0;  // samples of the parts' own sound
    std::vector<double> toneStartsMs;
    for (const auto& part : parts) {
        // A tone is expected where it lies on the timeline, converted to ms, plus kEdgeMs.
        if (!part.silent) toneStartsMs.push_back(double(timeline) * 1000 / 44100 + kEdgeMs);
        timeline += part.sound.frames();
        const QByteArray bytes = part.wav ? wavOf(part.sound) : mp3Of(part.sound);
        // Silent parts go through appendSilence. The one WAV tone takes the encoder path, and the
        // other tones are spliced.
        const auto r = part.silent ? out.appendSilence(bytes) : out.append(bytes);
        ASSERT_EQ(r, Mp3Splicer::Result::Done);
        if (part.silent) {
            // After a pause, the output must end on the first frame boundary at or past the
            // timeline. For example, after the first second of silence the timeline is 44100
            // samples; 44100 / 1152 is 38.3, so the output holds 39 frames, which is 44928
            // samples, inside [44100, 45252).
            EXPECT_GE(out.frames() * 1152, timeline);
            EXPECT_LT(out.frames() * 1152, timeline + 1152);
        }
    }
    ASSERT_TRUE(out.close());
    const auto decoded = decodeFile(path());
    ASSERT_TRUE(decoded);
    const auto tones = toneSegments(*decoded);
    ASSERT_EQ(tones.size(), 3u);
    for (size_t k = 0; k < tones.size(); ++k) {
        // Behind the timeline by the codec's delay, and at most one frame more.
        const double late =
            tones[k].startMs - toneStartsMs[k] - (576.0 + 529 - kDecoderDelay) * 1000 / 44100;
        EXPECT_GT(late, -10) << k;
        // 26.2 ms is just over one frame, since 1152 / 44100 s is 26.12 ms. Both bounds also allow
        // 10 ms of slack for measuring.
        EXPECT_LT(late, 26.2 + 10) << k;
    }
}

TEST_F(SplicerTest, ClipsOfOtherFormatsAreEncodedIntoTheOutputFormat) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"wav 44.1 kHz", wavOf(toneClip(500, 400))},
        {"wav 22 kHz mono", wavOf(toneClip(500, 400, 22050, 1))},
        {"mp3 48 kHz", encodeMp3(toneClip(500, 400, 48000), 128, 48000)},
    };
    // Each case uses its own splicer and writes out.mp3 again, so the span checked below holds
    // only that case's frames.
    for (const auto& c : cases) {
        Mp3Splicer out;
        ASSERT_TRUE(out.create(path()));
        // A spliced silent clip goes first, so the re-encoded clip has to follow frames that were
        // copied.
        ASSERT_EQ(out.append(mp3Of(silence(300))), Mp3Splicer::Result::Done) << c.name;
        ASSERT_EQ(out.append(c.bytes), Mp3Splicer::Result::Done) << c.name;
        // Only the second clip counts as re-encoded; the silent one was spliced.
        EXPECT_EQ(out.reencodedClips(), 1) << c.name;
        const qint64 frames = out.frames();
        ASSERT_TRUE(out.close());

        QFile file(path());
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        // Every frame of the file is in the output format, after the Info frame.
        const auto span = mp3frames::sameFormatSpan(bytes, kOut);
        ASSERT_TRUE(span) << c.name;
        EXPECT_EQ(span->begin, 417) << c.name;
        EXPECT_EQ(span->frames, frames) << c.name;
        const auto decoded = decodeFile(path());
        ASSERT_TRUE(decoded) << c.name;
        const auto tones = toneSegments(*decoded);
        ASSERT_EQ(tones.size(), 1u) << c.name;
        EXPECT_NEAR(tones[0].hz, 500, 15) << c.name;
        EXPECT_NEAR(tones[0].lengthMs, 400, 20) << c.name;
    }
}

TEST_F(SplicerTest, ReencodingEverythingGivesTheSameSound) {
    Mp3Splicer out;
    // The flag is set before create. With it, even a clip already in the output format is
    // re-encoded instead of copied, as the two counters show.
    out.setReencodeAll(true);
    ASSERT_TRUE(out.create(path()));
    ASSERT_EQ(out.append(mp3Of(toneClip(700, 500))), Mp3Splicer::Result::Done);
    EXPECT_EQ(out.reencodedClips(), 1);
    EXPECT_EQ(out.splicedClips(), 0);
    ASSERT_TRUE(out.close());
    const auto decoded = decodeFile(path());
    ASSERT_TRUE(decoded);
    const auto tones = toneSegments(*decoded);
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(tones[0].hz, 700, 15);
}

TEST_F(SplicerTest, UnreadableClipAddsNothingAndTheFileStaysValid) {
    Mp3Splicer out;
    ASSERT_TRUE(out.create(path()));
    ASSERT_EQ(out.append(mp3Of(toneClip(440, 300))), Mp3Splicer::Result::Done);
    const qint64 before = out.frames();
    // Both a byte string that is no sound and an empty array are refused without writing any
    // frames.
    EXPECT_EQ(out.append(QByteArray("not a sound at all", 18)), Mp3Splicer::Result::Unreadable);
    EXPECT_EQ(out.append(QByteArray()), Mp3Splicer::Result::Unreadable);
    EXPECT_EQ(out.frames(), before);
    ASSERT_TRUE(out.close());
    const auto decoded = decodeFile(path());
    ASSERT_TRUE(decoded);
    // The decoded length still matches only the frames written before, so the refused clips left
    // nothing in the file.
    EXPECT_EQ(decoded->frames(), before * 1152 - kDecoderDelay);
}

TEST_F(SplicerTest, CancelStopsAfterOneBlockOfEitherPath) {
    // The flag is already set before either call, so each append stops at its first check.
    const std::atomic<bool> cancel{true};
    const QByteArray longMp3 = mp3Of(toneClip(440, 5000));
    const QByteArray longWav = wavOf(toneClip(440, 5000));

    Mp3Splicer out;
    ASSERT_TRUE(out.create(path()));
    EXPECT_EQ(out.append(longMp3, &cancel), Mp3Splicer::Result::Cancelled);
    // The MP3 path copies one block of kFramesPerBlock frames before it looks at the flag.
    EXPECT_EQ(out.frames(), Mp3Splicer::kFramesPerBlock);
    const qint64 spliced = out.frames();
    EXPECT_EQ(out.append(longWav, &cancel), Mp3Splicer::Result::Cancelled);
    // One second of PCM, ended as whole frames.
    EXPECT_GE(out.frames() - spliced, 38);
    EXPECT_LE(out.frames() - spliced, 41);
    const qint64 frames = out.frames();
    ASSERT_TRUE(out.close());
    const auto decoded = decodeFile(path());
    ASSERT_TRUE(decoded);
    // The file still decodes to its full frame count, so a cancelled append leaves a closed,
    // playable file.
    EXPECT_EQ(decoded->frames(), frames * 1152 - kDecoderDelay);
}

TEST_F(SplicerTest, UnwritablePlaceIsRefused) {
    // A regular file named "file" cannot serve as a folder, so create must fail on a path below
    // it.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Mp3Splicer out;
    EXPECT_FALSE(out.create(dir.filePath("file/out.mp3")));
    EXPECT_FALSE(out.isOpen());
    // With no file open, append reports WriteFailed.
    EXPECT_EQ(out.append(mp3Of(silence(100))), Mp3Splicer::Result::WriteFailed);
}

}  // namespace
