/*
 * Tests backup and restore of the user library through UserDataBackup, with dialog answers
 * scripted by ShellFixture. Backup saves a copy under a default name into the stored backup
 * folder. Restore checks the chosen file's shape, copies it in, and keeps replaced libraries as
 * numbered .bak generations. Helpers inspect files through their own named Qt SQL connections,
 * read-only where they only look. Hooks passed to UserDataBackup supply the date, report when the
 * library is released, and can stop a restore at a named stage, which is how interrupted restores
 * are simulated.
 */
#include "ShellFixture.h"

#include "components/ShellState.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "shell/Startup.h"
#include "shell/TAboutForm.h"
#include "shell/TMainForm.h"
#include "shell/UserDataBackup.h"
#include "shell/UserDataFile.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StoreKeys.h"
#include "store/UserSchema.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>
#include <csignal>

namespace {

// Fed to the today hook, which the default backup name is built from.
const QDate kToday(2026, 3, 7);
const QString kDefaultName = QStringLiteral("Vocalo西班牙语资料备份(20260307).dat");

// The clear words of a user library file, read through a connection of its own.
QStringList wordsIn(const QString& path) {
    // The connection lives in an inner block so every QSqlDatabase copy is gone before
    // removeDatabase. Opening read-only fails on a missing file, so a missing path gives an empty
    // list.
    QStringList words;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "probe");
        db.setDatabaseName(path);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery q("select DanCi from TB_Word order by ID", db);
            while (q.next())
                words << StoreKeys::decipher(StoreKeys::Field::DanCi, q.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase("probe");
    return words;
}

QString integrityOf(const QString& path) {
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(path);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery q("PRAGMA integrity_check", db);
            if (q.next()) result = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase("check");
    return result;
}

// A user library holding one word, as a backup file would.
QString makeLibrary(const QString& path, const QString& word) {
    // Creates the parent folders first; opening read-write then creates the file if it is absent.
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make");
        db.setDatabaseName(path);
        db.open();
        Schema::create(db, Schema::Kind::User);
        QSqlQuery q(db);
        q.prepare(
            "insert into TB_Word (DanCi, Book, Unit, Lesson) values (?, '用户词库', "
            "'我的单元', '我的单元第一组')");
        q.addBindValue(StoreKeys::encipher(StoreKeys::Field::DanCi, word));
        q.exec();
    }
    QSqlDatabase::removeDatabase("make");
    return path;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    // Empty for a missing or unreadable file, which tests compare like any other content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs statements on a database file through a connection of its own; the first value of the
// last one.
QVariant runSql(const QString& path, const QStringList& statements) {
    // Only the last statement's first value is returned; a statement without rows gives an invalid
    // QVariant. finish releases the statement before the connection is closed and removed.
    QVariant last;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "sql");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            for (const QString& statement : statements) {
                EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
                last = q.next() ? q.value(0) : QVariant();
            }
            q.finish();
        }
    }
    QSqlDatabase::removeDatabase("sql");
    return last;
}

// What a folder holds, by file name.
QStringList filesIn(const QString& folder) {
    // Hidden entries are included so dot-files left beside a library are counted as well.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class BackupRestoreTest : public ::testing::Test {
  protected:
    // settings is initialised after fx because fx is declared first, so the folder root already
    // exists. The binding uses a backslash path that the registry resolves inside that folder.
    BackupRestoreTest() : settings(fx.folder.root() + "Config.ini") {
        // As the main window binds it.
        Databases::instance().bind("User_Data", "data\\u_Data.dat", Databases::Access::ReadWrite);
    }

    UserDataBackup backups(UserDataBackup::Hooks hooks = {}) {
        // A fixed date is filled in only when the caller left the hook empty, so default names are
        // predictable; the other hooks pass through unchanged.
        if (!hooks.today) hooks.today = [] { return kToday; };
        return UserDataBackup(settings, fx.dialogs, std::move(hooks));
    }
    QString library() const { return UserDataBackup::libraryFile(); }
    QString backupFolder() const { return ProgramFolder::path("Backup"); }

    ShellFixture fx;
    Settings settings;
};

TEST_F(BackupRestoreTest, BackupOffersTodaysNameInTheBackupFolderAndCopiesTheLibrary) {
    const QString target = backupFolder() + "/" + kDefaultName;
    fx.dialogs.answerPath(target);
    backups().backup();

    const auto& asked = fx.dialogs.asked();
    // Exactly two dialogs: the save dialog and the message after a successful backup.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].kind, "save");
    EXPECT_EQ(asked[0].file.title, "Vocalo西班牙语资料备份");
    EXPECT_EQ(asked[0].file.folder, backupFolder());
    EXPECT_EQ(asked[0].file.defaultName, kDefaultName);
    EXPECT_EQ(asked[1].message.text, "用户单词、句子资料已经备份完");
    EXPECT_EQ(wordsIn(target), QStringList{"hola"});
    // The offered folder is stored as BackupPath after a successful backup.
    EXPECT_EQ(settings.readString("SystemSet", "BackupPath", "?"), backupFolder());
}

TEST_F(BackupRestoreTest, EmptyBackupPathMeansTheProgramsBackupFolder) {
    settings.writeString("SystemSet", "BackupPath", "");
    EXPECT_EQ(backups().backupFolder(), ProgramFolder::path("Backup\\"));
    // The folder offered is the one stored, wherever the learner then saved.
    settings.writeString("SystemSet", "BackupPath", fx.folder.root() + "elsewhere");
    fx.dialogs.answerPath(fx.folder.root() + "chosen.dat");
    backups().backup();
    EXPECT_EQ(fx.dialogs.asked()[0].file.folder, fx.folder.root() + "elsewhere");
    // BackupPath keeps the folder that was offered, not the folder of chosen.dat.
    EXPECT_EQ(settings.readString("SystemSet", "BackupPath", "?"), fx.folder.root() + "elsewhere");
}

TEST_F(BackupRestoreTest, ExistingBackupIsReplacedOnYesAndKeptBesideOnNo) {
    const struct {
        int answer;
        QStringList inTarget;
        QStringList inSecond;
    } cases[] = {{Dialogs::Yes, {"hola"}, {}}, {Dialogs::No, {"adiós"}, {"hola"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const QString target = makeLibrary(backupFolder() + "/" + kDefaultName, "adiós");
        const QString second = backupFolder() + "/Vocalo西班牙语资料备份(20260307) (2).dat";
        // Each case starts without the second file, so an earlier No cannot leave it behind.
        QFile::remove(second);
        fx.dialogs.clear();
        fx.dialogs.answerPath(target);
        fx.dialogs.answerMessage(c.answer);
        backups().backup();
        // One question about the existing file: ours, the save dialog asks none of its own.
        ASSERT_EQ(fx.dialogs.asked().size(), 3u);
        EXPECT_FALSE(fx.dialogs.asked()[0].file.confirmOverwrite);
        EXPECT_EQ(fx.dialogs.asked()[1].message.text, "备份文件已经存在，是否进行覆盖？");
        EXPECT_EQ(fx.dialogs.asked()[1].message.buttons, Dialogs::Yes | Dialogs::No);
        EXPECT_EQ(fx.dialogs.asked()[2].message.text, "用户单词、句子资料已经备份完");
        EXPECT_EQ(wordsIn(target), c.inTarget);
        EXPECT_EQ(wordsIn(second), c.inSecond);
        // Removed so the next case builds its existing backup afresh.
        QFile::remove(target);
    }
}

TEST_F(BackupRestoreTest, FailedBackupSaysSoAndCancelDoesNothing) {
    // No path is answered, so the save dialog counts as cancelled: nothing is written and
    // BackupPath stays unset.
    backups().backup();  // cancelled
    ASSERT_EQ(fx.dialogs.asked().size(), 1u);
    EXPECT_EQ(settings.readString("SystemSet", "BackupPath", "unset"), "unset");
    EXPECT_TRUE(QDir(backupFolder()).entryList(QDir::Files).isEmpty());

    fx.dialogs.clear();
    // A folder that does not exist makes the copy fail, and a failure message follows the save
    // dialog.
    fx.dialogs.answerPath(fx.folder.root() + "no such folder/backup.dat");
    backups().backup();
    ASSERT_EQ(fx.dialogs.asked().size(), 2u);
    EXPECT_TRUE(fx.dialogs.asked()[1].message.text.startsWith("备份失败："))
        << fx.dialogs.asked()[1].message.text.toStdString();
}

TEST_F(BackupRestoreTest, RestoreRefusesWhatIsNotAUserLibraryAndChangesNothing) {
    const QByteArray before = bytesOf(library());
    const QString text = fx.folder.write("Backup/notes.dat", "这不是数据库\n");
    // A real SQLite database with only an unrelated table, made through the registry and released
    // before it is chosen.
    Databases::instance().bind("Other", "Data/other.dat", Databases::Access::Create);
    QSqlQuery(Databases::instance().database("Other")).exec("create table T (A TEXT)");
    Databases::instance().release("Other");
    const QString otherDatabase = ProgramFolder::path("Data/other.dat");
    for (const QString& chosen : {text, otherDatabase}) {
        SCOPED_TRACE(chosen.toStdString());
        bool released = false;
        fx.dialogs.clear();
        fx.dialogs.answerPath(chosen);
        // The first hook sets released when the library is let go, so false proves the refusal
        // came before that step.
        backups({[&] { released = true; }, {}, {}}).restore();
        ASSERT_EQ(fx.dialogs.asked().size(), 2u);
        EXPECT_EQ(fx.dialogs.asked()[0].file.title, "Vocalo西班牙语资料恢复");
        const QString said = fx.dialogs.asked()[1].message.text;
        EXPECT_TRUE(said.startsWith("恢复失败：") && said.contains("资料没有改动"))
            << said.toStdString();
        EXPECT_FALSE(released);
        EXPECT_EQ(bytesOf(library()), before);
        EXPECT_FALSE(QFile::exists(library() + ".bak"));
    }
}

TEST_F(BackupRestoreTest, RestoreStoppedAtAnyStepLeavesOneWholeLibrary) {
    // The third hook returns false at the chosen stage, which stops the restore there.
    const QString backup = makeLibrary(backupFolder() + "/saved.dat", "adiós");
    using Stage = UserDataBackup::Stage;
    const struct {
        Stage stage;
        QStringList words;
    } cases[] = {{Stage::Copied, {"hola"}},
                 {Stage::Checked, {"hola"}},
                 {Stage::Released, {"hola"}},
                 {Stage::OldKept, {"hola"}},
                 {Stage::Replaced, {"adiós"}}};
    // Every stop before Replaced leaves the original hola; a stop at Replaced leaves the backup's
    // adiós. Either way the library passes integrity_check.
    const QByteArray original = bytesOf(library());
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.stage));
        // The library is rewritten from the original bytes before each case, since the Replaced
        // case leaves the backup's words behind.
        QFile::remove(library());
        QFile out(library());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(original);
        out.close();
        const auto result =
            backups({{}, {}, [&](Stage at) { return at != c.stage; }}).restoreFrom(backup);
        EXPECT_TRUE(result.has_value());
        EXPECT_EQ(integrityOf(library()), "ok");
        EXPECT_EQ(wordsIn(library()), c.words);
    }
    // A restore run to its end afterwards is not hindered by what the stopped ones left.
    const auto finished = backups().restoreFrom(backup);
    EXPECT_FALSE(finished.has_value()) << finished.value_or("").toStdString();
    EXPECT_EQ(wordsIn(library()), QStringList{"adiós"});
    // The library replaced last was the Replaced case's adiós, so that is what the .bak holds.
    EXPECT_EQ(wordsIn(library() + ".bak"), QStringList{"adiós"});
}

// Files made to look like a backup: each must be refused before the library is touched.
TEST_F(BackupRestoreTest, RestoreRefusesAnyFileNotShapedAsThisProgramsLibrary) {
    // wrongColumns rebuilds every user table with one BLOB column. noTables drops them all,
    // leaving a database with no user tables.
    QStringList wrongColumns;
    for (const QString& table : Schema::tableNames(Schema::Kind::User))
        wrongColumns << "DROP TABLE " + table << "CREATE TABLE " + table + " (x BLOB NOT NULL)";
    QStringList noTables;
    for (const QString& table : Schema::tableNames(Schema::Kind::User))
        noTables << "DROP TABLE " + table;
    // Each case starts from a valid library with one change applied. Only the future version is
    // named by its version number; the rest must be refused as not a user library.
    const struct {
        const char* name;
        QStringList sql;
        const char* said;
    } cases[] = {
        {"trigger.dat",
         {"CREATE TRIGGER wipe AFTER INSERT ON TB_Word BEGIN DELETE FROM TB_Sentence; END"},
         "不是用户单词与句子的资料文件"},
        {"view.dat", {"CREATE VIEW everything AS SELECT * FROM TB_Word"}, "不是用户单词"},
        {"wrongcols.dat", wrongColumns, "不是用户单词"},
        {"extracolumn.dat", {"ALTER TABLE TB_Word ADD COLUMN Extra TEXT"}, "不是用户单词"},
        {"extraindex.dat", {"CREATE INDEX Odd ON TB_Word (DanCi)"}, "不是用户单词"},
        {"missingtable.dat", {"DROP TABLE TB_Sentence"}, "不是用户单词"},
        {"notables.dat", noTables, "不是用户单词"},
        {"future.dat", {"PRAGMA user_version = 99"}, "来自更新版本的程序（版本 99）"},
        {"step2early.dat", {"CREATE TABLE StudyDay (Day TEXT PRIMARY KEY)"}, "不是用户单词"},
    };
    const QByteArray before = bytesOf(library());
    const int wordsBefore = wordsIn(library()).size();
    // Checks everything a restore could touch: the library's bytes, integrity and word count, the
    // data folder's listing, the chosen file's bytes, and the Backup folder's listing. Together
    // these mean the refusal must come before any copy, journal or kept library is made.
    const auto expectUntouched = [&](const QString& chosen, const QByteArray& chosenBytes,
                                     const char* said) {
        SCOPED_TRACE(chosen.toStdString());
        // Listings are taken before the restore so leftovers from it show as differences.
        const QStringList around = filesIn(backupFolder());
        const QString data = QFileInfo(library()).absolutePath();
        const QStringList dataBefore = filesIn(data);
        fx.dialogs.clear();
        fx.dialogs.answerPath(chosen);
        bool released = false;
        backups({[&] { released = true; }, {}, {}}).restore();
        ASSERT_EQ(fx.dialogs.asked().size(), 2u);
        const QString text = fx.dialogs.asked()[1].message.text;
        EXPECT_TRUE(text.startsWith("恢复失败：") && text.contains(said) &&
                    text.contains("资料没有改动"))
            << text.toStdString();
        EXPECT_FALSE(released);
        EXPECT_EQ(bytesOf(library()), before);
        EXPECT_EQ(integrityOf(library()), "ok");
        EXPECT_EQ(wordsIn(library()).size(), wordsBefore);
        EXPECT_EQ(filesIn(data), dataBefore);  // no copy, journal or kept library left
        EXPECT_FALSE(QFile::exists(library() + ".bak"));
        // The chosen file is only read.
        EXPECT_EQ(bytesOf(chosen), chosenBytes);
        EXPECT_EQ(filesIn(backupFolder()), around);
    };
    for (const auto& c : cases) {
        const QString chosen = makeLibrary(backupFolder() + "/" + c.name, "adiós");
        runSql(chosen, c.sql);
        expectUntouched(chosen, bytesOf(chosen), c.said);
    }
    const QByteArray whole = bytesOf(makeLibrary(backupFolder() + "/whole.dat", "adiós"));
    const struct {
        const char* name;
        QByteArray bytes;
    } raw[] = {{"empty.dat", {}},
               {"notes.dat", "这不是数据库\n"},
               {"truncated.dat", whole.left(whole.size() / 2)}};
    for (const auto& r : raw)
        expectUntouched(fx.folder.write("Backup/" + QString(r.name), r.bytes), r.bytes,
                        "资料没有改动");
    // Files made by hand outside the program: a trigger that empties the sentences on the next
    // import, and the right table names with unusable columns.
    const QString hostile = qEnvironmentVariable("VOCALO_FIXTURES") + "/restore/";
    for (const char* name : {"trigger.dat", "wrongcols.dat"}) {
        QFile file(hostile + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = file.readAll();
        expectUntouched(fx.folder.write("Backup/hostile-" + QString(name), bytes), bytes,
                        "资料没有改动");
    }
}

// Unversioned, version 1 and WAL-mode backups must restore to a library at the current version
// with an empty ReviewCard table.
TEST_F(BackupRestoreTest, OlderAndWalBackupsAreRestoredAsCurrentWholeLibraries) {
    const struct {
        const char* name;
        QStringList sql;
    } cases[] = {
        {"unversioned.dat", {}},
        {"version1.dat", {"PRAGMA user_version = 1"}},
        {"wal.dat", {"PRAGMA journal_mode = WAL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString chosen = makeLibrary(backupFolder() + "/" + c.name, "adiós");
        runSql(chosen, c.sql);
        const QByteArray chosenBytes = bytesOf(chosen);
        const QStringList around = filesIn(backupFolder());
        const auto result = backups().restoreFrom(chosen);
        ASSERT_FALSE(result.has_value()) << result->toStdString();
        // Released before the check, because the library keeps a -wal file while it is open.
        Databases::instance().release("User_Data");
        EXPECT_FALSE(QFile::exists(library() + "-wal"));
        EXPECT_EQ(wordsIn(library()), QStringList{"adiós"});
        EXPECT_EQ(runSql(library(), {"PRAGMA user_version"}).toInt(), UserSchema::currentVersion());
        EXPECT_EQ(runSql(library(), {"SELECT count(*) FROM ReviewCard"}).toInt(), 0);
        EXPECT_EQ(bytesOf(chosen), chosenBytes);
        // The chosen file's bytes are unchanged, so restoring must not have written to it.
        EXPECT_EQ(filesIn(backupFolder()), around);  // no -wal or -shm beside the chosen file
    }
}

// A WAL backup whose last rows are still in its log (its writer is open) keeps them.
TEST_F(BackupRestoreTest, RestoredWalBackupBringsTheRowsOfItsLog) {
    const QString chosen = makeLibrary(backupFolder() + "/live.dat", "adiós");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "writer");
        db.setDatabaseName(chosen);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The writer stays open inside this block, so the inserted row exists only in live.dat-wal
        // while restoreFrom runs.
        ASSERT_TRUE(q.exec("PRAGMA journal_mode = WAL"));
        q.prepare("insert into TB_Word (DanCi, Book, Unit, Lesson) values (?, 'b', 'u', 'l')");
        q.addBindValue(StoreKeys::encipher(StoreKeys::Field::DanCi, "luego"));
        ASSERT_TRUE(q.exec());
        ASSERT_GT(QFileInfo(chosen + "-wal").size(), 0);
        const auto result = backups().restoreFrom(chosen);
        ASSERT_FALSE(result.has_value()) << result->toStdString();
    }
    // Removed only after the block, once every copy of the writer connection is destroyed.
    QSqlDatabase::removeDatabase("writer");
    Databases::instance().release("User_Data");
    EXPECT_FALSE(QFile::exists(library() + "-wal"));
    EXPECT_EQ(wordsIn(library()), (QStringList{"adiós", "luego"}));
}

// The program's library keeps its last commits in its log while it is open; a backup taken
// then holds them and is one file that opens without a log.
TEST_F(BackupRestoreTest, BackupOfTheOpenLibraryHoldsItsLoggedRowsInOneFile) {
    {
        QSqlQuery q(Databases::instance().database("User_Data"));
        // Inserted through the program's own connection, so the row sits in the library's -wal
        // file.
        q.prepare("insert into TB_Word (DanCi, Book, Unit, Lesson) values (?, 'b', 'u', 'l')");
        q.addBindValue(StoreKeys::encipher(StoreKeys::Field::DanCi, "luego"));
        ASSERT_TRUE(q.exec());
    }
    ASSERT_GT(QFileInfo(library() + "-wal").size(), 0);
    const QString target = backupFolder() + "/" + kDefaultName;
    fx.dialogs.answerPath(target);
    backups().backup();
    ASSERT_EQ(fx.dialogs.asked().back().message.text, "用户单词、句子资料已经备份完");
    const QByteArray header = bytesOf(target).left(20);
    ASSERT_EQ(header.size(), 20);
    // Offsets 18 and 19 of the SQLite header hold the write and read format versions; a WAL-mode
    // file has 2 there.
    EXPECT_EQ(header[18], 1);  // read and written with a rollback journal
    EXPECT_EQ(header[19], 1);
    EXPECT_FALSE(QFile::exists(target + "-wal"));
    EXPECT_EQ(wordsIn(target), (QStringList{"hola", "luego"}));
}

// A program killed with commits still in the library's log leaves the log beside it; a restore
// before anything opened the library again keeps those commits in the replaced library.
TEST_F(BackupRestoreTest, RestoreKeepsTheCommitsAKilledProgramLeftInTheLibrarysLog) {
    const QString backup = makeLibrary(backupFolder() + "/saved.dat", "adiós");
    QByteArray file, log;
    {
        QSqlQuery q(Databases::instance().database("User_Data"));
        q.prepare("insert into TB_Word (DanCi, Book, Unit, Lesson) values (?, 'b', 'u', 'l')");
        q.addBindValue(StoreKeys::encipher(StoreKeys::Field::DanCi, "luego"));
        ASSERT_TRUE(q.exec());
        // The main file and its log are copied while the connection is open.
        file = bytesOf(library());
        log = bytesOf(library() + "-wal");
    }
    // Releasing the connection can fold the log into the file and remove it. Writing both copies
    // back recreates what a killed program leaves behind.
    Databases::instance().release("User_Data");
    ASSERT_FALSE(log.isEmpty());
    fx.folder.write("data/u_Data.dat", file);
    fx.folder.write("data/u_Data.dat-wal", log);

    const auto result = backups().restoreFrom(backup);
    ASSERT_FALSE(result.has_value()) << result->toStdString();
    Databases::instance().release("User_Data");
    // The .bak holds luego, so the log's commit was applied to the old library before it was kept.
    EXPECT_EQ(wordsIn(library() + ".bak"), (QStringList{"hola", "luego"}));
    EXPECT_EQ(wordsIn(library()), QStringList{"adiós"});
}

TEST_F(BackupRestoreTest, ReplacedLibrariesAreKeptFiveDeepAndRepeatsKeepTheOriginal) {
    const QString data = QFileInfo(library()).absolutePath();
    // Lists ages 0 to 5 as .bak, .bak.1 … .bak.5; each entry is the file's words joined by commas,
    // or "-" when the file is missing.
    const auto generations = [&] {
        QStringList words;
        for (int age = 0; age < 6; ++age) {
            const QString name =
                library() + ".bak" + (age ? "." + QString::number(age) : QString());
            words << (QFile::exists(name) ? wordsIn(name).join(',') : QString("-"));
        }
        return words;
    };
    const QByteArray original = bytesOf(library());
    // Six different backups: the oldest replaced library is dropped.
    for (int i = 1; i <= 6; ++i) {
        const QString chosen =
            makeLibrary(backupFolder() + QString("/b%1.dat").arg(i), QString("palabra %1").arg(i));
        ASSERT_FALSE(backups().restoreFrom(chosen).has_value()) << i;
    }
    // After b1 to b6: the library replaced by b6 held palabra 5, and so on back to palabra 1 at
    // .bak.4. No .bak.5 exists, so the original hola was dropped and five generations are kept.
    EXPECT_EQ(generations(),
              (QStringList{"palabra 5", "palabra 4", "palabra 3", "palabra 2", "palabra 1", "-"}));
    // Back and forth between two backups six times: the learner's own library stays kept.
    for (int age = 0; age < 5; ++age)
        QFile::remove(library() + ".bak" + (age ? "." + QString::number(age) : QString()));
    // The library is released before it is deleted and rewritten with the original bytes.
    Databases::instance().release("User_Data");
    QFile::remove(library());
    {
        QFile out(library());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(original);
    }
    // Alternating b1 and b2 six times would push hola past the five kept generations if every
    // restore added one, yet hola must still be kept.
    for (int i = 0; i < 6; ++i) {
        const QString chosen = backupFolder() + QString("/b%1.dat").arg(1 + i % 2);
        ASSERT_FALSE(backups().restoreFrom(chosen).has_value()) << i;
    }
    EXPECT_TRUE(generations().contains("hola")) << generations().join(' ').toStdString();
    EXPECT_EQ(wordsIn(library()), QStringList{"palabra 2"});
    // No temporary ".restore" files may remain in the data folder.
    EXPECT_TRUE(filesIn(data).filter(".restore").isEmpty());
}

// The generations move by renames after the new copy is whole: killed anywhere, the kept
// libraries are all complete and there is always at least one.
TEST_F(BackupRestoreTest, KilledRotationNeverLeavesNoKeptLibrary) {
    const QString lib = fx.folder.root() + "rot/u_Data.dat";
    QDir().mkpath(QFileInfo(lib).absolutePath());
    // Each version is 300 KiB and starts with "library N", so a partly written copy shows as the
    // wrong size.
    const auto content = [](int i) {
        QByteArray bytes = "library " + QByteArray::number(i) + "\n";
        return bytes + QByteArray(300 * 1024 - bytes.size(), 'x');
    };
    const auto writeLibrary = [&](int i) {
        QFile out(lib);
        out.open(QIODevice::WriteOnly);
        out.write(content(i));
    };
    writeLibrary(0);
    // The first generation exists before any child runs, so there is something to keep from the
    // start.
    ASSERT_FALSE(UserDataFile::keepGeneration(lib).has_value());
    for (int trial = 0; trial < 25; ++trial) {
        // The child writes and rotates in an endless loop until killed. The parent waits 1000 +
        // 700·trial microseconds, from 1 ms up to 17.8 ms at trial 24, so kills land at varied
        // points.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1;; ++i) {
                writeLibrary(trial * 100000 + i);
                UserDataFile::keepGeneration(lib);
            }
        }
        usleep(1000 + trial * 700);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        int kept = 0;
        for (int age = 0; age < UserDataFile::kGenerations; ++age) {
            const QString name = UserDataFile::generationName(lib, age);
            if (!QFile::exists(name)) continue;
            ++kept;
            const QByteArray bytes = bytesOf(name);
            EXPECT_TRUE(bytes.size() == 300 * 1024 && bytes.startsWith("library "))
                << "trial " << trial << " age " << age << " size " << bytes.size();
        }
        // Every generation present must be complete, and at least one must exist after every kill.
        EXPECT_GE(kept, 1) << "trial " << trial;
    }
}

TEST_F(BackupRestoreTest, BackupOnAFullDiskSaysSoAndLeavesNoFile) {
    const QString target = backupFolder() + "/" + kDefaultName;
    QDir().mkpath(backupFolder());
    settings.writeString("SystemSet", "BackupPath", backupFolder());
    ASSERT_GT(QFileInfo(library()).size(), 8192);
    fx.dialogs.answerPath(target);
    {
        // The library is asserted to be larger than 8192 bytes. Within this limit's scope the
        // backup must fail with a failure message and leave the Backup folder empty.
        FileSizeLimit full(8192);
        backups().backup();
    }
    ASSERT_EQ(fx.dialogs.asked().size(), 2u);
    EXPECT_TRUE(fx.dialogs.asked()[1].message.text.startsWith("备份失败："))
        << fx.dialogs.asked()[1].message.text.toStdString();
    EXPECT_EQ(filesIn(backupFolder()), QStringList{});
}

// A frame that reads the library while it is open.
class LibraryReader : public ProbeFrame {
  public:
    using ProbeFrame::ProbeFrame;
    void StartFrame() override {
        // Counts words through the registry's User_Data connection when the frame starts; count
        // stays -1 if nothing could be read.
        QSqlQuery q("select count(*) from TB_Word", Databases::instance().database("User_Data"));
        if (q.next()) count = q.value(0).toInt();
    }
    int count = -1;
};

TEST_F(BackupRestoreTest, RestoreWhileAFrameHoldsTheLibraryReopensTheNewOne) {
    const QString backup = makeLibrary(backupFolder() + "/saved.dat", "adiós");
    // Registers a factory so opening UserWordFrame builds a LibraryReader. It is removed after the
    // restore.
    FrameRegistry::add(Shell::UserWordFrame, {[](FrameContext& context, QWidget* parent) {
                                                  return new LibraryReader(context, "UserWordFrame",
                                                                           Shell::UserWordFrame,
                                                                           parent);
                                              },
                                              {}});
    fx.start();
    TMainForm& main = *fx.program().main;
    main.show();
    main.openModule(Shell::UserWordFrame);
    // One word, the fixture's hola, is read through the open library.
    ASSERT_EQ(static_cast<LibraryReader*>(main.currentFrame())->count, 1);
    // The main window's word menu holds the user book open as well.
    Databases::instance().bind("Word_Data", "data\\u_Data.dat", Databases::Access::ReadOnly);
    ASSERT_TRUE(Databases::instance().database("Word_Data").isOpen());

    fx.dialogs.answerPath(backup);
    // Restores through the main window's button while a frame and the read-only Word_Data alias
    // both hold the library open.
    main.Restore_SpeedButtonClick();
    FrameRegistry::remove(Shell::UserWordFrame);

    // The frame that held the library is closed by the restore.
    EXPECT_EQ(main.currentFrame(), nullptr);
    ASSERT_FALSE(fx.dialogs.asked().empty());
    EXPECT_EQ(fx.dialogs.asked().back().message.text, "用户单词、句子资料已经恢复完");
    // Both aliases must read adiós afterwards, so both connections were reopened on the replaced
    // file.
    for (const char* alias : {"User_Data", "Word_Data"}) {
        QSqlQuery q("select DanCi from TB_Word", Databases::instance().database(alias));
        ASSERT_TRUE(q.next()) << alias;
        EXPECT_EQ(StoreKeys::decipher(StoreKeys::Field::DanCi, q.value(0).toString()), "adiós")
            << alias;
    }
    // The library that was open before the restore is kept as .bak.
    EXPECT_EQ(wordsIn(library() + ".bak"), QStringList{"hola"});
}

}  // namespace
