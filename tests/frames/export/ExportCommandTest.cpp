/*
 * Drives the command-line exporter through runExportCommand against the fixture course in a
 * temporary program folder, with its output and errors captured into strings. Each test writes the
 * course and the pause files in SetUp, runs the command one or more times, and checks exit codes,
 * messages and the files under out. The kill test also starts the export_child executable beside
 * the test binary and kills it at staggered moments. It then compares every file that survives
 * with a reference export.
 */
#include "ExportCourse.h"
#include "ExportTestSupport.h"
#include "support/TempProgramFolder.h"

#include "ExportCommand.h"
#include "audio/AudioStream.h"
#include "core/AtomicFile.h"
#include "store/Databases.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <map>

namespace {

class ExportCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeExportCourse();
        writePauseFiles(folder.root());
        Databases::instance().reset();
        out = folder.root() + "out";
    }
    void TearDown() override { Databases::instance().reset(); }

    // Clears both buffers so each call's text is judged alone, and puts the program name first.
    // The streams flush into the strings when they go out of scope at return. The Databases reset
    // drops the connections the command opened, so the next call starts fresh.
    int run(QStringList args) {
        printed.clear();
        errors.clear();
        QTextStream o(&printed);
        QTextStream e(&errors);
        args.prepend("vocalo-export");
        const int rc = runExportCommand(args, o, e);
        Databases::instance().reset();
        return rc;
    }

    TempProgramFolder folder;
    QString out;
    QString printed;
    QString errors;
};

// Each refusal must return 2 and have its message among the errors: an unknown book, an unknown
// lesson, a word book asked for with -t, an output folder under a plain file, a pause outside
// 1..5, and no arguments at all.
TEST_F(ExportCommandTest, RefusesWhatItCannotDoWithAClearMessage) {
    folder.write("a-file", "x");
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"不存在的书"}, "没有这本书: 不存在的书"},
        {{"现代西班牙语", "第99课"}, "现代西班牙语 中没有这一课: 第99课"},
        {{"-t", "现代西班牙语"}, "没有这本书: 现代西班牙语"},
        {{"-o", folder.root() + "a-file/sub", "现代西班牙语"}, "输出文件夹不能写入"},
        {{"--pause", "9", "现代西班牙语"}, "--pause must be 1..5"},
        {{}, "用法"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), 2) << c.message;
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.message))) << errors.toStdString();
    }
    // No refusal may have created the output folder.
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(ExportCommandTest, WritesEveryLessonOfABookWithTheGivenOptions) {
    ASSERT_EQ(run({"-o", out, "--in-order", "--spanish", "2", "--no-chinese", "现代西班牙语"}), 0)
        << errors.toStdString();
    EXPECT_TRUE(printed.startsWith("[1/1] 现代西班牙语第一册第01课: 3 项"))
        << printed.toStdString();
    const QString base = out + "/现代西班牙语-单词/现代西班牙语第一册第01课";
    const auto decoded = decodeFile(base + ".mp3");
    ASSERT_TRUE(decoded);
    const auto tones = toneSegments(*decoded);
    ASSERT_EQ(tones.size(), 6u) << "each word's Spanish clip twice, no Chinese";
    // Both tones of uno at 400 Hz must come first, so the first two segments share a frequency.
    EXPECT_NEAR(tones[0].hz, tones[1].hz, 20) << "book order keeps a word's repeats together";
    QFile lrc(base + ".lrc");
    ASSERT_TRUE(lrc.open(QIODevice::ReadOnly));
    const QString lyrics = QString::fromUtf8(lrc.readAll());
    // There is one lyric line per Spanish clip, so uno's text appears twice.
    EXPECT_EQ(lyrics.count("]uno\r\n"), 2);

    // A text book with -t and one lesson named; --ansi makes the lyric single-byte text with no
    // UTF-8, which the expected bytes below hold.
    ASSERT_EQ(run({"-o", out, "-t", "--ansi", "西班牙语会话", "问候-情景会话"}), 0)
        << errors.toStdString();
    QFile text(out + "/西班牙语会话-句子/问候-情景会话.lrc");
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text.readAll().contains("]\xA8Qu\x82 tal?\r\n"));
}

// Killed at any moment over an earlier export, the exporter leaves each file complete: the
// earlier one or the new one (the same bytes here), never a torn or missing one.
TEST_F(ExportCommandTest, KilledExportLeavesOnlyCompleteFiles) {
    for (const QStringList& args : {QStringList{"-o", out, "--in-order", "现代西班牙语"},
                                    QStringList{"-o", out, "--in-order", "-t", "西班牙语会话"}})
        ASSERT_EQ(run(args), 0) << errors.toStdString();
    std::map<QString, QByteArray> complete;
    QDirIterator files(out, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        complete[path] = f.readAll();
    }
    ASSERT_EQ(complete.size(), 4u);  // two lessons, MP3 and LRC each
    const QString child = QCoreApplication::applicationDirPath() + "/export_child";
    // Sleeps grow from 60 ms to 60 + 37 × 19 = 763 ms, spreading the kill over different points of
    // the child's export loop.
    for (int trial = 0; trial < 20; ++trial) {
        QProcess process;
        process.start(child, {folder.root(), out});
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(60 + 37 * trial);
        // The child must still be running, so the kill lands during an export and not after an
        // early exit.
        ASSERT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().data();
        process.kill();  // SIGKILL
        process.waitForFinished();
        QStringList seen;
        QDirIterator after(out, QDir::Files, QDirIterator::Subdirectories);
        while (after.hasNext()) {
            const QString path = after.next();
            if (AtomicFile::isTemporaryName(QFileInfo(path).fileName())) continue;
            seen << path;
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // A path absent from the reference compares against an empty array, so an unexpected
            // finished file fails too.
            EXPECT_EQ(f.readAll(), complete[path])
                << "trial " << trial << ": " << path.toStdString();
        }
        // Each trial must leave four finished files, so none may be missing.
        EXPECT_EQ(seen.size(), 4) << "trial " << trial;
    }
    // The temporaries the kills left go at the next start.
    for (const QString& sub : QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        AtomicFile::removeStale(out + "/" + sub, 0);
    QDirIterator left(out, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (left.hasNext()) left.next(), ++count;
    // With age 0 every temporary counts as stale, so only the four finished files remain.
    EXPECT_EQ(count, 4);
}

TEST(ExportCommandHelp, PrintsTheOptions) {
    QString printed;
    QString errors;
    QTextStream o(&printed);
    QTextStream e(&errors);
    EXPECT_EQ(runExportCommand({"vocalo-export", "--help"}, o, e), 0);
    // QTextStream buffers its output, so the text reaches printed only after the flush.
    o.flush();
    for (const char* option :
         {"--out", "--text", "--spanish", "--chinese", "--pause", "--no-chinese", "--chinese-first",
          "--random", "--no-lrc", "--ansi", "--jobs"})
        EXPECT_TRUE(printed.contains(option)) << option;
}

}  // namespace
