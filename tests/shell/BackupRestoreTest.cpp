#include "ShellFixture.h"

#include "components/ShellState.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "shell/Startup.h"
#include "shell/TAboutForm.h"
#include "shell/TMainForm.h"
#include "shell/UserDataBackup.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StoreKeys.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

const QDate kToday(2026, 3, 7);
const QString kDefaultName = QStringLiteral("Vocalo西班牙语资料备份(20260307).dat");

// The clear words of a user library file, read through a connection of its own.
QStringList wordsIn(const QString& path) {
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
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class BackupRestoreTest : public ::testing::Test {
  protected:
    BackupRestoreTest() : settings(fx.folder.root() + "Config.ini") {
        // As the main window binds it.
        Databases::instance().bind("User_Data", "data\\u_Data.dat", Databases::Access::ReadWrite);
    }

    UserDataBackup backups(UserDataBackup::Hooks hooks = {}) {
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
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].kind, "save");
    EXPECT_EQ(asked[0].file.title, "Vocalo西班牙语资料备份");
    EXPECT_EQ(asked[0].file.folder, backupFolder());
    EXPECT_EQ(asked[0].file.defaultName, kDefaultName);
    EXPECT_EQ(asked[1].message.text, "用户单词、句子资料已经备份完");
    EXPECT_EQ(wordsIn(target), QStringList{"hola"});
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
        QFile::remove(second);
        fx.dialogs.clear();
        fx.dialogs.answerPath(target);
        fx.dialogs.answerMessage(c.answer);
        backups().backup();
        ASSERT_EQ(fx.dialogs.asked().size(), 3u);
        EXPECT_EQ(fx.dialogs.asked()[1].message.text, "备份文件已经存在，是否进行覆盖？");
        EXPECT_EQ(fx.dialogs.asked()[1].message.buttons, Dialogs::Yes | Dialogs::No);
        EXPECT_EQ(fx.dialogs.asked()[2].message.text, "用户单词、句子资料已经备份完");
        EXPECT_EQ(wordsIn(target), c.inTarget);
        EXPECT_EQ(wordsIn(second), c.inSecond);
        QFile::remove(target);
    }
}

TEST_F(BackupRestoreTest, FailedBackupSaysSoAndCancelDoesNothing) {
    backups().backup();  // cancelled
    ASSERT_EQ(fx.dialogs.asked().size(), 1u);
    EXPECT_EQ(settings.readString("SystemSet", "BackupPath", "unset"), "unset");
    EXPECT_TRUE(QDir(backupFolder()).entryList(QDir::Files).isEmpty());

    fx.dialogs.clear();
    fx.dialogs.answerPath(fx.folder.root() + "no such folder/backup.dat");
    backups().backup();
    ASSERT_EQ(fx.dialogs.asked().size(), 2u);
    EXPECT_TRUE(fx.dialogs.asked()[1].message.text.startsWith("备份失败："))
        << fx.dialogs.asked()[1].message.text.toStdString();
}

TEST_F(BackupRestoreTest, RestoreRefusesWhatIsNotAUserLibraryAndChangesNothing) {
    const QByteArray before = bytesOf(library());
    const QString text = fx.folder.write("Backup/notes.dat", "这不是数据库\n");
    Databases::instance().bind("Other", "Data/other.dat", Databases::Access::Create);
    QSqlQuery(Databases::instance().database("Other")).exec("create table T (A TEXT)");
    Databases::instance().release("Other");
    const QString otherDatabase = ProgramFolder::path("Data/other.dat");
    for (const QString& chosen : {text, otherDatabase}) {
        SCOPED_TRACE(chosen.toStdString());
        bool released = false;
        fx.dialogs.clear();
        fx.dialogs.answerPath(chosen);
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
    const QString backup = makeLibrary(backupFolder() + "/saved.dat", "adiós");
    using Stage = UserDataBackup::Stage;
    const struct {
        Stage stage;
        QStringList words;
    } cases[] = {{Stage::Checked, {"hola"}},
                 {Stage::Released, {"hola"}},
                 {Stage::Copied, {"hola"}},
                 {Stage::OldKept, {"hola"}},
                 {Stage::Replaced, {"adiós"}}};
    const QByteArray original = bytesOf(library());
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.stage));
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
    EXPECT_EQ(wordsIn(library() + ".bak"), QStringList{"adiós"});
}

// A frame that reads the library while it is open.
class LibraryReader : public ProbeFrame {
  public:
    using ProbeFrame::ProbeFrame;
    void StartFrame() override {
        QSqlQuery q("select count(*) from TB_Word", Databases::instance().database("User_Data"));
        if (q.next()) count = q.value(0).toInt();
    }
    int count = -1;
};

TEST_F(BackupRestoreTest, RestoreWhileAFrameHoldsTheLibraryReopensTheNewOne) {
    const QString backup = makeLibrary(backupFolder() + "/saved.dat", "adiós");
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
    ASSERT_EQ(static_cast<LibraryReader*>(main.currentFrame())->count, 1);
    // The main window's word menu holds the user book open as well.
    Databases::instance().bind("Word_Data", "data\\u_Data.dat", Databases::Access::ReadOnly);
    ASSERT_TRUE(Databases::instance().database("Word_Data").isOpen());

    fx.dialogs.answerPath(backup);
    main.Restore_SpeedButtonClick();
    FrameRegistry::remove(Shell::UserWordFrame);

    EXPECT_EQ(main.currentFrame(), nullptr);
    ASSERT_FALSE(fx.dialogs.asked().empty());
    EXPECT_EQ(fx.dialogs.asked().back().message.text, "用户单词、句子资料已经恢复完");
    for (const char* alias : {"User_Data", "Word_Data"}) {
        QSqlQuery q("select DanCi from TB_Word", Databases::instance().database(alias));
        ASSERT_TRUE(q.next()) << alias;
        EXPECT_EQ(StoreKeys::decipher(StoreKeys::Field::DanCi, q.value(0).toString()), "adiós")
            << alias;
    }
    EXPECT_EQ(wordsIn(library() + ".bak"), QStringList{"hola"});
}

}  // namespace
