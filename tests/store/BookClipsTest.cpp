#include "store/ClipSource.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/SealedTexts.h"
#include "store/StoreKeys.h"
#include "store/WorkingTable.h"
#include "store/WorkingTableScripts.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSqlQuery>
#include <cstdio>

namespace {

// A working table whose five words keep their clips in a word book: each word's clips name it,
// so a clip read for the wrong row shows.
class BookClipsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        makeBook("Data\\a.dat", "a");
        makeBook("Data\\b.dat", "b");
        Databases::instance().bind("Word_Data", "Data\\a.dat", Databases::Access::ReadOnly);
        Databases::instance().bind("UnFinishedDB", "data\\TempDB.dat", Databases::Access::Create,
                                   false);
        ASSERT_TRUE(table.create(WorkingTableScripts::words()));
        // Loaded in the order 3 1 5 2 4 of the book's rows.
        std::vector<WorkingTable::SourceRow> rows;
        for (qint64 key : {3, 1, 5, 2, 4}) {
            QVector<QVariant> values(table.fields().size());
            values[table.fields().indexOf("DanCi")] = words[key - 1];
            values[table.fields().indexOf("GD_Flag")] = "0";
            rows.push_back({values, key});
        }
        ASSERT_TRUE(table.appendRows(
            std::move(rows), std::make_shared<const ClipSource>(
                                 "Word_Data", "TB_Word", QStringList{"Sound_Vq", "Sound_Chi"})));
    }
    void TearDown() override {
        table.close();
        Databases::instance().reset();
    }

    // A word book whose row n holds words[n-1] with the clips "<tag>-es-<word>", "<tag>-zh-…".
    void makeBook(const QString& file, const QString& tag) {
        Databases::instance().bind("Build", file, Databases::Access::Create);
        {
            QSqlDatabase db = Databases::instance().database("Build");
            Schema::create(db, Schema::Kind::WordBook);
            QSqlQuery q(db);
            q.prepare(
                "insert into TB_Word (DanCi, Sound_Vq, Sound_Chi, Lesson) values (?,?,?,'L')");
            for (const QString& w : words) {
                q.addBindValue(w);
                q.addBindValue(clip(tag, "es", w));
                q.addBindValue(clip(tag, "zh", w));
                q.exec();
            }
        }
        Databases::instance().release("Build");
    }
    static QByteArray clip(const QString& tag, const char* voice, const QString& word) {
        return (tag + '-' + voice + '-' + word).toUtf8();
    }
    // The word on record r and the clips it plays.
    void expectClips(int r, const QString& tag) {
        const QString word = table.valueAt(r, "DanCi").toString();
        SCOPED_TRACE(word.toStdString());
        EXPECT_EQ(table.valueAt(r, "Sound_Vq").toByteArray(), clip(tag, "es", word));
        EXPECT_EQ(table.valueAt(r, "Sound_Chi").toByteArray(), clip(tag, "zh", word));
    }

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    const QStringList words{"uno", "dos", "tres", "cuatro", "cinco"};
    WorkingTable table{"WordTemp"};
};

// The clips stay in the book: the table itself holds none of them.
TEST_F(BookClipsTest, ClipsAreReadFromTheBookByKeyInAnyOrder) {
    QSqlQuery stored(Databases::instance().database(Databases::kMemory));
    ASSERT_TRUE(
        stored.exec("select count(*) from WordTemp where Sound_Vq is not null or "
                    "Sound_Chi is not null"));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toInt(), 0);

    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(table.blob("Sound_Vq"), clip("a", "es", "tres"));
    for (int r = 1; r <= 5; ++r) expectClips(r, "a");
}

// Requeued, removed, re-read or given another field value, each word still plays its own clips.
TEST_F(BookClipsTest, RowsKeepTheirClipsThroughQueueOperations) {
    table.moveTo(1);
    ASSERT_TRUE(table.moveCurrentToBack());  // tres to the back
    table.moveTo(2);
    ASSERT_TRUE(table.removeCurrent());  // 5 gone
    table.moveTo(1);
    ASSERT_TRUE(table.setValue("GD_Flag", "1"));
    ASSERT_TRUE(table.moveCurrentToBack());  // uno to the back
    ASSERT_TRUE(table.append({{"DanCi", "seis"}, {"Sound_Vq", QByteArray("own-es")}}));

    QStringList order;
    for (int r = 1; r <= table.recordCount(); ++r) order << table.valueAt(r, "DanCi").toString();
    EXPECT_EQ(order, (QStringList{"dos", "cuatro", "tres", "uno", "seis"}));
    for (int r = 1; r <= 4; ++r) expectClips(r, "a");
    EXPECT_EQ(table.valueAt(4, "GD_Flag").toString(), "1");
    // A row appended with its own clip keeps it, and has no other.
    EXPECT_EQ(table.valueAt(5, "Sound_Vq").toByteArray(), "own-es");
    EXPECT_TRUE(table.valueAt(5, "Sound_Chi").isNull());
    // A clip written into the row replaces the book's.
    table.moveTo(1);
    ASSERT_TRUE(table.setValue("Sound_Vq", QByteArray("new")));
    EXPECT_EQ(table.blob("Sound_Vq"), "new");
    EXPECT_EQ(table.blob("Sound_Chi"), clip("a", "zh", "dos"));
}

// The alias names another book after a book is chosen: loaded rows keep reading their own.
TEST_F(BookClipsTest, RowsReadTheBookTheyCameFromAfterTheAliasMoves) {
    Databases::instance().bind("Word_Data", "Data\\b.dat", Databases::Access::ReadOnly);
    for (int r = 1; r <= 5; ++r) expectClips(r, "a");
    Databases::instance().bind("Word_Data", "Data\\a.dat", Databases::Access::ReadOnly);
    expectClips(3, "a");
}

// A row gone from the book, or a book file gone, gives empty clips and no message.
TEST_F(BookClipsTest, MissingRowOrFileGivesAnEmptyClip) {
    Databases::instance().bind("Build", "Data\\a.dat", Databases::Access::ReadWrite);
    {
        QSqlQuery q(Databases::instance().database("Build"));
        ASSERT_TRUE(q.exec("delete from TB_Word where DanCi='tres'"));
    }
    Databases::instance().release("Build");
    table.moveTo(1);
    EXPECT_TRUE(table.blob("Sound_Vq").isEmpty());
    expectClips(2, "a");

    // Chosen another book, then the first file removed: nothing left to read.
    Databases::instance().bind("Word_Data", "Data\\b.dat", Databases::Access::ReadOnly);
    ASSERT_TRUE(QFile::remove(folder.root() + "Data/a.dat"));
    EXPECT_TRUE(table.valueAt(2, "Sound_Vq").isNull());
    EXPECT_TRUE(dialogs.asked().empty());
}

// The course rebuilt under an open lesson: the new file is renamed over the old one, its rows
// written in another order and vacuumed. Each loaded row plays its own word from the new file.
TEST_F(BookClipsTest, RebuiltBookKeepsEveryRowOnItsOwnClip) {
    expectClips(2, "a");  // the connection is open on the old file
    Databases::instance().bind("Build", "Data\\new.dat", Databases::Access::Create);
    {
        QSqlDatabase db = Databases::instance().database("Build");
        Schema::create(db, Schema::Kind::WordBook);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("insert into TB_Word (rowid, DanCi, Lesson) values (900, 'otra', 'M')"));
        q.prepare(
            "insert into TB_Word (rowid, DanCi, Sound_Vq, Sound_Chi, Lesson) values (?,?,?,?,'L')");
        for (qsizetype i = words.size() - 1; i >= 0; --i) {
            q.addBindValue(i + 1);
            q.addBindValue(words[i]);
            q.addBindValue(clip("r", "es", words[i]));
            q.addBindValue(clip("r", "zh", words[i]));
            ASSERT_TRUE(q.exec());
        }
        ASSERT_TRUE(q.exec("delete from TB_Word where rowid=900"));
        ASSERT_TRUE(q.exec("vacuum"));
    }
    Databases::instance().release("Build");
    ASSERT_TRUE(std::rename(QFile::encodeName(folder.root() + "Data/new.dat").constData(),
                            QFile::encodeName(folder.root() + "Data/a.dat").constData()) == 0);

    for (int r = 1; r <= 5; ++r) expectClips(r, "r");
    EXPECT_TRUE(dialogs.asked().empty());
}

// A saved drill holds its clips: restored after the book changed, it plays what was saved.
TEST_F(BookClipsTest, SavedTableCarriesTheClipsPastABookChange) {
    table.moveTo(2);
    ASSERT_TRUE(table.removeCurrent());  // uno
    ASSERT_TRUE(table.saveTo("UnFinishedDB", "UnFinishedWord1"));
    Databases::instance().release("Word_Data");
    ASSERT_TRUE(QFile::remove(folder.root() + "Data/a.dat"));
    ASSERT_TRUE(QFile::copy(folder.root() + "Data/b.dat", folder.root() + "Data/a.dat"));

    WorkingTable restored("WordTemp");
    ASSERT_TRUE(restored.restoreFrom("UnFinishedDB", "UnFinishedWord1"));
    ASSERT_EQ(restored.recordCount(), 4);
    for (int r = 1; r <= 4; ++r) {
        const QString word = restored.valueAt(r, "DanCi").toString();
        EXPECT_EQ(word, table.valueAt(r, "DanCi").toString());
        EXPECT_EQ(restored.valueAt(r, "Sound_Vq").toByteArray(), clip("a", "es", word));
        EXPECT_EQ(restored.valueAt(r, "Sound_Chi").toByteArray(), clip("a", "zh", word));
    }
    // The loaded table itself now reads the replaced file.
    expectClips(1, "b");
}

// Texts loaded as stored are deciphered when read: the same text as deciphering at load, a
// missing text stays null, a written value replaces the stored one, and a saved copy holds the
// plain texts.
TEST_F(BookClipsTest, StoredTextsReadDecipheredWhereverTheyGo) {
    const auto keys = StoreKeys::FieldKeys::builtIn();
    const QStringList meanings{"一", "二", "三，señor €", ""};
    WorkingTable sealed("WordMiniTemp");
    ASSERT_TRUE(sealed.create(WorkingTableScripts::words("WordMiniTemp")));
    const QStringList fields = sealed.fields();
    std::vector<WorkingTable::SourceRow> rows;
    for (int i = 0; i < meanings.size(); ++i) {
        QVector<QVariant> values(fields.size());
        values[fields.indexOf("DanCi")] =
            StoreKeys::encipher(StoreKeys::Field::DanCi, words[i], keys);
        if (!meanings[i].isEmpty())
            values[fields.indexOf("CiYi")] =
                StoreKeys::encipher(StoreKeys::Field::CiYi, meanings[i], keys);
        values[fields.indexOf("GD_Flag")] = "0";
        rows.push_back({values, i + 1});
    }
    ASSERT_TRUE(sealed.appendRows(
        std::move(rows), nullptr,
        std::make_shared<const SealedTexts>(
            std::vector<std::pair<QString, StoreKeys::Field>>{{"DanCi", StoreKeys::Field::DanCi},
                                                              {"CiYi", StoreKeys::Field::CiYi}},
            keys)));

    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(sealed.valueAt(r, "DanCi").toString(), words[r - 1]);
        EXPECT_EQ(sealed.valueAt(r, "CiYi").toString(), meanings[r - 1]);
        EXPECT_EQ(sealed.valueAt(r, "CiYi").toString(), meanings[r - 1]);  // read twice
    }
    EXPECT_TRUE(sealed.valueAt(4, "CiYi").isNull());
    sealed.moveTo(2);
    ASSERT_TRUE(sealed.setValue("DanCi", "otro"));
    ASSERT_TRUE(sealed.moveCurrentToBack());
    EXPECT_EQ(sealed.valueAt(4, "DanCi").toString(), "otro");
    EXPECT_EQ(sealed.valueAt(4, "CiYi").toString(), meanings[1]);

    ASSERT_TRUE(sealed.saveTo("UnFinishedDB", "UnFinishedWord2"));
    QSqlQuery saved(Databases::instance().database("UnFinishedDB"));
    ASSERT_TRUE(saved.exec("select DanCi, CiYi from UnFinishedWord2 order by rowid"));
    QStringList texts;
    while (saved.next()) texts << saved.value(0).toString() + "/" + saved.value(1).toString();
    EXPECT_EQ(texts, (QStringList{"uno/一", "tres/三，señor €", "cuatro/", "otro/二"}));
}

}  // namespace
