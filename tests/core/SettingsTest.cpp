#include "core/Settings.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    TempProgramFolder folder;
    QString path = folder.root() + "Config.ini";
    Settings settings{path};

    QByteArray fileBytes() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SettingsTest, FirstRunWithoutFileGivesEachReadersDefault) {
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
    EXPECT_EQ(settings.readString("wordsteno", "LESSONNAME", ""), "现代西班牙语第一册第07课");
    EXPECT_EQ(settings.readInteger("WORDSTENO", "jgtime", 2), 4);
    EXPECT_FALSE(settings.readBool("WordSteno", "Mute", true));
    // A second object on the same file (a fresh run) reads the same values from disk.
    Settings again(path);
    EXPECT_EQ(again.readString("WordSteno", "LessonName", ""), "现代西班牙语第一册第07课");
    EXPECT_TRUE(fileBytes().contains("Mute=0"));
    EXPECT_TRUE(fileBytes().contains(QString("现代西班牙语第一册第07课").toUtf8()));
}

TEST_F(SettingsTest, HandEditedFileIsReadForgivingly) {
    struct Case {
        const char* key;
        int readInt;    // readInteger with default 7
        bool readBool;  // readBool with default true
    };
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
                 "Two=99\r\n");
    const Case cases[] = {{"Two", 2, true},    {"Zero", 0, false}, {"Word", 7, true},
                          {"Empty", 7, true},  {"Neg", -5, true},  {"Dup", 1, true},
                          {"Missing", 7, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(settings.readInteger("SystemSet", c.key, 7), c.readInt) << c.key;
        EXPECT_EQ(settings.readBool("SystemSet", c.key, true), c.readBool) << c.key;
    }
    // An empty string value is returned as empty, not as the default.
    EXPECT_EQ(settings.readString("SystemSet", "Empty", "default"), "");
    EXPECT_EQ(settings.readString("SystemSet", "Missing", "default"), "default");
}

TEST_F(SettingsTest, WriteKeepsOtherLinesAndLineEnds) {
    folder.write("Config.ini", "; kept\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    settings.writeString("a", "X", "5");
    settings.writeString("A", "z", "6");
    settings.writeString("C", "w", "7");
    EXPECT_EQ(fileBytes(), "; kept\r\n[A]\r\nX=5\r\nz=6\r\n\r\n[B]\r\ny=2\r\n\r\n[C]\r\nw=7\r\n");
}

TEST_F(SettingsTest, UnreadableOrReadOnlyFileIsSilent) {
    settings.writeInteger("SystemSet", "SkinColor", 3);
    QFile::setPermissions(path, QFile::ReadOwner);
    settings.writeInteger("SystemSet", "SkinColor", 4);  // not remembered, no error
    EXPECT_EQ(settings.readInteger("SystemSet", "SkinColor", 0), 3);

    Settings inMissingFolder(folder.root() + "no/such/folder/Config.ini");
    inMissingFolder.writeInteger("SystemSet", "SkinColor", 2);
    EXPECT_EQ(inMissingFolder.readInteger("SystemSet", "SkinColor", 1), 1);

    // A folder where the file should be cannot be read: defaults.
    QDir(folder.root()).mkpath("AsFolder.ini");
    Settings onFolder(folder.root() + "AsFolder.ini");
    EXPECT_EQ(onFolder.readString("S", "k", "d"), "d");
}

// A crash in the middle of a write leaves either the old or the new file, never half of one.
TEST_F(SettingsTest, KilledWriterLeavesOldOrNewFile) {
    const QString oldValue(200000, 'a');
    const QString newValue(200000, 'b');
    settings.writeString("Big", "Value", oldValue);
    for (int attempt = 0; attempt < 12; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Settings writer(path);
            for (int i = 0;; ++i) writer.writeString("Big", "Value", i % 2 ? oldValue : newValue);
        }
        usleep(2000 + attempt * 1500);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const QString read = settings.readString("Big", "Value", "missing");
        EXPECT_TRUE(read == oldValue || read == newValue) << "length " << read.size();
    }
}

}  // namespace
