/*
 * Tests Settings, an INI-style store whose section and key names compare without regard to case.
 * Every read sees the file as it is on disk now, and every write keeps the lines it does not
 * touch. A legacy GBK file is read and rewritten as UTF-8. A file over kMaxFileSize is set aside
 * with a single message. A writer killed mid-write leaves the old or the new file. The fixture
 * points a Settings at Config.ini in a TempProgramFolder, and fileBytes() returns the raw bytes,
 * or empty if the file is missing.
 */
#include "core/Dialogs.h"
#include "core/LearnerFiles.h"
#include "core/Settings.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    TempProgramFolder folder;
    QString path = folder.root() + "Config.ini";
    // Members are built in declaration order: folder, then path from its root, then settings on
    // that path.
    Settings settings{path};

    QByteArray fileBytes() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SettingsTest, FirstRunWithoutFileGivesEachReadersDefault) {
    // With no file, every reader returns the default it was given.
    EXPECT_EQ(settings.readString("WordSteno", "LessonName", "现代西班牙语第一册第01课"),
              "现代西班牙语第一册第01课");
    EXPECT_EQ(settings.readInteger("SystemSet", "SkinColor", 0), 0);
    EXPECT_TRUE(settings.readBool("SystemSet", "FirstRun", true));
    EXPECT_FALSE(settings.readBool("WordReview", "Mute", false));
    EXPECT_FALSE(QFile::exists(path)) << "reading must not create the file";
}

TEST_F(SettingsTest, WriteCreatesFileAndNextReadSeesIt) {
    settings.writeString("WordSteno", "LessonName", "现代西班牙语第一册第07课");
    settings.writeInteger("WordSteno", "JGTime", 4);
    settings.writeBool("WordSteno", "Mute", false);
    // Section and key are found whatever case they are asked in.
    EXPECT_EQ(settings.readString("wordsteno", "LESSONNAME", ""), "现代西班牙语第一册第07课");
    EXPECT_EQ(settings.readInteger("WORDSTENO", "jgtime", 2), 4);
    EXPECT_FALSE(settings.readBool("WordSteno", "Mute", true));
    // A second object on the same file (a fresh run) reads the same values from disk.
    Settings again(path);
    EXPECT_EQ(again.readString("WordSteno", "LessonName", ""), "现代西班牙语第一册第07课");
    // A false bool is stored as "0", and text as UTF-8 bytes.
    EXPECT_TRUE(fileBytes().contains("Mute=0"));
    EXPECT_TRUE(fileBytes().contains(QString("现代西班牙语第一册第07课").toUtf8()));
}

TEST_F(SettingsTest, HandEditedFileIsReadForgivingly) {
    struct Case {
        const char* key;
        int readInt;    // readInteger with default 7
        bool readBool;  // readBool with default true
    };
    // The results expected, read with 7 as the integer default and true as the bool default: a
    // BOM, a comment and a line without '=' are skipped. " 2 " trims to 2, "0" reads as false, and
    // "abc" or an empty value give the defaults. "-5" reads as -5 and true. The first Dup wins,
    // and keys in [Other] or in the second [SYSTEMSET] are never seen.
    folder.write("Config.ini",
                 "\xEF\xBB\xBF; a comment\r\n"
                 "garbage line without equals\r\n"
                 "[systemset]\r\n"
                 "Two = 2 \r\n"
                 "Zero=0\r\n"
                 "Word=abc\r\n"
                 "Empty=\r\n"
                 "Neg=-5\r\n"
                 "Dup=1\r\n"
                 "Dup=9\r\n"
                 "[Other]\r\n"
                 "Two=99\r\n"
                 "[SYSTEMSET]\r\n"  // a second section of the name is not looked at
                 "Late=5\r\n"
                 "Two=8\r\n");
    const Case cases[] = {{"Two", 2, true},     {"Zero", 0, false}, {"Word", 7, true},
                          {"Empty", 7, true},   {"Neg", -5, true},  {"Dup", 1, true},
                          {"Missing", 7, true}, {"Late", 7, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(settings.readInteger("SystemSet", c.key, 7), c.readInt) << c.key;
        EXPECT_EQ(settings.readBool("SystemSet", c.key, true), c.readBool) << c.key;
    }
    // An empty string value is returned as empty, not as the default.
    EXPECT_EQ(settings.readString("SystemSet", "Empty", "default"), "");
    EXPECT_EQ(settings.readString("SystemSet", "Missing", "default"), "default");
}

TEST_F(SettingsTest, WriteKeepsOtherLinesAndLineEnds) {
    // Writing "a"/"X" rewrites x=1 in [A] under the spelling X. A new key z goes after the
    // section's last key, before the blank line. The new section [C] is appended after a blank
    // line, all with CRLF.
    folder.write("Config.ini", "; kept\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    settings.writeString("a", "X", "5");
    settings.writeString("A", "z", "6");
    settings.writeString("C", "w", "7");
    EXPECT_EQ(fileBytes(), "; kept\r\n[A]\r\nX=5\r\nz=6\r\n\r\n[B]\r\ny=2\r\n\r\n[C]\r\nw=7\r\n");
}

// Every read sees the file as it is now, however it was changed since the last read.
TEST_F(SettingsTest, ReadsSeeEveryChangeOnDisk) {
    settings.writeString("A", "k", "first");
    EXPECT_EQ(settings.readString("A", "k", ""), "first");
    struct Change {
        const char* how;
        QByteArray bytes;
        bool inPlace;  // same inode; the first one also keeps the size
    };
    // The middle change keeps the same inode and size and sets an older time, so the read must
    // still find "third!" even though size and time give no sign of change.
    const Change changes[] = {{"replaced by another writer", "[A]\r\nk=second\r\n", false},
                              {"copied over in place, same size", "[A]\r\nk=third!\r\n", true},
                              {"emptied", "", true}};
    for (const Change& c : changes) {
        if (c.inPlace) {
            // Like "cp -p": the same inode and size, the copied file's older time.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
            f.write(c.bytes);
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                          QFileDevice::FileModificationTime);
        } else {
            Settings(path).writeString("A", "k", "second");
        }
        EXPECT_EQ(
            settings.readString("A", "k", "default"),
            c.bytes.isEmpty() ? "default" : QString::fromUtf8(c.bytes).section('=', 1).trimmed())
            << c.how;
    }
    QFile::remove(path);
    // Once the file is deleted, reads fall back to the default.
    EXPECT_EQ(settings.readString("A", "k", "gone"), "gone");
}

// A settings file from a Chinese Windows is GBK; its text must survive the first write.
TEST_F(SettingsTest, LegacyChineseFileIsReadAndRewrittenAsUtf8WithoutLoss) {
    folder.write("Config.ini",
                 "[WordSteno]\r\nLessonName=\xCF\xD6\xB4\xFA\xCE\xF7\xB0\xE0\xD1\xC0\xD3\xEF"
                 "\xB5\xDA\xD2\xBB\xB2\xE1\xB5\xDA\x30\x37\xBF\xCE\r\n"
                 "[Sentence]\r\nUnitName=\xCE\xCA\xBA\xF2\r\nOdd=a\x80\xFF\r\n");
    const QString lesson = QStringLiteral("现代西班牙语第一册第07课");
    EXPECT_EQ(settings.readString("WordSteno", "LessonName", ""), lesson);
    EXPECT_EQ(settings.readString("Sentence", "UnitName", ""), QStringLiteral("问候"));
    // Bytes that are neither UTF-8 nor GB18030 stay themselves, never U+FFFD.
    EXPECT_EQ(settings.readString("Sentence", "Odd", ""), QString::fromLatin1("a\x80\xFF"));

    // Any write rewrites the whole file, and it is written as UTF-8.
    settings.writeInteger("WordSteno", "JGTime", 3);
    const QByteArray written = fileBytes();
    EXPECT_TRUE(written.contains(("LessonName=" + lesson).toUtf8()));
    EXPECT_TRUE(written.contains("UnitName=\xE9\x97\xAE\xE5\x80\x99"));  // 问候 in UTF-8
    EXPECT_FALSE(written.contains("\xEF\xBF\xBD")) << "no replacement character was written";
    // A fresh object must read the UTF-8 file back with the same values, the undecodable bytes
    // included.
    Settings nextRun(path);
    EXPECT_EQ(nextRun.readString("WordSteno", "LessonName", ""), lesson);
    EXPECT_EQ(nextRun.readString("Sentence", "Odd", ""), QString::fromLatin1("a\x80\xFF"));
    EXPECT_EQ(nextRun.readInteger("WordSteno", "JGTime", 0), 3);
}

TEST_F(SettingsTest, OversizedFileIsSetAsideOnceAndAFreshOneStarts) {
    struct Case {
        const char* what;
        qint64 size;
        bool setAside;
    };
    // Exactly kMaxFileSize is still read; one byte more is set aside.
    const Case cases[] = {{"at the limit", Settings::kMaxFileSize, false},
                          {"one byte over", Settings::kMaxFileSize + 1, true},
                          {"100 MB", 100LL * 1024 * 1024, true}};
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        QFile::remove(path);
        QFile::remove(path + ".bad");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[SystemSet]\r\nSkinColor=3\r\n;");
            ASSERT_TRUE(f.resize(c.size));  // the rest is zero bytes (sparse)
        }
        Settings big(path);
        // The first read sets the file aside. Later reads find no file and give 0, and they must
        // not show the message again.
        for (int read = 0; read < 3; ++read)
            EXPECT_EQ(big.readInteger("SystemSet", "SkinColor", 0), c.setAside ? 0 : 3) << c.what;
        // The .bad file keeps the whole original size; in the kept case it does not exist, so its
        // size reads as 0.
        EXPECT_EQ(QFileInfo(path + ".bad").size(), c.setAside ? c.size : 0) << c.what;
        ASSERT_EQ(dialogs.messageTexts().size(), c.setAside ? 1 : 0) << c.what;
        if (!c.setAside) continue;
        EXPECT_TRUE(dialogs.messageTexts()[0].contains(path));
        EXPECT_TRUE(dialogs.messageTexts()[0].contains("Config.ini.bad"));
        big.writeInteger("SystemSet", "Tempo", 5);
        // The fresh file holds only the new key; SkinColor went with the old file.
        EXPECT_EQ(fileBytes(), "[SystemSet]\r\nTempo=5\r\n") << c.what;
        EXPECT_EQ(big.readInteger("SystemSet", "Tempo", 0), 5);
        EXPECT_EQ(dialogs.messageTexts().size(), 1) << "said once";
    }
}

// A message box runs an event loop, and what it runs may read settings: the message must not
// hold the settings while it is shown (else this test hangs).
TEST_F(SettingsTest, SetAsideMessageIsShownWithoutHoldingTheSettings) {
    class ReadingDialogs final : public Dialogs {
      public:
        // Installs itself as the dialogs in use and uninstalls in the destructor, so no later test
        // reaches this object after it is gone.
        explicit ReadingDialogs(Settings& s) : settings(s) { Dialogs::install(this); }
        ~ReadingDialogs() override { Dialogs::install(nullptr); }
        int message(const Message&) override {
            // Reads the settings while the message is up; it returns only if the message does not
            // hold the settings.
            readWhileShown = settings.readInteger("SystemSet", "SkinColor", 7);
            return Ok;
        }
        std::optional<QString> prompt(const QString&, const QString&, const QString&) override {
            return std::nullopt;
        }
        QString openFile(const FileRequest&) override { return {}; }
        QString saveFile(const FileRequest&) override { return {}; }
        QString chooseFolder(const QString&, const QString&) override { return {}; }
        Settings& settings;
        int readWhileShown = -1;
    } dialogs(settings);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A file of zero bytes one over the limit, with no SkinColor, so both reads give the
        // default 7.
        ASSERT_TRUE(f.resize(Settings::kMaxFileSize + 1));
    }
    EXPECT_EQ(settings.readInteger("SystemSet", "SkinColor", 7), 7);
    // Proves the nested read ran and also got the default.
    EXPECT_EQ(dialogs.readWhileShown, 7);
}

TEST_F(SettingsTest, UnreadableOrReadOnlyFileIsSilent) {
    settings.writeInteger("SystemSet", "SkinColor", 3);
    // With the file read-only, the next write fails silently and 3 stays.
    QFile::setPermissions(path, QFile::ReadOwner);
    settings.writeInteger("SystemSet", "SkinColor", 4);  // not remembered, no error
    EXPECT_EQ(settings.readInteger("SystemSet", "SkinColor", 0), 3);

    Settings inMissingFolder(folder.root() + "no/such/folder/Config.ini");
    inMissingFolder.writeInteger("SystemSet", "SkinColor", 2);
    // The missing folder is not created, so the read still gives the default 1.
    EXPECT_EQ(inMissingFolder.readInteger("SystemSet", "SkinColor", 1), 1);

    // A folder where the file should be cannot be read: defaults.
    QDir(folder.root()).mkpath("AsFolder.ini");
    Settings onFolder(folder.root() + "AsFolder.ini");
    EXPECT_EQ(onFolder.readString("S", "k", "d"), "d");
}

// A crash in the middle of a write leaves either the old or the new file, never half of one.
TEST_F(SettingsTest, KilledWriterLeavesOldOrNewFile) {
    // 200000 characters make each write long enough to be killed part way.
    const QString oldValue(200000, 'a');
    const QString newValue(200000, 'b');
    settings.writeString("Big", "Value", oldValue);
    for (int attempt = 0; attempt < 12; ++attempt) {
        // Delays run from 2 ms up to 2 + 11 * 1.5 = 18.5 ms, so kills land at different points of
        // a write.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Settings writer(path);
            // The child writes old and new values in turn forever; it only ends by SIGKILL and
            // never returns into the test.
            for (int i = 0;; ++i) writer.writeString("Big", "Value", i % 2 ? oldValue : newValue);
        }
        usleep(2000 + attempt * 1500);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const QString read = settings.readString("Big", "Value", "missing");
        EXPECT_TRUE(read == oldValue || read == newValue) << "length " << read.size();
    }
    // What the killed writers left is removed at the next start; Config.ini itself stays.
    LearnerFiles::removeStaleTemporaries({}, 0);
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files), QStringList{"Config.ini"});
    EXPECT_EQ(settings.readString("Big", "Value", "").size(), 200000);
}

}  // namespace
