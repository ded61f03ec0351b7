/*
 * Tests how ProgramFolder turns Windows-style relative names into real paths. It matches existing
 * names without regard to case and moves drive-letter defaults to the home folder. When the
 * program folder cannot be written, learner files go to XDG config and data folders instead.
 * XdgHome points both XDG variables into a temporary folder for one test and restores them on
 * destruction. The same file covers LearnerFiles::prepare, the removal of stale temporaries, and
 * sweepFolder on Temp.
 */
#include "core/LearnerFiles.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "core/TempSweep.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Backslashes are accepted as separators, and an existing entry comes back with the spelling it
// has on disk, whatever case was asked for.
TEST(ProgramFolder, WindowsPathsFindExistingNamesWithoutRegardToCase) {
    TempProgramFolder folder;
    const QString existing = folder.write("Data/TempDB.dat", "x");
    folder.write("OK.wav", "x");
    EXPECT_EQ(ProgramFolder::path("data\\TempDB.dat"), existing);
    EXPECT_EQ(ProgramFolder::path("DATA\\tempdb.DAT"), existing);
    EXPECT_EQ(ProgramFolder::path("ok.wav"), folder.root() + "OK.wav");
    // Missing parts keep the given spelling under the matched folder.
    EXPECT_EQ(ProgramFolder::path("data\\New\\File.txt"), folder.root() + "Data/New/File.txt");
    // A trailing separator is kept, as "/".
    EXPECT_EQ(ProgramFolder::path("Temp\\"), folder.root() + "Temp/");
    // root() ends with '/', so root() + name needs no separator of its own.
    EXPECT_TRUE(folder.root().endsWith('/'));
}

TEST(ProgramFolder, WindowsDriveDefaultsMoveToTheHomeFolder) {
    // A drive-letter path keeps only its last component, placed under the home folder; a path
    // without a drive comes back unchanged.
    EXPECT_EQ(ProgramFolder::homeDefault("C:\\Vocalo西班牙语MP3"),
              QDir::home().filePath("Vocalo西班牙语MP3"));
    EXPECT_EQ(ProgramFolder::homeDefault("/srv/out"), "/srv/out");
}

// The XDG folders of one test, restored afterwards.
class XdgHome {
  public:
    // The old values are captured in the initialiser list, before the body overwrites them.
    XdgHome() : config_(qgetenv("XDG_CONFIG_HOME")), data_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath("share")));
    }
    ~XdgHome() {
        restore("XDG_CONFIG_HOME", config_);
        restore("XDG_DATA_HOME", data_);
    }
    // Paths below the redirected folders where the tests expect the program's own config and data
    // folders.
    QString config() const { return dir_.filePath("config/vocalo/"); }
    QString data() const { return dir_.filePath("share/vocalo/"); }

  private:
    static void restore(const char* name, const QByteArray& value) {
        // qgetenv gives an empty value for both an unset and an empty variable, so either case
        // leaves the variable unset.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QTemporaryDir dir_;
    QByteArray config_, data_;
};

// Removes every write bit and keeps read and execute, so the folder can still be entered and
// listed but nothing can be created in it.
void makeReadOnly(const QString& folder) {
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

void makeWritable(const QString& folder) {
    // Gives the owner write back, so QTemporaryDir can delete the entries when the test ends.
    QFile::setPermissions(folder, QFile::permissions(folder) | QFile::WriteOwner);
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// One name as the program asks for it, the folder it must land in, and the name it must have under
// that folder.
struct Placement {
    const char* relative;
    const char* apart;  // "config/", "data/" or nullptr for the program folder
    const char* name;   // the resolved name under that folder
};
const Placement kPlacements[] = {
    {"Config.ini", "config/", "Config.ini"},
    {"data\\u_Data.dat", "data/", "u_Data.dat"},
    {"DATA\\tempdb.dat", "data/", "tempdb.dat"},
    {"data\\WZStrList.dat", "data/", "WZStrList.dat"},
    {"Temp\\Sound.mp3", "data/", "Temp/Sound.mp3"},
    {"Temp\\", "data/", "Temp/"},
    {"Backup", "data/", "Backup"},
    {"data\\m_Data.dat", nullptr, "Data/m_Data.dat"},
    {"data\\xd.dat", nullptr, "Data/xd.dat"},
    {"ok.wav", nullptr, "ok.wav"},
    {"Help\\index.html", nullptr, "Help/index.html"},
};

// An installed program (or any program folder the learner cannot write) keeps the learner's
// files in the XDG folders and reads the course from the program folder.
TEST(ProgramFolder, ReadOnlyProgramFolderKeepsTheLearnersFilesInXdgFolders) {
    XdgHome xdg;
    QTemporaryDir dir;
    const QString program = dir.filePath("vocalo/");
    QDir().mkpath(program + "Data");
    const QByteArray emptyLibrary = "installed empty library";
    // Both library files start with the same bytes, so the copy made by prepare() can be compared
    // with them.
    for (const char* name : {"Data/m_Data.dat", "Data/u_Data.dat"}) {
        QFile f(program + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(emptyLibrary);
    }
    // Both folders lose their write bits, so ProgramFolder sees a program folder it cannot write.
    makeReadOnly(program + "Data");
    makeReadOnly(program);
    // Root is reset with setRoot({}) at the end, so later tests are not pointed at this folder.
    ProgramFolder::setRoot(program);

    EXPECT_TRUE(ProgramFolder::learnerFilesApart());
    for (const Placement& p : kPlacements) {
        // nullptr means the program folder, "config/" the XDG config folder, and anything else the
        // XDG data folder.
        const QString base = !p.apart                              ? program
                             : QLatin1String(p.apart) == "config/" ? xdg.config()
                                                                   : xdg.data();
        EXPECT_EQ(ProgramFolder::path(p.relative), base + p.name) << p.relative;
    }

    // First run: the folders are made and the library starts as a copy of the installed one,
    // writable; a later start never replaces it.
    LearnerFiles::prepare();
    EXPECT_TRUE(QFileInfo(xdg.config()).isDir());
    EXPECT_EQ(contents(xdg.data() + "u_Data.dat"), emptyLibrary);
    // The copy must be writable by the learner, so later saves into the library can succeed.
    EXPECT_TRUE(QFileInfo(xdg.data() + "u_Data.dat").permissions() & QFile::WriteOwner);
    {
        QFile f(xdg.data() + "u_Data.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the learner's words");
    }
    // A second prepare() must not copy over the learner's changes.
    LearnerFiles::prepare();
    EXPECT_EQ(contents(xdg.data() + "u_Data.dat"), "the learner's words");

    // Settings are remembered there; nothing was written into the program folder.
    Settings settings(ProgramFolder::path("Config.ini"));
    // The Settings path comes from ProgramFolder; reading the value back through the XDG path
    // proves where it was written.
    settings.writeInteger("SystemSet", "SkinColor", 2);
    EXPECT_EQ(Settings(xdg.config() + "Config.ini").readInteger("SystemSet", "SkinColor", 0), 2);
    // Only Data remains in the program folder, so nothing was created beside it.
    EXPECT_EQ(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Data"});

    ProgramFolder::setRoot({});
    // Write bits are restored after the root is reset, so the temporary folder can be removed.
    makeWritable(program);
    makeWritable(program + "Data");
}

// A build tree or a portable copy keeps every file under the program folder, as always.
TEST(ProgramFolder, WritableProgramFolderKeepsEverythingTogether) {
    XdgHome xdg;
    TempProgramFolder folder;
    folder.write("Data/m_Data.dat", "x");
    EXPECT_FALSE(ProgramFolder::learnerFilesApart());
    for (const Placement& p : kPlacements) {
        QString name = p.name;
        if (p.apart && QLatin1String(p.apart) == "data/" && !name.startsWith("Temp") &&
            !name.startsWith("Backup"))
            name = "Data/" + name;
        EXPECT_EQ(ProgramFolder::path(p.relative), folder.root() + name) << p.relative;
    }
    LearnerFiles::prepare();
    // With a writable program folder, prepare() must create nothing under XDG.
    EXPECT_FALSE(QFileInfo::exists(xdg.config())) << "no XDG folder is made";
    EXPECT_FALSE(QFileInfo::exists(xdg.data()));
}

// Killed writers leave temporaries beside Config.ini, the library, the backups and the exported
// files; only those of our own writers, and only old ones, are removed at start.
TEST(LearnerFiles, StaleTemporariesOfOurWritersAreRemoved) {
    TempProgramFolder folder;
    struct File {
        const char* name;
        bool old;
        bool removed;
    };
    // old means the file is aged 60 seconds; removed is what the sweep must do. Per the table, a
    // six-character suffix counts only after Config.ini and WZStrList, while ".vtmp" names and the
    // restore and part files count in the listed folders. Fresh files are kept.
    const File files[] = {
        {"Config.ini.Ab12Cd", true, true},
        {"Data/WZStrList.dat.xY9zQ0", true, true},
        {"Config.ini.Zz99zz", false, false},  // may belong to a copy running now
        {"Config.ini.bad", true, false},
        {"Config.ini.12345", true, false},
        {"Data/u_Data.dat.Ab12Cd", true, false},
        {"Data/TempDB.dat-journal", true, false},
        {"Config.ini", true, false},
        {"Data/WZStrList.dat", true, false},
        {"Config.ini.k3Jd9Q.vtmp", true, true},
        {"Data/u_Data.dat.restore", true, true},
        {"Data/u_Data.dat.restore-journal", true, true},
        {"Data/u_Data.dat.restore.part", true, true},
        {"Data/u_Data.dat.bak.Qw12er.vtmp-journal", true, true},
        {"Data/u_Data.dat.bak", true, false},
        {"Data/u_Data.dat.bak.4", true, false},
        {"Backup/bk.dat.part", true, true},
        {"Backup/bk.dat.part-journal", true, true},
        {"Backup/bk.dat", true, false},
        {"Backup/notes.part", true, false},
        {"Music/L1.mp3.aB3dE5.vtmp", true, true},
        {"Music/L2.mp3.zZ9yY8.vtmp", false, false},
        {"Music/L1.mp3", true, false},
        {"Music/L1.mp3.vtmp", true, false},
        {"Elsewhere/L1.mp3.aB3dE5.vtmp", true, false},  // a folder not named
    };
    for (const File& f : files) {
        const QString path = folder.write(f.name, "x");
        // Fresh files keep the time they were written.
        if (!f.old) continue;
        QFile file(path);
        // The file is opened because setFileTime works only on an open file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                         QFileDevice::FileModificationTime);
    }
    const QStringList removed =
        LearnerFiles::removeStaleTemporaries({folder.root() + "Backup", folder.root() + "Music/"});
    for (const File& f : files)
        EXPECT_EQ(QFile::exists(folder.root() + f.name), !f.removed) << f.name;
    // Every path the function reports as removed must really be gone.
    for (const QString& path : removed) EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
}

TEST(TempSweep, DeletesFilesKeepsFoldersAndWorkingDirectory) {
    TempProgramFolder folder;
    folder.write("Temp/Sound.mp3", "x");
    folder.write("Temp/readonly.txt", "x");
    // An owner-read-only file must still be deleted.
    QFile::setPermissions(folder.root() + "Temp/readonly.txt", QFile::ReadOwner);
    folder.write("Temp/sub/deeper/clip.mp3", "x");
    folder.write("Temp/.hidden/kept.txt", "x");
    // Kept to check that sweeping leaves the process in the folder it started in.
    const QString cwd = QDir::currentPath();

    // Files in nested folders go, but the folders themselves stay.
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
    // A missing Temp counts as success and is not created.
    EXPECT_TRUE(sweepFolder(folder.root() + "Temp"));
    EXPECT_FALSE(QDir(folder.root() + "Temp").exists());
}

}  // namespace
