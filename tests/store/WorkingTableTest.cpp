/*
 * Tests WorkingTable, the named working table that drills move through record by record, together
 * with the translation of its table scripts, saving it to and restoring it from another database,
 * and the notifications a WorkingTableModel hears. The fixture creates WordTemp from the words
 * script, appends five rows (uno to cinco) with text, two blob fields and GD_Flag "0", and moves
 * to the first one, so every test starts at record 1 of 5. Tests that save or restore must bind
 * "UnFinishedDB" before they call saveTo or restoreFrom, because both take the connection by name.
 * TearDown resets Databases, so no binding carries over from one test to the next.
 */
#include "store/Databases.h"
#include "store/TableScript.h"
#include "store/WorkingTable.h"
#include "store/WorkingTableModel.h"
#include "store/WorkingTableScripts.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QSqlQuery>

namespace {

// The words script, used by SetUp and by the tests that create WordTemp again or check a restored
// copy against it.
const QStringList kWordTempScript = WorkingTableScripts::words();

class WorkingTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // ASSERT in SetUp stops the test here, so no later step runs against a table that was
        // never made.
        ASSERT_TRUE(table.create(kWordTempScript));
        for (const char* word : {"uno", "dos", "tres", "cuatro", "cinco"}) {
            // Sound_Vq ends in an explicit zero byte ("es-uno" is 6 bytes, 7 with it), so the
            // later checks show that blobs keep a trailing NUL through moves and saved copies.
            ASSERT_TRUE(table.append({{"DanCi", word},
                                      {"CiYi", QString("义") + word},
                                      {"Sound_Vq", QByteArray("es-") + word + '\0'},
                                      {"Sound_Chi", QByteArray("zh-") + word},
                                      {"GD_Flag", "0"}}));
        }
        // Appending leaves the cursor on the last row; moving back to record 1 gives every test
        // the same starting point.
        table.first();
    }
    void TearDown() override { Databases::instance().reset(); }

    // Saves the table as a drill does and restores it into a fresh one.
    void roundTrip(WorkingTable& restored) {
        // The save database is bound only here, just before saveTo, since nothing in SetUp binds
        // it.
        Databases::instance().bind("UnFinishedDB", "data\\TempDB.dat", Databases::Access::Create,
                                   false);
        ASSERT_TRUE(table.saveTo("UnFinishedDB", "UnFinishedWord1"));
        ASSERT_TRUE(restored.restoreFrom("UnFinishedDB", "UnFinishedWord1"));
    }

    QStringList words() const {
        QStringList out;
        // Record numbers are 1-based, so r runs from 1 through recordCount inclusive.
        for (int r = 1; r <= table.recordCount(); ++r) out << table.valueAt(r, "DanCi").toString();
        return out;
    }

    // Members are built in declaration order, so the folder and scripted dialogs exist before
    // table is constructed and are destroyed after it.
    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    WorkingTable table{"WordTemp"};
};

TEST(TableScript, MapsTypesAndToleratesMissingTable) {
    // The lines join into statements at each ';': the drop, the create spread over six lines, and
    // the select give three. AUTOINC maps to an autoincrement integer key, WideString, STRING and
    // CHAR map to TEXT, BLOB stays, and the drop gains IF EXISTS so a missing table is no error.
    const QStringList sql = translateTableScript(
        {"Drop table T;", "Create table T(", " ID AUTOINC,", " A WideString(20),", " B STRING(10),",
         " C CHAR(1), D BLOB", " );", "select * from T;"});
    ASSERT_EQ(sql.size(), 3);
    EXPECT_EQ(sql[0], "DROP TABLE IF EXISTS T");
    EXPECT_EQ(sql[1].simplified(),
              "Create table T( ID INTEGER PRIMARY KEY AUTOINCREMENT, A TEXT, B TEXT, C TEXT, D "
              "BLOB )");
}

// Every frame's working table is made by its script with the fields the frames read.
TEST_F(WorkingTableTest, ScriptsCreateEachFramesTable) {
    // Field names in table order, joined by single spaces, as t.fields() gives them.
    const QString word = "ID DanCi YinBiao CiXing CiYi Sound_Vq Sound_Chi Lesson Unit Book GD_Flag";
    const struct {
        const char* table;
        QStringList script;
        QString fields;
    } cases[] = {
        {"WordTemp", WorkingTableScripts::words(), word},
        {"WordMiniTemp", WorkingTableScripts::words("WordMiniTemp"), word},
        {"SoundTemp", WorkingTableScripts::words("SoundTemp"), word},
        {"WordTemp", WorkingTableScripts::reviewWords(), word},
        {"TextTemp", WorkingTableScripts::sentences(),
         "ID JuZi JuYi Sound_Vq Sound_Chi Lesson SoundCode"},
        {"WordTextTemp", WorkingTableScripts::wordsOrSentences(true),
         "ID DanCi YinBiao CiXing CiYi Sound_Vq Sound_Chi Lesson SoundCode"},
        {"WordTextTemp", WorkingTableScripts::wordsOrSentences(false),
         "ID JuZi JuYi Sound_Vq Sound_Chi Lesson SoundCode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script.join(' ').toStdString());
        // A fresh WorkingTable for each case, named by the case, so each script is checked on its
        // own table.
        WorkingTable t{QLatin1String(c.table)};
        ASSERT_TRUE(t.create(c.script));
        EXPECT_EQ(t.fields().join(' '), c.fields);
        // Text fields keep leading zeros, the review table's single-byte ones too.
        if (t.fields().contains("CiYi")) {
            // "007" would become 7 if the column stored it as a number; reading it back as "007"
            // shows the column keeps text.
            ASSERT_TRUE(t.append({{"CiYi", "007"}, {"DanCi", "cero"}}));
            EXPECT_EQ(t.value("CiYi").toString(), "007");
        }
    }
}

TEST_F(WorkingTableTest, StringsStayTextEvenWhenTheyLookNumeric) {
    // setValue writes to the current record, so the cursor is moved to row 2 first.
    table.moveTo(2);
    ASSERT_TRUE(table.setValue("CiXing", "00123"));
    EXPECT_EQ(table.valueAt(2, "CiXing").toString(), "00123");
    WorkingTable restored("WordTemp");
    roundTrip(restored);
    EXPECT_EQ(restored.valueAt(2, "CiXing").toString(), "00123");
}

TEST_F(WorkingTableTest, CursorMovesAndRecordNumbers) {
    EXPECT_EQ(table.recordCount(), 5);
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_FALSE(table.prior());
    EXPECT_TRUE(table.next());
    EXPECT_EQ(table.text("DanCi"), "dos");
    table.last();
    EXPECT_FALSE(table.next());
    EXPECT_EQ(table.recNo(), 5);
    table.moveTo(3);
    EXPECT_EQ(table.text("danci"), "tres");
    EXPECT_EQ(table.valueAt(4, "CiYi").toString(), "义cuatro");
}

TEST_F(WorkingTableTest, RemoveMakesTheFollowingOrPrecedingRecordCurrent) {
    struct Step {
        int at;               // record to remove
        const char* current;  // word current afterwards
        int recNo;
    };
    // Traced from uno dos tres cuatro cinco: removing 2 (dos) makes tres current at 2; removing 4
    // (cinco, the last) falls back to cuatro at 3; removing 1 twice leaves tres and then cuatro at
    // 1; removing the last row leaves no record, empty text and recNo 0.
    const Step steps[] = {
        {2, "tres", 2}, {4, "cuatro", 3}, {1, "tres", 1}, {1, "cuatro", 1}, {1, "", 0}};
    for (const Step& s : steps) {
        table.moveTo(s.at);
        ASSERT_TRUE(table.removeCurrent());
        EXPECT_EQ(table.text("DanCi"), s.current) << "after removing " << s.at;
        EXPECT_EQ(table.recNo(), s.recNo);
    }
    EXPECT_TRUE(table.isEmpty());
    EXPECT_FALSE(table.removeCurrent());
}

TEST_F(WorkingTableTest, MoveToBackKeepsEveryFieldAndGoesToFirst) {
    table.moveTo(1);
    ASSERT_TRUE(table.setValue("GD_Flag", "1"));
    // The spy starts after setValue, so it counts only what moveCurrentToBack emits.
    QSignalSpy scrolls(&table, &WorkingTable::afterScroll);
    ASSERT_TRUE(table.moveCurrentToBack());
    EXPECT_EQ(scrolls.count(), 1) << "one notification, on the new first word";
    EXPECT_EQ(words(), (QStringList{"dos", "tres", "cuatro", "cinco", "uno"}));
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(table.text("DanCi"), "dos");
    // The length 7 keeps the zero byte in the expected value, which a plain C-string literal would
    // cut off.
    EXPECT_EQ(table.valueAt(5, "Sound_Vq").toByteArray(), QByteArray("es-uno\0", 7));
    EXPECT_EQ(table.valueAt(5, "Sound_Chi").toByteArray(), "zh-uno");
    EXPECT_EQ(table.valueAt(5, "GD_Flag").toString(), "1");
    EXPECT_EQ(table.valueAt(5, "CiYi").toString(), "义uno");
    // A saved copy holds the same order, and a row added afterwards gets a new ID.
    WorkingTable restored("WordTemp");
    roundTrip(restored);
    QStringList order;
    for (int r = 1; r <= restored.recordCount(); ++r)
        order << restored.valueAt(r, "DanCi").toString();
    EXPECT_EQ(order, (QStringList{"dos", "tres", "cuatro", "cinco", "uno"}));
    ASSERT_TRUE(restored.append({{"DanCi", "seis"}}));
    // The rows held IDs 1 to 5 and the requeued uno was added again as 6; the next append getting
    // 7 shows the autoincrement counter survives the saved copy too.
    EXPECT_EQ(restored.value("ID").toLongLong(), 7) << "five rows, the requeued one got 6";
}

TEST_F(WorkingTableTest, HeldNotificationsArriveOnceOnRelease) {
    // The model shows DanCi and CiYi as columns 0 and 1, with the given headings.
    WorkingTableModel model(&table, {{"DanCi", "单词"}, {"CiYi", "词意"}});
    QSignalSpy scrolls(&table, &WorkingTable::afterScroll);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // While held, the three appends and the move to first emit nothing; the release sends one
    // afterScroll and one model reset. 5 + 3 gives 8 rows, and row index 7 is the last one
    // appended, extra2.
    table.holdNotifications();
    for (int i = 0; i < 3; ++i) table.append({{"DanCi", QString("extra%1").arg(i)}});
    table.first();
    EXPECT_EQ(scrolls.count(), 0);
    EXPECT_EQ(resets.count(), 0);
    table.releaseNotifications();
    EXPECT_EQ(scrolls.count(), 1);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 8);
    EXPECT_EQ(model.data(model.index(7, 0)).toString(), "extra2");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "词意");
}

TEST_F(WorkingTableTest, SavedCopyComesBackWithAllFieldsAndBlobs) {
    // Flagging tres at row 3 and then removing dos at row 2 moves tres to row 2, which the check
    // on GD_Flag at row 2 relies on.
    table.moveTo(3);
    table.setValue("GD_Flag", "1");
    table.moveTo(2);
    table.removeCurrent();
    Databases::instance().bind("UnFinishedDB", "data\\TempDB.dat", Databases::Access::Create,
                               false);
    ASSERT_TRUE(table.saveTo("UnFinishedDB", "UnFinishedWord1"));
    // Saving again replaces the earlier copy.
    ASSERT_TRUE(table.saveTo("UnFinishedDB", "UnFinishedWord1"));

    WorkingTable restored("WordTemp");
    // The restore target already holds a row, so a count of 4 after restoring shows it was
    // replaced, not added to.
    ASSERT_TRUE(restored.create(kWordTempScript));  // the restore replaces whatever is there
    restored.append({{"DanCi", "stale"}});
    ASSERT_TRUE(restored.restoreFrom("UnFinishedDB", "UnFinishedWord1"));
    EXPECT_EQ(restored.recordCount(), 4);
    EXPECT_EQ(restored.recNo(), 1);
    for (int r = 1; r <= 4; ++r) {
        for (const QString& field : table.fields()) {
            const QVariant want = table.valueAt(r, field), got = restored.valueAt(r, field);
            EXPECT_EQ(got.isNull(), want.isNull()) << r << " " << field.toStdString();
            // Comparing through toByteArray covers the text fields and the blobs alike, zero bytes
            // included.
            EXPECT_EQ(got.toByteArray(), want.toByteArray()) << r << " " << field.toStdString();
        }
    }
    EXPECT_EQ(restored.valueAt(2, "GD_Flag").toString(), "1");
    // ScriptedDialogs records every question put to the user; an empty list means saving and
    // restoring raised none.
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(WorkingTableTest, RestoringAMissingSavedTableFails) {
    Databases::instance().bind("UnFinishedDB", "data\\TempDB.dat", Databases::Access::Create,
                               false);
    // UnFinishedWord2 was never saved, so the restore fails and leaves the table closed and empty.
    EXPECT_FALSE(table.restoreFrom("UnFinishedDB", "UnFinishedWord2"));
    EXPECT_FALSE(table.isOpen());
    EXPECT_EQ(table.recordCount(), 0);
}

// A lesson opened again starts from an empty table with IDs from 1, and a table of the same name
// made meanwhile with other columns (another frame's script) is made again with the frame's own.
TEST_F(WorkingTableTest, CreatingAgainEmptiesTheTableAndTakesBackItsOwnColumns) {
    // The fixture's five rows are gone after the second create, and the next append gets ID 1
    // again.
    ASSERT_TRUE(table.create(kWordTempScript));
    EXPECT_EQ(table.recordCount(), 0);
    ASSERT_TRUE(table.append({{"DanCi", "seis"}}));
    EXPECT_EQ(table.value("ID").toLongLong(), 1);

    WorkingTable other("WordTemp");
    // Another WorkingTable of the same name with its own script replaces WordTemp with other
    // columns.
    ASSERT_TRUE(other.create({"Drop table WordTemp;", "Create table WordTemp(", " ID AUTOINC,",
                              " Otro WideString(20)", " );"}));
    EXPECT_EQ(other.fields().join(' '), "ID Otro");

    // The words script drops that table and builds WordTemp again with its own columns.
    ASSERT_TRUE(table.create(kWordTempScript));
    EXPECT_TRUE(table.fields().contains("DanCi"));
    ASSERT_TRUE(table.append({{"DanCi", "siete"}, {"Sound_Vq", QByteArray("es-siete")}}));
    WorkingTable restored("WordTemp");
    roundTrip(restored);
    ASSERT_EQ(restored.recordCount(), 1);
    EXPECT_EQ(restored.text("DanCi"), "siete");
    EXPECT_EQ(restored.blob("Sound_Vq"), QByteArray("es-siete"));
    EXPECT_TRUE(dialogs.asked().empty());
}

}  // namespace
