#include "ExportCourse.h"
#include "ExportTestSupport.h"
#include "support/TempProgramFolder.h"

#include "ExportCommand.h"
#include "audio/AudioStream.h"
#include "store/Databases.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTextStream>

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
    EXPECT_NEAR(tones[0].hz, tones[1].hz, 20) << "book order keeps a word's repeats together";
    QFile lrc(base + ".lrc");
    ASSERT_TRUE(lrc.open(QIODevice::ReadOnly));
    const QString lyrics = QString::fromUtf8(lrc.readAll());
    EXPECT_EQ(lyrics.count("]uno\r\n"), 2);

    ASSERT_EQ(run({"-o", out, "-t", "--ansi", "西班牙语会话", "问候-情景会话"}), 0)
        << errors.toStdString();
    QFile text(out + "/西班牙语会话-句子/问候-情景会话.lrc");
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text.readAll().contains("]\xA8Qu\x82 tal?\r\n"));
}

TEST(ExportCommandHelp, PrintsTheOptions) {
    QString printed;
    QString errors;
    QTextStream o(&printed);
    QTextStream e(&errors);
    EXPECT_EQ(runExportCommand({"vocalo-export", "--help"}, o, e), 0);
    o.flush();
    for (const char* option :
         {"--out", "--text", "--spanish", "--chinese", "--pause", "--no-chinese", "--chinese-first",
          "--random", "--no-lrc", "--ansi", "--jobs"})
        EXPECT_TRUE(printed.contains(option)) << option;
}

}  // namespace
