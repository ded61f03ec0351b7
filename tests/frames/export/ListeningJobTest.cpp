/*
 * Tests the lesson export job and the pieces around it: ListeningJob writing an MP3 and an LRC
 * from a clip feed, LyricSheet stamps, exportnaming's file names and ListeningWorker's thread.
 * JobTest keeps pause files in a temporary folder and three items whose clips are tones of their
 * own frequency per voice, and soundFrames keeps each clip's frame count. The tests decode the
 * output and find its tones with toneSegments. They check those tones, the lyric lines and the
 * outcome against a timeline built from the frame counts, in MP3 frames of 1152 samples.
 */
#include "ExportTestSupport.h"
#include "support/FileSizeLimit.h"

#include "audio/AudioStream.h"
#include "components/ExportNaming.h"
#include "components/ListeningJob.h"
#include "components/ListeningWorker.h"
#include "components/LyricSheet.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

namespace {

using End = ListeningOutcome::End;

// These must match the tones SetUp makes: Spanish 400, 550 and 700 Hz, Chinese 1300, 1450 and 1600
// Hz. They are far enough apart for a 20 Hz match to tell the clips apart.
double spanishHz(int item) {
    return 400 + 150 * item;
}
double chineseHz(int item) {
    return 1300 + 150 * item;
}

// A file that cannot be opened reads as an empty array.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A three-item lesson: item i speaks a tone of its own frequency per voice.
class JobTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writePauseFiles(dir.path());
        for (int i = 0; i < 3; ++i) {
            // Spanish tones grow by 50 ms per item, so item 1's clip is 60 + 350 + 60 ms, or 20727
            // frames at 44.1 kHz.
            const Pcm spanish = toneClip(spanishHz(i), 300 + 50 * i);
            const Pcm chinese = toneClip(chineseHz(i), 200);
            feed.clips[{i, Voice::Spanish}] = mp3Of(spanish);
            feed.clips[{i, Voice::Chinese}] = mp3Of(chinese);
            soundFrames[{i, Voice::Spanish}] = spanish.frames();
            soundFrames[{i, Voice::Chinese}] = chinese.frames();
            items.push_back({QStringLiteral("palabra%1").arg(i), QStringLiteral("词%1").arg(i)});
        }
    }

    // Both files go in the book's word folder under the temporary folder, which is also the pause
    // folder that holds MuteData.
    ListeningRequest request(ListeningOptions options) const {
        ListeningRequest s;
        s.mp3Path = dir.filePath("书-单词/第1课.mp3");
        s.lrcPath = dir.filePath("书-单词/第1课.lrc");
        s.lesson = QStringLiteral("第1课");
        s.book = QStringLiteral("书");
        s.options = options;
        s.pauseFolder = dir.path();
        return s;
    }

    // Each call builds a fresh job over the current items and feed. The jobs share the fixture's
    // cancel flag, which onItem may set.
    ListeningOutcome run(const ListeningRequest& s, const std::function<void(int)>& onItem = {}) {
        ListeningJob job(s, items, feed);
        return job.run(cancel, onItem);
    }

    qint64 pauseFrames(int seconds) const {
        return framesOf(readAll(dir.filePath(QStringLiteral("MuteData/%1.MP3").arg(seconds))));
    }

    QTemporaryDir dir;
    MapFeed feed;
    std::map<std::pair<int, Voice>, qint64> soundFrames;  // each clip's own sound
    std::vector<ListeningItem> items;
    std::atomic<bool> cancel{false};
};

TEST_F(JobTest, SequenceOfClipsAndPausesFollowsTheOrderAndCounts) {
    // By these cases, the positional options read as Spanish count, Chinese count, pause seconds,
    // Chinese on and Chinese first. perItem is the voice order they give each item.
    const struct {
        const char* name;
        ListeningOptions options;
        std::vector<Voice> perItem;
    } cases[] = {
        {"Spanish first, twice, Chinese once",
         {2, 1, 2, true, false},
         {Voice::Spanish, Voice::Spanish, Voice::Chinese}},
        {"Chinese off", {1, 3, 1, false, false}, {Voice::Spanish}},
        {"Chinese first ignores Chinese off",
         {2, 2, 3, false, true},
         {Voice::Chinese, Voice::Chinese, Voice::Spanish, Voice::Spanish}},
    };
    for (const auto& c : cases) {
        const ListeningRequest s = request(c.options);
        const ListeningOutcome outcome = run(s);
        ASSERT_EQ(outcome.end, End::Finished) << c.name;
        // All clips are MP3s from mp3Of, so none is re-encoded.
        EXPECT_EQ(outcome.reencodedClips, 0) << c.name;

        // The timeline of the parts' own sound (as a gapless decoder gives each): the leading
        // pause, then every clip followed by the pause.
        const auto soundOf = [](const QByteArray& bytes) { return decodeMemory(bytes)->frames(); };
        const qint64 pause = soundOf(
            readAll(dir.filePath(QStringLiteral("MuteData/%1.MP3").arg(c.options.pauseSeconds))));
        // The timeline opens with the 1-second pause, whatever pauseSeconds is.
        qint64 at = soundOf(readAll(dir.filePath("MuteData/1.MP3")));
        std::vector<std::pair<double, double>> expected;    // start ms on the timeline, hz
        std::vector<std::pair<qint64, int>> spanishStarts;  // sample, item
        for (int i = 0; i < 3; ++i) {
            for (Voice v : c.perItem) {
                // A tone starts kEdgeMs into its clip, after the clip's leading silence.
                expected.push_back({double(at) * 1000 / 44100 + kEdgeMs,
                                    v == Voice::Spanish ? spanishHz(i) : chineseHz(i)});
                if (v == Voice::Spanish) spanishStarts.push_back({at, i});
                at += soundFrames[{i, v}] + pause;
            }
        }
        // The file keeps that timeline within one frame.
        EXPECT_GE(outcome.frames * 1152, at) << c.name;
        EXPECT_LT(outcome.frames * 1152, at + 1152) << c.name;

        const auto decoded = decodeFile(s.mp3Path);
        ASSERT_TRUE(decoded) << c.name;
        // The decoded length equals the encoded samples less that delay, taken once from the
        // start.
        EXPECT_EQ(decoded->frames(), outcome.frames * 1152 - kDecoderDelay) << c.name;
        const auto tones = toneSegments(*decoded);
        ASSERT_EQ(tones.size(), expected.size()) << c.name;
        for (size_t k = 0; k < tones.size(); ++k) {
            // Behind the timeline by the codec's delay (the encoder's 576 samples and the
            // decoder's 529, the latter taken off the file's start once) and at most one frame
            // more; the codec's pre-echo may make a tone heard a few ms early.
            const double late = tones[k].startMs - expected[k].first -
                                double(576 + 529 - kDecoderDelay) * 1000 / 44100;
            // The window runs from 10 ms early to one frame late (1152/44100 ≈ 26.1 ms, allowed as
            // 26.2) plus 10 ms.
            EXPECT_GT(late, -10) << c.name << " clip " << k;
            EXPECT_LT(late, 26.2 + 10) << c.name << " clip " << k;
            EXPECT_NEAR(tones[k].hz, expected[k].second, 20) << c.name << " clip " << k;
        }

        // mid(3) skips the UTF-8 byte order mark. After 6 header lines come one line per Spanish
        // clip, 2 closing lines, and the empty string split leaves after the final CR LF. So the
        // first case has 6 + 6 + 2 + 1 = 15.
        const QStringList lines = QString::fromUtf8(readAll(s.lrcPath).mid(3)).split("\r\n");
        ASSERT_EQ(lines.size(), 6 + qsizetype(spanishStarts.size()) + 2 + 1) << c.name;
        // One lyric line per Spanish clip, stamped where it starts (within the frame the
        // timeline may be ahead).
        for (size_t k = 0; k < spanishStarts.size(); ++k) {
            const auto [sample, item] = spanishStarts[k];
            const QString text = items[size_t(item)].spanish;
            const QString line = lines[6 + qsizetype(k)];
            // A clip at sample 44100 must be stamped at 1000 ms, or one frame later at 1026 ms.
            EXPECT_TRUE(line == LyricSheet::stamp(sample * 1000 / 44100) + text ||
                        line == LyricSheet::stamp((sample + 1152) * 1000 / 44100) + text)
                << c.name << ": " << line.toStdString();
        }
    }
}

TEST_F(JobTest, LyricsHaveHeaderClosingLinesAndBothEncodings) {
    items[0].spanish = QStringLiteral("¿Qué tal? ñ 你");
    // Chinese is off and each item has one clip, so there are three lyric lines.
    ListeningRequest s = request({1, 1, 1, false, false});
    ASSERT_EQ(run(s).end, End::Finished);
    const QByteArray utf8 = readAll(s.lrcPath);
    ASSERT_TRUE(utf8.startsWith("\xEF\xBB\xBF"));
    ASSERT_TRUE(utf8.endsWith("\r\n"));
    EXPECT_FALSE(utf8.contains("\n\n")) << "every line ends with CR LF";
    const auto linesOf = [](const QByteArray& bytes) {
        // chopped(2) removes the final CR LF, so split leaves no trailing empty line.
        return QString::fromUtf8(bytes.mid(3)).chopped(2).split("\r\n");
    };
    // Without a web address of the maker, no line names one.
    QStringList lines = linesOf(utf8);
    const QStringList header{"[ti:第1课]", "[ar:]", "[al:书]", "[by:Vocalo西班牙语]",
                             "[by:Zelkor软件工作室]"};
    EXPECT_EQ(lines.mid(0, 6), header + QStringList{""});
    // The file has 6 header lines, one line per item and 2 closing lines.
    ASSERT_EQ(lines.size(), 6 + 3 + 2);
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral("]¿Qué tal? ñ 你")));
    EXPECT_TRUE(lines[9].endsWith("]Vocalo西班牙语"));
    EXPECT_TRUE(lines[10].endsWith("]Zelkor软件工作室"));

    // A maker address adds one header line and one closing line, giving 7 + 3 + 3 lines, the last
    // at index 12.
    s.makerAddress = QStringLiteral("https://vocalo.test/");
    ASSERT_EQ(run(s).end, End::Finished);
    lines = linesOf(readAll(s.lrcPath));
    EXPECT_EQ(lines.mid(0, 7), header + QStringList({"[by:https://vocalo.test/]", ""}));
    ASSERT_EQ(lines.size(), 7 + 3 + 3);
    EXPECT_TRUE(lines[12].endsWith("]https://vocalo.test/"));

    // Code page 850 output has no byte order mark, and each character the page lacks becomes ?.
    s.encoding = LyricEncoding::CodePage850;
    ASSERT_EQ(run(s).end, End::Finished);
    const QByteArray cp850 = readAll(s.lrcPath);
    EXPECT_FALSE(cp850.startsWith("\xEF\xBB\xBF"));
    // ¿ é ñ are in code page 850 (0xA8, 0x82, 0xA4); 你 is not.
    EXPECT_TRUE(cp850.contains("]\xA8Qu\x82 tal? \xA4 ?\r\n")) << cp850.toStdString();
    EXPECT_TRUE(cp850.contains("[by:Vocalo????]\r\n"));
}

// Plain stamps truncate to whole seconds (999 → 00:00), while precise ones round to hundredths
// (994 → .99, 999 → 01.00). Minutes run past 59 and past two digits, and a negative time shows as
// zero.
TEST(LyricSheet, StampsCountMinutesFromTheStart) {
    const struct {
        qint64 ms;
        const char* stamp;
        const char* precise;
    } cases[] = {{0, "[00:00]", "[00:00.00]"},
                 {999, "[00:00]", "[00:01.00]"},
                 {994, "[00:00]", "[00:00.99]"},
                 {61'500, "[01:01]", "[01:01.50]"},
                 {3'599'000, "[59:59]", "[59:59.00]"},
                 {3'600'000, "[60:00]", "[60:00.00]"},
                 {75 * 60'000 + 3'040, "[75:03]", "[75:03.04]"},
                 {100 * 60'000 + 9'994, "[100:09]", "[100:09.99]"},
                 {-5, "[00:00]", "[00:00.00]"}};
    for (const auto& c : cases) {
        EXPECT_EQ(LyricSheet::stamp(c.ms), c.stamp) << c.ms;
        EXPECT_EQ(LyricSheet::stamp(c.ms, true), c.precise) << c.ms;
    }
}

// With precise stamps each line lights up within 50 ms of where its clip begins in what a
// player decodes.
TEST_F(JobTest, PreciseStampsMeetTheirClipsInTheDecodedFile) {
    // Two Spanish clips per item give six Spanish tones; no Chinese tone matches a Spanish
    // frequency.
    ListeningRequest s = request({2, 1, 1, true, false});
    s.preciseStamps = true;
    ASSERT_EQ(run(s).end, End::Finished);
    const auto decoded = decodeFile(s.mp3Path);
    ASSERT_TRUE(decoded);
    std::vector<double> spanishStarts;  // ms in the decoded sound
    // Subtracting kEdgeMs moves from where the tone sounds to where its clip begins.
    for (const Segment& tone : toneSegments(*decoded)) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(tone.hz - spanishHz(i)) < 20)
                spanishStarts.push_back(tone.startMs - kEdgeMs);
    }
    ASSERT_EQ(spanishStarts.size(), 6u);

    const QStringList lines = QString::fromUtf8(readAll(s.lrcPath).mid(3)).split("\r\n");
    // Only precise lyric lines of the item texts match, so header and closing lines are skipped.
    static const QRegularExpression stamp(R"(^\[(\d\d):(\d\d)\.(\d\d)\]palabra\d$)");
    std::vector<double> stamps;
    for (const QString& line : lines) {
        const auto m = stamp.match(line);
        if (m.hasMatch())
            stamps.push_back(m.captured(1).toInt() * 60'000.0 + m.captured(2).toInt() * 1000.0 +
                             m.captured(3).toInt() * 10.0);
    }
    ASSERT_EQ(stamps.size(), spanishStarts.size());
    for (size_t k = 0; k < stamps.size(); ++k)
        EXPECT_NEAR(stamps[k], spanishStarts[k], 50) << "line " << k;
}

TEST_F(JobTest, StopMidwayLeavesAPlayableFileAndClosedLyrics) {
    const ListeningRequest s = request({1, 1, 1, true, false});
    // Setting cancel when item 1 is reported stops the run before that item's clips reach either
    // file.
    const ListeningOutcome outcome = run(s, [this](int item) {
        if (item == 1) cancel = true;
    });
    EXPECT_EQ(outcome.end, End::Stopped);
    const auto decoded = decodeFile(s.mp3Path);
    ASSERT_TRUE(decoded);
    // Even when stopped, the file decodes to exactly its frames less the decoder delay.
    EXPECT_EQ(decoded->frames(), outcome.frames * 1152 - kDecoderDelay);
    EXPECT_EQ(toneSegments(*decoded).size(), 2u) << "the first item's two clips";
    const QString lrc = QString::fromUtf8(readAll(s.lrcPath));
    EXPECT_TRUE(lrc.contains("palabra0"));
    EXPECT_FALSE(lrc.contains("palabra1"));
    EXPECT_TRUE(lrc.endsWith("]Zelkor软件工作室\r\n")) << "closed after the stop";
}

TEST_F(JobTest, UnreadableClipStopsTheRunWithEverythingBeforeIt) {
    // Item 1's Chinese clip is not a sound, so the run must fail there and name that item and
    // voice.
    feed.clips[{1, Voice::Chinese}] = QByteArray("garbage, not a sound");
    const ListeningRequest s = request({1, 1, 1, true, false});
    const ListeningOutcome outcome = run(s);
    EXPECT_EQ(outcome.end, End::ReadFailed);
    EXPECT_EQ(outcome.item, 1);
    EXPECT_EQ(outcome.voice, Voice::Chinese);
    const auto decoded = decodeFile(s.mp3Path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(toneSegments(*decoded).size(), 3u) << "item 0 both voices, item 1 Spanish";
    const QString lrc = QString::fromUtf8(readAll(s.lrcPath));
    EXPECT_TRUE(lrc.contains("palabra1"));
    // The lyrics still end with their closing lines despite the failure.
    EXPECT_TRUE(lrc.contains("]Zelkor软件工作室\r\n"));

    // A missing clip is a read failure too, not silently skipped.
    feed.clips[{0, Voice::Spanish}] = QByteArray();
    const ListeningOutcome missing = run(s);
    EXPECT_EQ(missing.end, End::ReadFailed);
    EXPECT_EQ(missing.item, 0);
}

TEST_F(JobTest, SecondRunReplacesTheOutputAndAWavClipIsEncoded) {
    const ListeningRequest s = request({1, 1, 1, true, false});
    ASSERT_EQ(run(s).end, End::Finished);
    const qint64 firstSize = readAll(s.mp3Path).size();

    // One item, with its Chinese clip as a 22050 Hz mono WAV. The job re-encodes that one clip,
    // the output gets shorter, and the tone keeps its 200 ms length within 20 ms.
    items.resize(1);
    feed.clips[{0, Voice::Chinese}] = wavOf(toneClip(chineseHz(0), 200, 22050, 1));
    const ListeningOutcome second = run(s);
    ASSERT_EQ(second.end, End::Finished);
    EXPECT_EQ(second.reencodedClips, 1);
    EXPECT_LT(readAll(s.mp3Path).size(), firstSize);
    const auto decoded = decodeFile(s.mp3Path);
    ASSERT_TRUE(decoded);
    const auto tones = toneSegments(*decoded);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_NEAR(tones[1].hz, chineseHz(0), 20);
    EXPECT_NEAR(tones[1].lengthMs, 200, 20);
    EXPECT_EQ(QString::fromUtf8(readAll(s.lrcPath)).count("palabra"), 1);
}

TEST_F(JobTest, MissingPauseFilesAddNoPause) {
    QFile::remove(dir.filePath("MuteData/1.MP3"));
    QFile::remove(dir.filePath("MuteData/5.MP3"));
    // Chinese is off and the pause is 9 seconds. With 1.MP3 and 5.MP3 removed, neither the leading
    // pause nor the pauses after clips add frames, so the output is the three Spanish clips'
    // frames alone.
    const ListeningRequest s = request({1, 1, 9, false, false});
    const ListeningOutcome outcome = run(s);
    ASSERT_EQ(outcome.end, End::Finished);
    qint64 frames = 0;
    for (int i = 0; i < 3; ++i) frames += framesOf(feed.clips[{i, Voice::Spanish}]);
    EXPECT_EQ(outcome.frames, frames);
}

TEST_F(JobTest, OutputThatCannotBeCreatedIsReported) {
    // A plain file at the lesson folder's path makes creating that folder fail.
    QFile blocker(dir.filePath("书-单词"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ListeningOutcome outcome = run(request({1, 1, 1, true, false}));
    EXPECT_EQ(outcome.end, End::CreateFailed);
    EXPECT_FALSE(outcome.lyricsSaved);
}

// A disk that fills up mid-file: neither file of the run appears and an earlier export of
// the lesson stays as it was.
TEST_F(JobTest, FailedWriteLeavesNoFinishedLookingFile) {
    const ListeningRequest s = request({1, 1, 1, true, false});
    const QString folder = QFileInfo(s.mp3Path).absolutePath();
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier export" : "first export");
        // Each pass starts with no lesson folder and then, in the second pass, writes a finished
        // export to compare against.
        QDir(folder).removeRecursively();
        QStringList before;
        QByteArray mp3, lrc;
        if (earlier) {
            ASSERT_EQ(run(s).end, End::Finished);
            mp3 = readAll(s.mp3Path);
            lrc = readAll(s.lrcPath);
            before = QDir(folder).entryList(QDir::Files);
        }
        ListeningOutcome outcome;
        {
            // The size limit covers only the run inside this block, so the earlier export above is
            // written normally.
            FileSizeLimit full(4096);
            outcome = run(s);
        }
        EXPECT_EQ(outcome.end, End::WriteFailed);
        EXPECT_FALSE(outcome.lyricsSaved);
        // No temporary or partial file may remain: the folder lists exactly what it did before,
        // which is nothing on a first export.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
        if (earlier) {
            EXPECT_EQ(readAll(s.mp3Path), mp3);
            EXPECT_EQ(readAll(s.lrcPath), lrc);
        }
    }
}

TEST(ExportNaming, NamesStayInsideTheOutputFolder) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"现代西班牙语第一册第01课", "现代西班牙语第一册第01课"},
                 {"a/b\\c", "a_b_c"},
                 {"../../etc", "_.._etc"},
                 {"..", "_"},
                 {"", "_"},
                 {" .hidden. ", "hidden"},
                 {"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
                 {"tab\there", "tab_here"}};
    // Separators, reserved characters and tabs become _, and surrounding spaces and dots are
    // trimmed. A name left empty, such as .., becomes _.
    for (const auto& c : cases)
        EXPECT_EQ(exportnaming::safeName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;

    // A trailing slash on the root gives no double slash. A word book's folder ends in -单词 and,
    // with the last argument true, a text book's ends in -句子. Both the book and the lesson name
    // pass through safeName.
    const auto words = exportnaming::paths("/music/out/", "现代西班牙语", "第01课", false);
    EXPECT_EQ(words.folder, QStringLiteral("/music/out/现代西班牙语-单词"));
    EXPECT_EQ(words.mp3, QStringLiteral("/music/out/现代西班牙语-单词/第01课.mp3"));
    EXPECT_EQ(words.lrc, QStringLiteral("/music/out/现代西班牙语-单词/第01课.lrc"));
    const auto text = exportnaming::paths("/music/out", "../会话", "a/../../b", true);
    EXPECT_EQ(text.mp3, QStringLiteral("/music/out/_会话-句子/a_.._.._b.mp3"));
}

TEST_F(JobTest, WorkerRunsOffTheCallingThreadAndStops) {
    ListeningWorker worker;
    std::vector<int> started;
    std::optional<ListeningOutcome> outcome;
    QObject::connect(&worker, &ListeningWorker::itemStarted,
                     [&started](int i) { started.push_back(i); });
    QObject::connect(&worker, &ListeningWorker::finished,
                     [&outcome](const ListeningOutcome& o) { outcome = o; });
    // The test thread stands in for the GUI thread, and fetch records whether every clip was
    // fetched on it.
    const Qt::HANDLE gui = QThread::currentThreadId();
    bool fetchedOnGui = true;
    const auto fetch = [&](int item, Voice voice) {
        fetchedOnGui = fetchedOnGui && QThread::currentThreadId() == gui;
        return feed.clips[{item, voice}];
    };
    // finished arrives through the event loop, so the test must process events until it has an
    // outcome.
    const auto waitForEnd = [&] {
        while (!outcome) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };

    ASSERT_TRUE(worker.start(request({1, 1, 1, true, false}), items, fetch));
    EXPECT_FALSE(worker.start(request({1, 1, 1, true, false}), items, fetch))
        << "one run at a time";
    waitForEnd();
    EXPECT_EQ(outcome->end, End::Finished);
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(fetchedOnGui);
    EXPECT_FALSE(worker.isRunning());

    // Stopped before the first clip arrives: the run ends at once with a valid file.
    outcome.reset();
    ASSERT_TRUE(worker.start(request({1, 1, 1, true, false}), items, fetch));
    // Stopping right after start ends the run, yet the file at the same path must still decode.
    // request's paths do not depend on the options.
    worker.stop();
    waitForEnd();
    EXPECT_EQ(outcome->end, End::Stopped);
    EXPECT_TRUE(decodeFile(request({}).mp3Path));
}

}  // namespace
