/*
 * Tests the registry that binds aliases such as "Menu_Data" or "User_Data" to files under a
 * temporary program folder, and opens them through Query or directly. They cover queries by alias,
 * reporting a missing or damaged file once through the scripted dialogs, setting a damaged
 * progress store aside, upgrading or refusing the learner's library by its user_version,
 * per-thread connections, and closing the old connection on rebind. Each test builds its files
 * through the registry's Create path, releases them, binds the alias under test and then checks
 * both results and the recorded messages.
 */
#include "store/Databases.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "store/UserSchema.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QSqlQuery>
#include <QThread>
#include <QtConcurrent>
#include <memory>

namespace {

// Each test binds only the aliases it needs; the registry is reset after every test so those
// bindings do not reach the next one.
class DatabasesTest : public ::testing::Test {
  protected:
    void TearDown() override { Databases::instance().reset(); }

    // A file made through the registry's own creation path; a catalogue gets three units.
    void makeCatalogue(const QString& relative, Schema::Kind kind = Schema::Kind::Catalogue) {
        // Create access makes the file if absent; the temporary "Build" alias is released at the
        // end so the finished file can be bound again under the alias a test checks.
        Databases::instance().bind("Build", relative, Databases::Access::Create);
        {
            QSqlDatabase db = Databases::instance().database("Build");
            EXPECT_TRUE(Schema::create(db, kind));
            QSqlQuery q(db);
            // Two of the three units share the book "现代西班牙语", so filtering on that book selects
            // exactly two rows.
            const char* units[] = {"('现代西班牙语', '第一册')", "('现代西班牙语', '第二册')",
                                   "('西班牙语会话', '问候')"};
            for (const char* unit : units) {
                // Only a catalogue gets units; a word book or user library leaves the loop before
                // any insert, keeping its tables empty.
                if (kind != Schema::Kind::Catalogue) break;
                EXPECT_TRUE(q.exec(QString("INSERT INTO TB_cUnit VALUES %1").arg(unit)));
            }
        }
        Databases::instance().release("Build");
    }

    // The folder is the program root; expected paths are built as folder.root() plus a
    // forward-slash relative path.
    TempProgramFolder folder;
    // Records every message box the code would show, so tests can count them and read their text
    // and caption.
    ScriptedDialogs dialogs;
};

TEST_F(DatabasesTest, QueryByAliasWithNamedParametersAcrossFolderCase) {
    makeCatalogue("Data/m_Data.dat");
    // Built as "Data/m_Data.dat" but bound as "data\\m_Data.dat": the binding must find the same
    // file across separator and folder case.
    Databases::instance().bind("Menu_Data", "data\\m_Data.dat", Databases::Access::ReadOnly);
    // The statement is given in parts, with the named parameter :dept1 filled in by setParam.
    Query q("Menu_Data", {"select *", "From TB_cUnit", "Where Book=:dept1"});
    q.setParam("dept1", "现代西班牙语");
    ASSERT_TRUE(q.open());
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.text("Unit"), "第一册");
    q.next();
    // The field is asked for as "unit" while the first read used "Unit"; both must find the same
    // column.
    EXPECT_EQ(q.text("unit"), "第二册");
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(dialogs.asked().empty());
    // Course data is opened read-only.
    EXPECT_FALSE(Query("Menu_Data", {"delete from TB_cUnit"}).exec());
}

// A damaged file is named, said in Chinese with what to do, and said once however often the
// program tries it.
TEST_F(DatabasesTest, DamagedOrMissingFileIsReportedOnceByName) {
    makeCatalogue("Data/Catalogue.dat");  // a database, but without the tables of a word book
    // A fixed byte pattern gives the same non-database content on every run, so opening it is
    // reported as damage.
    QByteArray random(4096, 0);
    for (int i = 0; i < random.size(); ++i) random[i] = char((i * 7919 + 13) % 251);
    struct Case {
        const char* alias;
        const char* file;
        // "" builds a non-null empty array and writes an empty file, which opens but lacks the
        // expected tables; {} is null and leaves the file absent.
        QByteArray bytes;  // nothing: the file is missing
        Databases::Access access;
        const char* problem;
        const char* remedy;
    };
    const Case cases[] = {
        {"Menu_Data", "data\\m_Data.dat", "", Databases::Access::ReadOnly, "缺少数据表 TB_cBook",
         "请重新安装『Vocalo西班牙语』软件"},
        {"Menu_Data", "data\\m_Data.dat", random, Databases::Access::ReadOnly, "已损坏",
         "请重新安装"},
        {"Word_Data",
         "Data\\Catalogue.dat",
         {},
         Databases::Access::ReadOnly,
         "缺少数据表 TB_Word",
         "请重新安装"},
        {"Foreign_Voice",
         "data\\VoiceDB.dat",
         {},
         Databases::Access::ReadOnly,
         "不存在",
         "请重新安装"},
        {"User_Data", "data\\u_Data.dat", "", Databases::Access::ReadWrite, "缺少数据表 TB_cUnit",
         "可从备份恢复"},
        {"User_Data", "data\\u_Data.dat", random, Databases::Access::ReadWrite, "已损坏",
         "可从备份恢复"},
        // The library bound as the user word book is still the learner's library.
        {"Word_Data", "data\\u_Data.dat", random, Databases::Access::ReadOnly, "已损坏",
         "可从备份恢复"},
    };
    for (const Case& c : cases) {
        // Reset and clear per case, so "reported once" is counted for each case on its own.
        Databases::instance().reset();
        dialogs.clear();
        // Files left by the previous case are removed so each case starts from only its own bytes.
        QFile::remove(folder.root() + "Data/m_Data.dat");
        QFile::remove(folder.root() + "Data/u_Data.dat");
        if (!c.bytes.isNull()) folder.write(QString(c.file).replace("\\", "/"), c.bytes);
        Databases::instance().bind(c.alias, c.file, c.access);
        // Three failed opens plus the frame's follow-up query below must still yield exactly one
        // message.
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_FALSE(Query(c.alias, {"select * from TB_cBook"}).open());
        // What a frame does next when its book could not be bound: no second box.
        EXPECT_FALSE(Query("Sentence_Data", {"select * from TB_Sentence"}).open());
        const QString trace =
            QString("%1 %2: ").arg(c.alias, c.file) + dialogs.messageTexts().join(" | ");
        ASSERT_EQ(dialogs.messageTexts().size(), 1) << trace.toStdString();
        const QString text = dialogs.messageTexts()[0];
        // The message names the resolved full path, not the alias or the backslash path it was
        // bound with.
        EXPECT_TRUE(text.contains(Databases::instance().filePath(c.alias))) << trace.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.problem))) << trace.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.remedy))) << trace.toStdString();
        EXPECT_EQ(dialogs.asked()[0].message.caption, "提示");
    }
}

// An engine error on a sound file names the file too, once.
TEST_F(DatabasesTest, QueryErrorNamesTheFileOnce) {
    // The table and field below come from the catalogue, so the failures come from the engine, not
    // from opening the file.
    makeCatalogue("Data/m_Data.dat");
    Databases::instance().bind("Menu_Data", "data\\m_Data.dat", Databases::Access::ReadOnly);
    EXPECT_FALSE(Query("Menu_Data", {"select * from NoSuchTable"}).open());
    EXPECT_FALSE(Query("Menu_Data", {"select NoSuchField from TB_cUnit"}).open());
    // Two different engine errors on one file, yet only the first is shown, with the engine's own
    // wording.
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(dialogs.messageTexts()[0].contains(folder.root() + "Data/m_Data.dat"));
    EXPECT_TRUE(dialogs.messageTexts()[0].contains("no such table: NoSuchTable"));
}

// Damaged unfinished drills would fail every resume and save: the file is set aside, a fresh
// one made, and the learner told once.
TEST_F(DatabasesTest, DamagedProgressStoreIsSetAsideAndMadeAfresh) {
    // A real store with a saved drill, then damaged in the middle of its pages.
    Databases::instance().bind("UnFinishedDB", "data\\TempDB.dat", Databases::Access::Create,
                               false);
    {
        QSqlDatabase db = Databases::instance().database("UnFinishedDB");
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE UnFinishedWord1 (ID INTEGER PRIMARY KEY, DanCi TEXT)"));
        ASSERT_TRUE(q.exec("CREATE INDEX ByWord ON UnFinishedWord1 (DanCi)"));
        // Index plus 2000 rows in one transaction make a file of several pages, so damage well
        // past the start still leaves the header readable.
        ASSERT_TRUE(db.transaction());
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE(
                q.exec(QString("INSERT INTO UnFinishedWord1 (DanCi) VALUES ('palabra%1')").arg(i)));
        ASSERT_TRUE(db.commit());
    }
    Databases::instance().release("UnFinishedDB");
    const QString path = Databases::instance().filePath("UnFinishedDB");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray pagesDamaged = file.readAll();
    file.close();
    // Overwrites 4096 bytes starting at offset 8192, corrupting the middle of the file while its
    // start stays intact.
    for (int i = 8192; i < 8192 + 4096; ++i) pagesDamaged[i] = char(i * 31);
    QByteArray random(3000, 0);
    for (int i = 0; i < random.size(); ++i) random[i] = char((i * 131 + 7) % 256);

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {{"pages damaged", pagesDamaged}, {"random bytes", random}};
    for (const Case& c : cases) {
        Databases::instance().reset();
        dialogs.clear();
        // write takes a folder-relative path, so the root prefix is cut from the store's full
        // path.
        folder.write(path.mid(folder.root().size()), c.bytes);
        Databases::instance().bind("UnFinishedDB", "data\\TempDB.dat", Databases::Access::Create,
                                   false);
        // Every run must succeed, because after the first the store is a fresh file; releasing
        // between runs makes each run open it again.
        for (int run = 0; run < 3; ++run) {
            Query save("UnFinishedDB", {"CREATE TABLE IF NOT EXISTS UnFinishedWord2 (ID INTEGER)"});
            EXPECT_TRUE(save.exec()) << c.what;
            Databases::instance().release("UnFinishedDB");
        }
        ASSERT_EQ(dialogs.messageTexts().size(), 1) << c.what;
        EXPECT_TRUE(dialogs.messageTexts()[0].contains(path)) << c.what;
        // The damaged file is renamed with a ".bad" suffix, and the message names both the store
        // and that copy.
        EXPECT_TRUE(dialogs.messageTexts()[0].contains("TempDB.dat.bad")) << c.what;
        QFile bad(path + ".bad");
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        EXPECT_EQ(bad.readAll(), c.bytes) << "the damaged file is kept as it was";
    }
}

// The learner's library is brought to the program's version when it is opened; a file from a
// newer program is refused, said once, and left byte for byte as it was.
TEST_F(DatabasesTest, LearnersLibraryIsUpgradedOnOpenAndANewerOneRefused) {
    const struct {
        const char* name;
        int storedVersion;  // 0: unversioned
        bool opens;
        int versionAfter;
    } cases[] = {
        {"unversioned", 0, true, UserSchema::currentVersion()},
        {"version 1", 1, true, UserSchema::currentVersion()},
        {"current", UserSchema::currentVersion(), true, UserSchema::currentVersion()},
        {"newer", UserSchema::currentVersion() + 1, false, UserSchema::currentVersion() + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString relative = QString("Data/%1.dat").arg(c.name);
        makeCatalogue(relative, Schema::Kind::User);
        Databases::instance().bind("Build", relative, Databases::Access::Create);
        {
            QSqlDatabase db = Databases::instance().database("Build");
            // Files stamped above version 1 are first given the later steps' tables; the test
            // expects no value back from upgrade on success.
            if (c.storedVersion > 1) {
                EXPECT_FALSE(UserSchema::upgrade(db).has_value());
            }
            // Stamping 0 or 1 leaves an older schema that opening under User_Data must bring to
            // the current version.
            QSqlQuery(db).exec(QString("PRAGMA user_version = %1").arg(c.storedVersion));
        }
        Databases::instance().release("Build");
        QFile file(folder.root() + relative);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Kept to show a refused newer file is left byte for byte unchanged.
        const QByteArray before = file.readAll();
        file.close();
        dialogs.clear();

        Databases::instance().bind("User_Data", relative, Databases::Access::ReadWrite);
        // Two opens give the same answer, and for the newer file the dialog check below still
        // expects one message.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(Databases::instance().database("User_Data").isOpen(), c.opens);
        Databases::instance().release("User_Data");

        // A plain connection outside the registry reads the stored version, so the check does not
        // rely on the code under test.
        QSqlDatabase probe = QSqlDatabase::addDatabase("QSQLITE", "probe");
        probe.setDatabaseName(folder.root() + relative);
        ASSERT_TRUE(probe.open());
        QSqlQuery version("PRAGMA user_version", probe);
        ASSERT_TRUE(version.next());
        EXPECT_EQ(version.value(0).toInt(), c.versionAfter);
        // The older files got the later steps' tables (the others were made with them).
        EXPECT_TRUE(
            QSqlQuery("SELECT 1 FROM sqlite_master WHERE name = 'ReviewCard'", probe).next());
        // Query finished, connection closed and handle dropped before removeDatabase, so Qt does
        // not drop a connection still in use.
        version.finish();
        probe.close();
        probe = {};
        QSqlDatabase::removeDatabase("probe");
        if (c.opens) {
            EXPECT_TRUE(dialogs.asked().empty());
        } else {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before);
            ASSERT_EQ(dialogs.asked().size(), 1u);
            EXPECT_TRUE(dialogs.asked()[0].message.text.contains("来自更新版本的程序"))
                << dialogs.asked()[0].message.text.toStdString();
        }
    }
}

// A big library is mostly clips, which are made again from the entries: damage among them does
// not stop the library from opening, while damage among the entries still does.
TEST_F(DatabasesTest, LibraryOpensPastDamagedClipsButNotPastDamagedEntries) {
    const QString relative = "Data/u_Data.dat";
    // The library's TB_Word entries and WordClip clips each get one 20000-character value below.
    makeCatalogue(relative, Schema::Kind::User);
    Databases::instance().bind("Build", relative, Databases::Access::Create);
    {
        QSqlDatabase db = Databases::instance().database("Build");
        ASSERT_FALSE(UserSchema::upgrade(db).has_value());
        QSqlQuery q(db);
        // Each marker fills overflow pages of its own, so one can be damaged alone.
        ASSERT_TRUE(q.exec(
            QString("INSERT INTO TB_Word (DanCi) VALUES ('%1')").arg(QString(20000, QChar('Q')))));
        ASSERT_TRUE(q.exec(QString("INSERT INTO WordClip (ID, Sound_Vq) VALUES (1, '%1')")
                               .arg(QString(20000, QChar('Z')))));
    }
    Databases::instance().release("Build");
    QFile file(folder.root() + relative);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray intact = file.readAll();
    file.close();
    // The scan below assumes 4096-byte pages.
    const int pageSize = 4096;

    const struct {
        char marker;
        bool opens;
    } cases[] = {{'Z', true}, {'Q', false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        Databases::instance().reset();
        dialogs.clear();
        // An overflow page of the marker (all marker after its next-page number) gets a
        // next-page number past the file.
        QByteArray bytes = intact;
        const QByteArray full(pageSize - 4, c.marker);
        qsizetype page = 0;
        while (page < bytes.size() && bytes.mid(page + 4, pageSize - 4) != full) page += pageSize;
        ASSERT_LT(page, bytes.size());
        // The first four bytes of an overflow page give the next page number; 0x7F7F7F7F
        // (2139062143) lies far past the file's last page.
        for (int i = 0; i < 4; ++i) bytes[page + i] = char(0x7f);
        folder.write(relative, bytes);
        Databases::instance().bind("User_Data", relative, Databases::Access::ReadWrite);
        // Damage under 'Z' sits in WordClip clips and the library still opens; under 'Q' it sits
        // in TB_Word entries and opening fails.
        EXPECT_EQ(Databases::instance().database("User_Data").isOpen(), c.opens);
        if (c.opens) {
            EXPECT_TRUE(dialogs.asked().empty());
        } else {
            ASSERT_EQ(dialogs.messageTexts().size(), 1);
            EXPECT_TRUE(dialogs.messageTexts()[0].contains("已损坏"));
        }
    }
}

TEST_F(DatabasesTest, ReadWriteDatabaseIsNotCreatedWhenMissing) {
    // ReadWrite access, unlike Create, does not make the file; the single message is the one for a
    // missing file.
    Databases::instance().bind("User_Data", "data\\u_Data.dat", Databases::Access::ReadWrite);
    EXPECT_FALSE(Databases::instance().database("User_Data").isOpen());
    EXPECT_FALSE(QFile::exists(folder.root() + "data/u_Data.dat"));
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(dialogs.messageTexts()[0].contains("不存在"));
}

TEST_F(DatabasesTest, WorkerThreadsGetTheirOwnConnections) {
    makeCatalogue("Data/m_Data.dat");
    Databases::instance().bind("Menu_Data", "data\\m_Data.dat", Databases::Access::ReadOnly);
    const QString mine = Databases::instance().database("Menu_Data").connectionName();
    // Runs on a pool thread, which must get a connection named differently from this thread's.
    auto worker = QtConcurrent::run([] {
        Query q("Menu_Data", {"select count(*) as n from TB_cUnit"});
        const bool ok = q.open();
        const QString name = Databases::instance().database("Menu_Data").connectionName();
        const int n = ok ? q.value("n").toInt() : -1;
        // Released before returning, so the worker's connection name is gone when checked below;
        // the count is all three units.
        Databases::instance().releaseThread();
        return std::make_pair(name, n);
    });
    const auto [theirs, count] = worker.result();
    EXPECT_EQ(count, 3);
    EXPECT_NE(theirs, mine);
    EXPECT_FALSE(QSqlDatabase::contains(theirs)) << "the worker released its connection";
}

// A thread that ends without releasing its connections leaves them behind; a later thread,
// whatever address its thread object gets, still opens one of its own.
TEST_F(DatabasesTest, ThreadsAfterOneThatLeftItsConnectionStillOpenTheirOwn) {
    makeCatalogue("Data/m_Data.dat");
    Databases::instance().bind("Menu_Data", "data\\m_Data.dat", Databases::Access::ReadOnly);
    const auto countUnits = [] {
        Query q("Menu_Data", {"select count(*) as n from TB_cUnit"});
        return q.open() ? q.value("n").toInt() : -1;
    };
    // This thread opens a connection and ends without releaseThread, leaving it behind.
    std::unique_ptr<QThread> leaver(QThread::create(countUnits));
    leaver->start();
    ASSERT_TRUE(leaver->wait(10000));
    // Deleting the thread object frees its address, so later thread objects may be placed at the
    // same address.
    leaver.reset();
    // Twenty later threads make reuse of that address likely; each must still count the three
    // units through a connection of its own.
    for (int i = 0; i < 20; ++i) {
        int count = -1;
        std::unique_ptr<QThread> later(QThread::create([&] {
            count = countUnits();
            Databases::instance().releaseThread();
        }));
        later->start();
        ASSERT_TRUE(later->wait(10000));
        EXPECT_EQ(count, 3) << "thread " << i;
    }
    EXPECT_TRUE(dialogs.messageTexts().isEmpty())
        << dialogs.messageTexts().join(" | ").toStdString();
}

TEST_F(DatabasesTest, RebindingClosesTheOpenDatabase) {
    makeCatalogue("Data/a.dat", Schema::Kind::WordBook);
    makeCatalogue("Data/b.dat", Schema::Kind::WordBook);
    auto& registry = Databases::instance();
    registry.bind("Word_Data", "Data\\a.dat", Databases::Access::ReadOnly);
    // The first handle is kept so its state can be read after the alias moves to b.dat.
    QSqlDatabase first = registry.database("Word_Data");
    ASSERT_TRUE(first.isOpen());
    EXPECT_TRUE(first.databaseName().contains("a.dat"));
    registry.bind("Word_Data", "Data\\b.dat", Databases::Access::ReadOnly);
    EXPECT_FALSE(first.isOpen()) << "the connection to the old file stays open";
    EXPECT_TRUE(registry.database("Word_Data").databaseName().contains("b.dat"));
}

}  // namespace
