#include "core/ProgramFolder.h"
#include "core/TempSweep.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace {

TEST(ProgramFolder, WindowsPathsFindExistingNamesWithoutRegardToCase) {
    TempProgramFolder folder;
    const QString existing = folder.write("Data/TempDB.dat", "x");
    folder.write("OK.wav", "x");
    EXPECT_EQ(ProgramFolder::path("data\\TempDB.dat"), existing);
    EXPECT_EQ(ProgramFolder::path("DATA\\tempdb.DAT"), existing);
    EXPECT_EQ(ProgramFolder::path("ok.wav"), folder.root() + "OK.wav");
    // Missing parts keep the given spelling under the matched folder.
    EXPECT_EQ(ProgramFolder::path("data\\New\\File.txt"), folder.root() + "Data/New/File.txt");
    EXPECT_EQ(ProgramFolder::path("Temp\\"), folder.root() + "Temp/");
    EXPECT_TRUE(folder.root().endsWith('/'));
}

TEST(ProgramFolder, WindowsDriveDefaultsMoveToTheHomeFolder) {
    EXPECT_EQ(ProgramFolder::homeDefault("C:\\Vocalo西班牙语MP3"),
              QDir::home().filePath("Vocalo西班牙语MP3"));
    EXPECT_EQ(ProgramFolder::homeDefault("/srv/out"), "/srv/out");
}

TEST(TempSweep, DeletesFilesKeepsFoldersAndWorkingDirectory) {
    TempProgramFolder folder;
    folder.write("Temp/Sound.mp3", "x");
    folder.write("Temp/readonly.txt", "x");
    QFile::setPermissions(folder.root() + "Temp/readonly.txt", QFile::ReadOwner);
    folder.write("Temp/sub/deeper/clip.mp3", "x");
    folder.write("Temp/.hidden/kept.txt", "x");
    const QString cwd = QDir::currentPath();

    EXPECT_TRUE(sweepFolder(folder.root() + "Temp"));

    QDir temp(folder.root() + "Temp");
    EXPECT_EQ(temp.entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(temp.exists("sub/deeper"));
    EXPECT_EQ(QDir(temp.filePath("sub/deeper")).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(temp.exists(".hidden/kept.txt")) << "folders starting with '.' are not swept";
    EXPECT_EQ(QDir::currentPath(), cwd);
}

TEST(TempSweep, MissingFolderIsLeftAlone) {
    TempProgramFolder folder;
    EXPECT_TRUE(sweepFolder(folder.root() + "Temp"));
    EXPECT_FALSE(QDir(folder.root() + "Temp").exists());
}

}  // namespace
