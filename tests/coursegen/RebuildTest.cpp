// Rebuilds: the caches, the learner's files and what a failed build leaves behind.
#include "BuiltFixture.h"
#include "CourseTestUtil.h"
#include "FixtureCourse.h"
#include "audio/AudioStream.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

using namespace cgtest;

// A copy of the fixture course and a program folder of its own, built through the clip cache
// of the first fixture build.
class Rebuild : public ::testing::Test {
  protected:
    // Each test builds its own copy of the course into its own program folder inside the temporary
    // directory, but against the fixture build's cache, so unchanged clips are taken from there.
    void SetUp() override {
        ASSERT_TRUE(builtFixture().result.ok);
        course = QDir(dir.path()).filePath("course");
        out = QDir(dir.path()).filePath("program");
        copyTree(fixtureCourse(), course);
    }
    // With force set, files that are already up to date are written again, as the learner-files
    // test shows for m_Data.dat.
    coursegen::BuildResult run(bool force = false) {
        return build(course, out, builtFixture().cache, &speech, force);
    }
    QString path(const QString& relative) const { return QDir(out).filePath(relative); }

    // Deleted with everything in it when the test ends, so no test sees another test's course or
    // output.
    QTemporaryDir dir;
    QString course, out;
    // Counts the synthesis requests; a count of 0 means every clip of the build was found in the
    // cache.
    CountingSpeech speech;
};

TEST_F(Rebuild, UnchangedCourseWritesNothingAndSynthesizesNothing) {
    const auto first = run();
    ASSERT_TRUE(first.ok) << first.diagnostics.lines().join('\n').toStdString();
    // Everything came from the cache of the first fixture build.
    EXPECT_EQ(speech.calls, 0);
    EXPECT_EQ(first.clips.made, 0);
    EXPECT_EQ(first.pictures, 0);
    // Taken before the second run so that any rewrite, even one with identical content, would show
    // up in the written list while the bytes are compared as well.
    const QByteArray words = readFile(path("Data/xdxby.dat"));
    const auto second = run();
    ASSERT_TRUE(second.ok);
    EXPECT_TRUE(second.written.isEmpty()) << second.written.join(' ').toStdString();
    // Every file the first run wrote except the two learner files counts as up to date: if the
    // first run wrote 28 files, 26 are reported up to date and u_Data and TempDB are in neither
    // list.
    EXPECT_EQ(second.upToDate.size(), first.written.size() - 2);  // all but u_Data and TempDB
    EXPECT_EQ(readFile(path("Data/xdxby.dat")), words);
}

// Learner data is added with a plain SQLite connection outside the program's registry, so that the
// snapshot taken below holds what the learner wrote.
TEST_F(Rebuild, LearnerFilesSurviveAForcedRebuildByteForByte) {
    ASSERT_TRUE(run().ok);
    {
        // A named connection keeps this one apart from any default connection; it lives in a block
        // so that db and the queries are gone before removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "learner");
        db.setDatabaseName(path("Data/u_Data.dat"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QString::fromUtf8(
            "INSERT INTO TB_cUnit (Book, Unit) VALUES ('用户词库', '我的单词')")));
        q.finish();
        db.close();
        // The same connection is pointed at the progress file only after it is closed, as
        // QSqlDatabase needs.
        db.setDatabaseName(path("Data/TempDB.dat"));
        ASSERT_TRUE(db.open());
        QSqlQuery p(db);
        ASSERT_TRUE(p.exec("CREATE TABLE UnFinishedWord1 (ID INTEGER PRIMARY KEY, DanCi TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("learner");
    const QByteArray user = readFile(path("Data/u_Data.dat"));
    const QByteArray progress = readFile(path("Data/TempDB.dat"));
    const auto again = run(true);
    ASSERT_TRUE(again.ok);
    // The forced run rewrites the catalogue but leaves the learner's file out of the written list,
    // and the bytes of both learner files match their snapshots.
    EXPECT_TRUE(again.written.contains("Data/m_Data.dat"));
    EXPECT_FALSE(again.written.contains("Data/u_Data.dat"));
    EXPECT_EQ(readFile(path("Data/u_Data.dat")), user);
    EXPECT_EQ(readFile(path("Data/TempDB.dat")), progress);
}

// Changing one meaning should cost one Chinese clip and one rewritten book file; the other books
// and the shared databases stay as they were.
TEST_F(Rebuild, ChangedMeaningRemakesOneClipAndOneBook) {
    ASSERT_TRUE(run().ok);
    editFile(course + QString::fromUtf8("/words/现代西班牙语/现代西班牙语第一册第03课.tsv"),
             QString::fromUtf8("房子；家"), QString::fromUtf8("房屋"));
    const auto result = run();
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(speech.calls, 1);
    EXPECT_EQ(result.written, QStringList{"Data/xdxby.dat"});
    // The changed entry keeps its transcription and is found once, not twice, after the rewrite.
    Db db(path("Data/xdxby.dat"));
    EXPECT_EQ(db.value(QString::fromUtf8("SELECT COUNT(*) FROM TB_Word WHERE YinBiao = '[ˈka.sa]'"))
                  .toInt(),
              1);
}

TEST_F(Rebuild, MissingOutputIsWrittenAgainInAnyLetterCase) {
    ASSERT_TRUE(run().ok);
    // The program matches names without regard to case, and so does the builder.
    ASSERT_TRUE(QDir(out).rename("Data", "data"));
    ASSERT_TRUE(QFile::remove(QDir(out).filePath("data/GData.dat")));
    const auto result = run();
    ASSERT_TRUE(result.ok);
    // The written list keeps the builder's own spelling Data/ even though the file went into the
    // renamed lowercase folder, and no second Data folder is made beside it.
    EXPECT_EQ(result.written, QStringList{"Data/GData.dat"});
    EXPECT_TRUE(QFileInfo(QDir(out).filePath("data/GData.dat")).isFile());
    EXPECT_FALSE(QFileInfo(QDir(out).filePath("Data")).exists());
}

TEST_F(Rebuild, UnreadableRecordingFailsAndLeavesThePreviousFiles) {
    ASSERT_TRUE(run().ok);
    const QByteArray words = readFile(path("Data/xdxby.dat"));
    // A RIFF header with no valid sound data behind it, so the file is seen as a recording but
    // cannot be decoded.
    writeFile(course + "/audio/uno.wav", QByteArray("RIFF but not really a sound file"));
    const auto result = run();
    EXPECT_FALSE(result.ok);
    const QString messages = result.diagnostics.lines().join('\n');
    EXPECT_TRUE(messages.contains(
                    QString::fromUtf8("现代西班牙语第一册第02课.tsv:2: error: recorded clip ")) &&
                messages.contains("audio/uno.wav does not decode"))
        << messages.toStdString();
    // A failed build leaves no new output and no temporary file anywhere in the program folder.
    EXPECT_TRUE(result.written.isEmpty());
    EXPECT_EQ(readFile(path("Data/xdxby.dat")), words);
    QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) EXPECT_FALSE(it.next().contains(".tmp")) << it.filePath().toStdString();
}

TEST_F(Rebuild, DamagedCacheEntriesAreMadeAgain) {
    // A crash may leave cache entries cut short or garbled: they must never reach a database.
    const QString cache = QDir(dir.path()).filePath("cache");
    copyTree(builtFixture().cache, cache);
    QStringList entries;
    QDirIterator it(cache, {"*.bin"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) entries << it.next();
    // Sorting makes the same entries get damaged on every run, whatever order the directory is
    // listed in.
    entries.sort();
    ASSERT_GT(entries.size(), 100);
    // Every tenth entry is damaged: indexes 0, 20, 40 lose their second half, for example 1000
    // bytes become 500, and indexes 10, 30, 50 have their last byte XORed with 0x55, so 0x00
    // becomes 0x55. With 101 entries that is 11 damaged entries.
    for (qsizetype i = 0; i < entries.size(); i += 10) {
        QByteArray bytes = readFile(entries[i]);
        if (i % 20 == 0)
            bytes.chop(bytes.size() / 2);
        else
            bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x55);
        writeFile(entries[i], bytes);
    }
    const auto result = build(course, out, cache, &speech);
    ASSERT_TRUE(result.ok) << result.diagnostics.lines().join('\n').toStdString();
    // At least one clip or picture had to be made again, which shows the damaged entries were not
    // used as they stood.
    EXPECT_GT(result.clips.made + result.pictures, 0);
    // Made again, the entries give the very bytes of the first build.
    for (const char* file : {"Data/xdxby.dat", "Data/hhdc.dat", "Data/hhjz.dat", "Data/VoiceDB.dat",
                             "Data/Resource.dat", "Data/Spa.mp3", "Data/Chi.mp3"})
        EXPECT_EQ(readFile(path(file)), readFile(QDir(builtFixture().out).filePath(file))) << file;
}

TEST_F(Rebuild, ColdBuildsGiveTheSameBytes) {
    // A second build from an empty cache, clips made in another order by other threads.
    const auto result = build(course, out, QDir(dir.path()).filePath("cold-cache"), &speech);
    ASSERT_TRUE(result.ok);
    // With an empty cache every requested clip is made.
    EXPECT_EQ(result.clips.made, result.clips.requested);
    int compared = 0;
    QDirIterator it(builtFixture().out, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString first = it.next();
        const QString relative = QDir(builtFixture().out).relativeFilePath(first);
        // The cache folder inside the output is skipped, since its contents may differ between
        // builds that give the same data files.
        if (relative.startsWith(".coursegen-cache")) continue;
        EXPECT_EQ(readFile(first), readFile(path(relative))) << relative.toStdString();
        ++compared;
    }
    // The count guards against a listing that finds fewer files, which would let missing outputs
    // pass without any byte comparison.
    EXPECT_EQ(compared, 26);
}

TEST(FixtureCourse, OtherAreasBuildItThroughTheSharedCache) {
    QTemporaryDir dir;
    const QString cache = QDir(dir.path()).filePath("shared");
    copyTree(builtFixture().cache, cache);
    // Without stamps the build has no record of earlier outputs, so it must make them again and
    // record them anew.
    ASSERT_TRUE(QDir(cache + "/stamps").removeRecursively());
    qputenv("VOCALO_COURSEGEN_CACHE", cache.toUtf8());
    QString messages;
    const bool ok = coursegen::buildFixtureCourse(QDir(dir.path()).filePath("program"), &messages);
    // Unset before the assert, so a failed build does not leave the variable set for the tests
    // that follow.
    qunsetenv("VOCALO_COURSEGEN_CACHE");
    ASSERT_TRUE(ok) << messages.toStdString();
    Db db(QDir(dir.path()).filePath("program/Data/m_Data.dat"));
    // The fixture course has 6 word lessons in its catalogue.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM TB_cLesson").toInt(), 6);
    // The build recorded its outputs in the shared cache it was given.
    EXPECT_FALSE(QDir(cache + "/stamps").isEmpty());
}

}  // namespace
