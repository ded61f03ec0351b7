/*
 * Tests the audio file writer, reader and in-memory decoder end to end: generated tones are
 * encoded, written, read back or decoded, then checked for format, length and dominant frequency.
 * firstHeader reads the first MP3 frame header straight from the bytes, so the written format is
 * checked apart from the decoder. writeFile puts test bytes on disk for the reader. The last two
 * tests feed damaged OGG and WAV data to decodeMemory and expect refusal without heap growth or
 * huge output.
 */
#include "AudioTestSupport.h"

#include "audio/AudioFileReader.h"
#include "audio/AudioFileWriter.h"
#include "audio/AudioStream.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

namespace {

struct Mp3Header {
    int kbps = 0;
    int rate = 0;
    bool mono = false;
};

// The first MPEG-1/2 Layer III frame header of the bytes.
Mp3Header firstHeader(const QByteArray& mp3) {
    static const int kbps1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int kbps2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int rates[3][3] = {
        {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    const auto* b = reinterpret_cast<const unsigned char*>(mp3.constData());
    // Bytes that do not begin with a frame sync give a header of zeros, which fails every format
    // check.
    if (mp3.size() < 4 || b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return {};
    const int version = (b[1] >> 3) & 3;  // 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5
    // MPEG-1 uses the first bitrate table and rate row; MPEG-2 uses the second rate row and
    // MPEG-2.5 the third, both with the second bitrate table.
    const int row = version == 3 ? 0 : version == 2 ? 1 : 2;
    const int index = b[2] >> 4;
    // Bitrate comes from the top four bits of the third byte and rate from its next two bits; the
    // file counts as mono when the top two bits of the fourth byte are both set.
    return {row == 0 ? kbps1[index] : kbps2[index], rates[row][(b[2] >> 2) & 3], (b[3] >> 6) == 3};
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    // The path is returned even when writing fails, so the failure shows at the reader's open.
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

struct WriterCase {
    int inRate, inChannels;
    int outRate, kbps, outChannels;
    bool tagged;  // LAME leaves the tag out when a frame of the bitrate is too small for it
};

class WriterTest : public ::testing::TestWithParam<WriterCase> {};

// The file has exactly the asked format, a LAME tag, the bitrate's size, and decodes back to
// the input's length with its tone intact.
TEST_P(WriterTest, WritesExactFormatThatDecodesToTheInputLength) {
    const WriterCase c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("out.mp3");
    const Pcm input = tone(3000, 440, c.inRate, c.inChannels);

    AudioFileWriter writer;
    writer.setMp3Parameters(c.outRate, c.kbps, c.outChannels);
    ASSERT_TRUE(writer.create(path));
    writer.setInputFormat(c.inRate, c.inChannels);
    // Blocks hold one second of interleaved samples and the last takes whatever is left: 44100 Hz
    // stereo gives 88200-sample blocks.
    const qsizetype second = qsizetype(c.inRate) * c.inChannels;  // one-second blocks
    for (qsizetype at = 0; at < qsizetype(input.samples.size()); at += second) {
        const qsizetype n = std::min(second, qsizetype(input.samples.size()) - at);
        ASSERT_TRUE(writer.writeBlock(pcm::toInt16(input.samples.data() + at, n)));
    }
    writer.close();
    EXPECT_FALSE(writer.hasError());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const Mp3Header header = firstHeader(bytes);
    EXPECT_EQ(header.kbps, c.kbps);
    EXPECT_EQ(header.rate, c.outRate);
    EXPECT_EQ(header.mono, c.outChannels == 1);
    // For these CBR files the LAME tag frame carries the marker Info within the file's first 200
    // bytes.
    EXPECT_EQ(bytes.left(200).contains("Info"), c.tagged) << "LAME tag of a CBR file";
    // Three seconds at the bitrate, within 5 %: 128 kbit/s expects 48000 bytes, give or take 2400.
    EXPECT_NEAR(double(bytes.size()), 3.0 * c.kbps * 1000 / 8, 3.0 * c.kbps * 1000 / 8 * 0.05);

    const std::optional<Pcm> decoded = decodeMemory(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->rate, c.outRate);
    EXPECT_EQ(decoded->channels, c.outChannels);
    if (c.tagged) {
        // With the tag, the length is exact: 44100 Hz output must decode to 132300 frames.
        EXPECT_EQ(decoded->frames(), qint64(3) * c.outRate);
    } else {  // encoder delay and padding stay in: at most two frames more
        EXPECT_GE(decoded->frames(), qint64(3) * c.outRate);
        // Untagged, up to two 1152-frame MPEG frames of delay and padding may follow: at 16000 Hz
        // this allows 48000 to 50304 frames.
        EXPECT_LE(decoded->frames(), qint64(3) * c.outRate + 2 * 1152);
    }
    // The 440 Hz tone must survive resampling and channel changes within 10 Hz.
    EXPECT_NEAR(dominantHz(*decoded), 440, 10);
}

// The cases raise and lower the rate, mix and split channels, and include one small bitrate whose
// frames carry no tag.
INSTANTIATE_TEST_SUITE_P(Formats, WriterTest,
                         ::testing::Values(WriterCase{44100, 2, 44100, 128, 2, true},
                                           WriterCase{22050, 1, 44100, 128, 2, true},  // speech
                                           WriterCase{48000, 2, 22050, 64, 1, true},
                                           WriterCase{44100, 1, 16000, 32, 1, false},
                                           WriterCase{8000, 2, 48000, 320, 2, true}));

TEST(AudioFileWriter, ClipsOfDifferentFormatsFollowEachOther) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lesson.mp3");
    AudioFileWriter writer;
    writer.setMp3Parameters(44100, 128, 2);
    ASSERT_TRUE(writer.create(path));
    ASSERT_TRUE(writer.write(tone(1000, 440)));
    ASSERT_TRUE(writer.write(tone(500, 440, 22050, 1)));
    ASSERT_TRUE(writer.write(tone(250, 440, 48000, 2)));
    writer.close();
    const std::optional<Pcm> decoded = decodeFile(path);
    ASSERT_TRUE(decoded);
    // Each clip is resampled to 44100 Hz: 1 s, 0.5 s and 0.25 s give 44100 + 22050 + 11025 = 77175
    // frames.
    EXPECT_EQ(decoded->frames(), 44100 + 22050 + 11025);
}

TEST(AudioFileWriter, RefusesFormatsMp3CannotHold) {
    QTemporaryDir dir;
    // The bad formats are rates above 48000 or below 8000 Hz, bitrates missing from the table for
    // their rate (144 at 44100, 192 at 22050), three channels, and zero kbit/s.
    const struct {
        int rate, kbps, channels;
    } bad[] = {{96000, 128, 2}, {88200, 128, 2}, {6000, 16, 1}, {44100, 144, 2},
               {22050, 192, 2}, {8000, 96, 3},   {44100, 0, 2}};
    for (const auto& b : bad) {
        SCOPED_TRACE(testing::Message() << b.rate << " Hz " << b.kbps << " kbit/s " << b.channels);
        AudioFileWriter writer;
        writer.setMp3Parameters(b.rate, b.kbps, b.channels);
        const QString path = dir.filePath("bad.mp3");
        EXPECT_FALSE(writer.create(path));
        EXPECT_TRUE(writer.hasError());
        // A writer whose create failed refuses blocks and leaves no file behind.
        EXPECT_FALSE(writer.writeBlock(QByteArray(4000, '\0')));
        EXPECT_FALSE(QFile::exists(path));
    }
    AudioFileWriter writer;
    writer.setMp3Parameters(44100, 128, 2);
    EXPECT_FALSE(writer.create(dir.filePath("missing folder/out.mp3")));
    EXPECT_TRUE(writer.hasError());
    // The same writer may create again after an error.
    EXPECT_TRUE(writer.create(dir.filePath("good.mp3"))) << "the error clears on a good create";
    EXPECT_FALSE(writer.hasError());
}

TEST(AudioFileWriter, MemoryEncodingEqualsTheFile) {
    QTemporaryDir dir;
    const Pcm speechLike = tone(1500, 300, 22050, 1);
    AudioFileWriter writer;
    writer.setMp3Parameters(44100, 128, 2);
    ASSERT_TRUE(writer.create(dir.filePath("a.mp3")));
    writer.write(speechLike);
    writer.close();
    QFile file(dir.filePath("a.mp3"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray inMemory = encodeMp3(speechLike, 128, 44100, 2);
    EXPECT_FALSE(inMemory.isEmpty());
    // For the same input and format, the in-memory encoder must give exactly the file's bytes.
    EXPECT_EQ(inMemory, file.readAll());
    // Empty input and an unsupported rate both give empty bytes.
    EXPECT_TRUE(encodeMp3(Pcm{}, 128, 44100, 2).isEmpty());
    EXPECT_TRUE(encodeMp3(speechLike, 128, 96000, 2).isEmpty());
}

TEST(AudioFileReader, ReadsOneSecondBlocksOfEachFormat) {
    QTemporaryDir dir;
    const Pcm source = tone(2500, 440, 44100, 2);
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"clip.MP3", mp3Of(source)}, {"clip.wav", wavOf(source)}, {"clip.Ogg", oggOf(source)}};
    // The mixed-case extensions must still be taken as MP3 and OGG.
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        AudioFileReader reader;
        ASSERT_TRUE(reader.open(writeFile(dir, f.name, f.bytes)));
        EXPECT_FALSE(reader.hasError());
        EXPECT_EQ(reader.durationMs(), 2500);
        EXPECT_EQ(reader.sampleRate(), 44100);
        EXPECT_EQ(reader.channels(), 2);
        // 16-bit stereo: 44100 frames * 2 channels * 2 bytes = 176400 bytes per second.
        ASSERT_EQ(reader.bytesPerSecond(), 44100 * 4);
        std::vector<qsizetype> sizes;
        QByteArray all;
        for (QByteArray block; !(block = reader.readBlock(reader.bytesPerSecond())).isEmpty();) {
            sizes.push_back(block.size());
            all += block;
        }
        // 2.5 s reads as two full seconds plus a half-second remainder of 88200 bytes.
        EXPECT_EQ(sizes, (std::vector<qsizetype>{176400, 176400, 88200}));
        Pcm read{{}, 44100, 2};
        pcm::fromInt16(all, read.samples);
        EXPECT_NEAR(dominantHz(read), 440, 10);
        reader.close();
        // After close, reads give nothing.
        EXPECT_TRUE(reader.readBlock(1000).isEmpty());
    }
}

TEST(AudioFileReader, ErrorStateAfterFailedOpen) {
    QTemporaryDir dir;
    const QByteArray mp3 = mp3Of(tone(1000, 440));
    const QString cases[] = {
        dir.filePath("missing.mp3"),
        writeFile(dir, "clip.wma", mp3),  // not a kind the reader takes
        writeFile(dir, "empty.wav", {}),
        writeFile(dir, "noise.mp3", QByteArray(5000, 'x')),
        writeFile(dir, "half.mp3", mp3.left(mp3.size() / 2)),  // its tag tells the full size
    };
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        AudioFileReader reader;
        EXPECT_FALSE(reader.open(path));
        EXPECT_TRUE(reader.hasError());
        EXPECT_TRUE(reader.readBlock(4000).isEmpty());
    }
    AudioFileReader reader;
    ASSERT_FALSE(reader.open(dir.filePath("missing.mp3")));
    EXPECT_TRUE(reader.open(writeFile(dir, "good.mp3", mp3)));
    EXPECT_FALSE(reader.hasError()) << "a good open clears the error";
}

// libvorbis leaks about 5.8 KB for each damaged OGG it opens, and the repeat cycle opens the
// same clip again and again: a blob refused once is never opened again, so heap use stays flat.
TEST(AudioStream, DamagedOggIsRefusedWithoutOpeningItAgain) {
    QByteArray ogg = oggOf(tone(300, 440, 22050, 1));
    // Flipping bits in bytes 200 to 399 damages the stream, so even the first decode refuses it.
    for (int i = 200; i < 400 && i < ogg.size(); ++i) ogg[i] = char(ogg[i] ^ 0x5A);  // headers
    ASSERT_FALSE(decodeMemory(ogg).has_value());
    // glibc's mallinfo2 reports the heap bytes in use in uordblks.
    const size_t before = mallinfo2().uordblks;
    for (int play = 0; play < 300; ++play) EXPECT_FALSE(decodeMemory(ogg).has_value());
    // If the heap shrank, growth counts as zero instead of wrapping around.
    const size_t grown = mallinfo2().uordblks - std::min(before, mallinfo2().uordblks);
    // Reopening each time would keep about 300 * 5.8 KB, near 1.7 MB, far above this 64 KiB bound.
    EXPECT_LT(grown, 64u * 1024) << "bytes kept after 300 opens of one damaged clip";
}

// A damaged WAV header may name any rate or channel count: far outside real sound, the clip is
// refused rather than resampled into millions of frames.
TEST(AudioStream, ImplausibleRateOrChannelsAreRefused) {
    const QByteArray wav = wavOf(tone(100, 440, 22050, 1));
    ASSERT_TRUE(decodeMemory(wav).has_value());
    struct Case {
        const char* what;
        int offset;  // in the "fmt " chunk of a plain 44-byte header
        quint32 value;
        int size;
    };
    // Offset 24 holds the 4-byte sample rate and offset 22 the 2-byte channel count.
    const Case cases[] = {{"rate 1 Hz", 24, 1, 4},
                          {"rate 1.4 GHz", 24, 0x56220011, 4},
                          {"1000 channels", 22, 1000, 2}};
    for (const Case& c : cases) {
        QByteArray damaged = wav;
        // Writes the value little-endian over size bytes, as WAV stores it.
        for (int i = 0; i < c.size; ++i) damaged[c.offset + i] = char((c.value >> (8 * i)) & 0xFF);
        EXPECT_FALSE(decodeMemory(damaged).has_value()) << c.what;
    }
}

}  // namespace
