/*
 * Tests LibraryImport::run against a fresh user database in a temporary program folder, checking
 * the outcome through UserLibrary and direct row counts. SetUp builds the schema through a
 * separate "Build" binding, releases it, and then binds "User_Data" for the tests; TearDown resets
 * all bindings. The cases cover splitting rows into numbered groups, trimming and skipping rows,
 * sentence imports, cancellation, a failure part-way leaving no rows, detection of characters
 * outside the code pages, and a child process killed half-way.
 */
#include "store/Databases.h"
#include "store/LibraryImport.h"
#include "store/Schema.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>

namespace {

class LibraryImportTest : public ::testing::Test {
  protected:
    // The inner scope ends the QSqlDatabase handle before release, so no live handle still refers
    // to the Build connection when it is removed.
    void SetUp() override {
        Databases::instance().bind("Build", "Data/u_Data.dat", Databases::Access::Create);
        {
            QSqlDatabase db = Databases::instance().database("Build");
            ASSERT_TRUE(Schema::create(db, Schema::Kind::User));
        }
        Databases::instance().release("Build");
        Databases::instance().bind("User_Data", "data\\u_Data.dat", Databases::Access::ReadWrite);
    }
    void TearDown() override { Databases::instance().reset(); }

    // The rows are numbered from 1, so palabraN is the Nth row, with a fixed part of speech and
    // meaning.
    static QVector<QStringList> numbered(int count) {
        QVector<QStringList> rows;
        for (int i = 1; i <= count; ++i)
            rows << QStringList{QString("palabra%1").arg(i), "n.", QString("词%1").arg(i)};
        return rows;
    }
    // Columns 0, 1 and 2 map to text, part of speech and meaning. With an empty group, run creates
    // numbered groups itself, as the first test shows.
    static ImportPlan plan(const QString& unit, const QString& group = {}) {
        ImportPlan p;
        p.unit = unit;
        p.group = group;
        p.textColumn = 0;
        p.partOfSpeechColumn = 1;
        p.meaningColumn = 2;
        return p;
    }
    ImportResult import(const ImportPlan& p, const QVector<QStringList>& rows,
                        const LibraryKind& kind = LibraryKind::words()) {
        return LibraryImport::run("User_Data", kind, StoreKeys::FieldKeys::builtIn(), p, rows);
    }
    // Returns the first column of the first result row, or -1 when the query fails or returns no
    // row.
    int count(const QString& sql) {
        QSqlQuery q(Databases::instance().database("User_Data"));
        q.exec(sql);
        return q.next() ? q.value(0).toInt() : -1;
    }

    // Members are constructed before SetUp runs, so the temporary folder and the scripted dialogs
    // already exist when SetUp binds the databases.
    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    UserLibrary words{LibraryKind::words(), StoreKeys::FieldKeys::builtIn()};
};

// 35 rows at 15 a group: groups 1 and 2 hold 15, group 3 holds 5; a group of that name that
// exists already is filled further.
TEST_F(LibraryImportTest, UnitImportSplitsIntoNumberedGroups) {
    ASSERT_TRUE(words.addUnit("Lección").ok());
    ASSERT_GT(words.addEntry("Lección", "Lección第1组", {0, "hola", "", "你好"}), 0);
    const ImportResult result = import(plan("Lección"), numbered(35));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.imported, 35);
    // newGroups lists only the groups this import created, not the first group that already
    // existed.
    EXPECT_EQ(result.newGroups, (QStringList{"Lección第2组", "Lección第3组"}));
    EXPECT_EQ(words.groups("Lección"),
              (QStringList{"Lección第1组", "Lección第2组", "Lección第3组"}));
    const QList<LibraryEntry> first = words.entries("Lección第1组");
    // hola plus palabra1 to palabra15: the existing entry does not count against the 15. So
    // palabra16–30 fill group 2 and palabra31–35 fill group 3.
    ASSERT_EQ(first.size(), 16);
    EXPECT_EQ(first[0].text, "hola");
    EXPECT_EQ(first[1].text, "palabra1");
    EXPECT_EQ(first[1].partOfSpeech, "n.");
    EXPECT_EQ(first[1].meaning, "词1");
    EXPECT_EQ(words.entries("Lección第2组").size(), 15);
    const QList<LibraryEntry> third = words.entries("Lección第3组");
    ASSERT_EQ(third.size(), 5);
    EXPECT_EQ(third.back().text, "palabra35");
}

// Cells are trimmed, rows with no text at all are skipped (and not counted for grouping), rows
// without a word are skipped and counted, long cells are kept whole, and the header row goes
// only when asked.
TEST_F(LibraryImportTest, RowsAreTrimmedEmptyOnesSkippedLongOnesKeptWhole) {
    ASSERT_TRUE(words.addUnit("U").ok());
    const QString longMeaning = QString("很长的意思").repeated(100);  // 500 characters
    const QVector<QStringList> rows = {
        {"单词", "词性", "词意"}, {"  uno ", " num. ", "\t一 "}, {"", " ", ""}, {},
        {"dos", "", longMeaning}, {"", "", "只有意思"},
    };
    ImportPlan p = plan("U", "U第1组");
    p.skipFirst = true;
    const ImportResult result = import(p, rows);
    ASSERT_TRUE(result.ok);
    // skipFirst drops the header. The all-blank row and the empty row are dropped without being
    // counted, the meaning-only row is counted as skipped, and uno and dos are imported.
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(result.skipped, 1);  // "只有意思" has no word
    // The group is given explicitly, so no group is created.
    EXPECT_TRUE(result.newGroups.isEmpty());
    const QList<LibraryEntry> entries = words.entries("U第1组");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].text, "uno");
    EXPECT_EQ(entries[0].partOfSpeech, "num.");
    EXPECT_EQ(entries[0].meaning, "一");
    // The 500-character meaning is stored whole.
    EXPECT_EQ(entries[1].meaning, longMeaning);

    // A single header row with "去掉首行" imports nothing.
    const ImportResult none = import(p, {{"单词", "词性", "词意"}});
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.imported, 0);
    // The count is still 2, so the header-only import added no entry.
    EXPECT_EQ(words.entries("U第1组").size(), 2);
}

// The group dialogs put every row into the target group and create no group record; sentences
// go to their own tables with their own key.
TEST_F(LibraryImportTest, SentencesIntoOneGroup) {
    UserLibrary sentences(LibraryKind::sentences(), StoreKeys::FieldKeys::builtIn());
    ASSERT_TRUE(sentences.addUnit("l'Unité").ok());
    ImportPlan p;
    p.unit = "l'Unité";
    p.group = "l'Unité第1组";
    // The columns are swapped: column 1 is the text and column 0 the meaning, as the first entry
    // shows.
    p.textColumn = 1;
    p.meaningColumn = 0;
    const ImportResult result =
        import(p, {{"你好吗？", "¿Qué tal?"}, {"谢谢", "Gracias."}}, LibraryKind::sentences());
    ASSERT_TRUE(result.ok);
    const QList<LibraryEntry> entries = sentences.entries("l'Unité第1组");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].text, "¿Qué tal?");
    EXPECT_EQ(entries[0].meaning, "你好吗？");
    // One row in TB_jLesson and none in TB_Word show that the sentences went to their own tables.
    EXPECT_EQ(count("select count(*) from TB_jLesson"), 1);
    EXPECT_EQ(count("select count(*) from TB_Word"), 0);
}

TEST_F(LibraryImportTest, CancelledOrFailedImportLeavesNothing) {
    ASSERT_TRUE(words.addUnit("U").ok());
    int calls = 0;
    const ImportResult cancelled =
        LibraryImport::run("User_Data", LibraryKind::words(), StoreKeys::FieldKeys::builtIn(),
                           plan("U"), numbered(1000), [&calls](int, int) { return ++calls < 2; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cancelled.ok);
    // A failure part-way (the entry table refuses row 600) undoes the rows and groups before it.
    QSqlQuery q(Databases::instance().database("User_Data"));
    // The WHEN clause counts rows before each insert, so 600 rows go in and the next insert raises
    // the abort with this message.
    ASSERT_TRUE(
        q.exec("CREATE TRIGGER refuse BEFORE INSERT ON TB_Word WHEN "
               "(select count(*) from TB_Word) >= 600 BEGIN "
               "SELECT RAISE(ABORT, 'disk full'); END"));
    const ImportResult failed = import(plan("U"), numbered(1000));
    EXPECT_FALSE(failed.ok);
    // The trigger's message reaches the result's error text.
    EXPECT_TRUE(failed.error.contains("disk full")) << failed.error.toStdString();
    // No imported row remains, and the unit is left with its single first group.
    EXPECT_EQ(count("select count(*) from TB_Word"), 0);
    EXPECT_EQ(words.groups("U"), QStringList{"U第1组"});
}

TEST_F(LibraryImportTest, RowsWithCharactersTheCodePagesCannotHoldAreNamed) {
    const QVector<QStringList> rows = {
        {"单词", "", "词意"}, {"año", "", "年"}, {"Ŭ", "", "ok"}, {"fine", "", "😀 fine"}};
    ImportPlan p = plan("U");
    p.skipFirst = true;
    const QList<LibraryImport::Unstorable> found = LibraryImport::unstorable(rows, p, 10);
    ASSERT_EQ(found.size(), 1);  // GB18030 holds the emoji of the meaning
    // row counts the given rows from 1 including the header: Ŭ sits at index 2 and is reported as
    // 3, while año and the emoji pass.
    EXPECT_EQ(found[0].row, 3);
    EXPECT_EQ(found[0].characters, "Ŭ");
}

// A process killed in the middle of an import leaves the database whole and as before; one that
// finishes leaves it as after.
TEST_F(LibraryImportTest, KilledImportLeavesTheDatabaseAsBefore) {
    ASSERT_TRUE(words.addUnit("Antes").ok());
    ASSERT_GT(words.addEntry("Antes", "Antes第1组", {0, "uno", "", "一"}), 0);
    // Both children run with plan.perGroup set to 50, so 40000 rows make 800 groups.
    Databases::instance().release("User_Data");  // the child writes alone
    const QString child = QCoreApplication::applicationDirPath() + "/import_child";
    const int rows = 40000;

    QProcess killed;
    killed.start(child, {folder.root(), QString::number(rows), "stop"});
    ASSERT_TRUE(killed.waitForStarted());
    QByteArray said;
    while (!said.contains("halfway") && killed.waitForReadyRead(120000)) said += killed.readAll();
    ASSERT_TRUE(said.contains("halfway")) << said.toStdString();
    // The child is blocked on stdin right after printing, so it dies with half the rows written
    // and the import unfinished.
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished());

    QSqlQuery check(Databases::instance().database("User_Data"));
    // integrity_check returns the single row "ok" for an undamaged database.
    ASSERT_TRUE(check.exec("PRAGMA integrity_check") && check.next());
    EXPECT_EQ(check.value(0).toString(), "ok");
    // Each table still holds only its one row from before the child ran.
    EXPECT_EQ(count("select count(*) from TB_Word"), 1);
    EXPECT_EQ(count("select count(*) from TB_cLesson"), 1);
    // Released again so the second child also writes alone.
    Databases::instance().release("User_Data");

    QProcess finished;
    finished.start(child, {folder.root(), QString::number(rows)});
    ASSERT_TRUE(finished.waitForFinished(300000));
    EXPECT_EQ(finished.exitCode(), 0) << finished.readAll().toStdString();
    EXPECT_EQ(count("select count(*) from TB_Word"), rows + 1);
    // 40000 new rows on top of the one entry, and 40000 / 50 = 800 new groups on top of the one
    // group, giving 801.
    EXPECT_EQ(count("select count(*) from TB_cLesson"), 1 + rows / 50);
}

}  // namespace
