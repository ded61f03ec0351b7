#include "store/Databases.h"
#include "store/Schema.h"
#include "store/UserLibrary.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QSqlQuery>

namespace {

// A fresh user database bound as "User_Data", as the main window binds it.
class UserLibraryTest : public ::testing::TestWithParam<bool> {
  protected:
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

    const LibraryKind& kind() const {
        return GetParam() ? LibraryKind::words() : LibraryKind::sentences();
    }
    // Full group names of every entry of a unit, in ID order.
    QStringList entryGroups(const QString& unit) {
        QSqlQuery q(Databases::instance().database("User_Data"));
        q.prepare("select Lesson from " + kind().entryTable + " where Unit=? order by ID");
        q.addBindValue(unit);
        q.exec();
        QStringList groups;
        while (q.next()) groups << q.value(0).toString();
        return groups;
    }
    int count(const QString& table) {
        QSqlQuery q(Databases::instance().database("User_Data"));
        q.exec("select count(*) from " + table);
        return q.next() ? q.value(0).toInt() : -1;
    }
    void addEntries(const QString& unit, const QString& group, const QStringList& texts) {
        for (const QString& t : texts)
            ASSERT_GT(library.addEntry(unit, group, {0, t, "n.", "意思" + t}), 0);
    }

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    UserLibrary library{kind(), StoreKeys::FieldKeys::builtIn()};
};

TEST_P(UserLibraryTest, NewUnitGetsItsFirstGroupAndEntriesRoundTripEnciphered) {
    ASSERT_TRUE(library.addUnit("Unidad 1").ok());
    EXPECT_EQ(library.units(), QStringList{"Unidad 1"});
    EXPECT_EQ(library.groups("Unidad 1"), QStringList{"Unidad 1第1组"});
    const qint64 id = library.addEntry("Unidad 1", "Unidad 1第1组", {0, "año", "n.", "年，岁"});
    ASSERT_GT(id, 0);
    const QList<LibraryEntry> entries = library.entries("Unidad 1第1组");
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].text, "año");
    EXPECT_EQ(entries[0].meaning, "年，岁");
    EXPECT_EQ(entries[0].partOfSpeech, kind().isWords() ? "n." : "");
    // Stored enciphered, so the duplicate test compares stored values.
    QSqlQuery q(Databases::instance().database("User_Data"));
    q.exec("select " + kind().textField + " from " + kind().entryTable);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), library.encipherText("año"));
    EXPECT_NE(q.value(0).toString(), "año");
    EXPECT_TRUE(library.hasEntry("Unidad 1第1组", "año"));
    EXPECT_FALSE(library.hasEntry("Unidad 1第1组", "ano"));
    // Changing and deleting act on that one record.
    ASSERT_TRUE(library.updateEntry("Unidad 1", "Unidad 1第1组", {id, "años", "", "年"}));
    EXPECT_EQ(library.entries("Unidad 1第1组")[0].text, "años");
    ASSERT_TRUE(library.deleteEntry(id));
    EXPECT_TRUE(library.entries("Unidad 1第1组").isEmpty());
}

// Names taken: the unit, and any full group name in any unit ("A" + "1第1组" = "A1" + "第1组").
TEST_P(UserLibraryTest, FullGroupNamesStayUniqueAcrossUnits) {
    ASSERT_TRUE(library.addUnit("A").ok());
    ASSERT_TRUE(library.addGroup("A", "1第1组").ok());
    const struct {
        const char* what;
        std::function<UserLibrary::Outcome()> act;
        QString taken;
    } cases[] = {
        {"unit name in use", [&] { return library.addUnit("A"); }, "A"},
        {"new unit's first group in use", [&] { return library.addUnit("A1"); }, "A1第1组"},
        {"group in use", [&] { return library.addGroup("A", "第1组"); }, "第1组"},
    };
    for (const auto& c : cases) {
        const UserLibrary::Outcome outcome = c.act();
        EXPECT_EQ(outcome.status, UserLibrary::Status::Taken) << c.what;
        EXPECT_EQ(outcome.taken, c.taken) << c.what;
    }
    EXPECT_EQ(library.units(), QStringList{"A"});
    EXPECT_EQ(library.groups("A"), (QStringList{"A第1组", "A1第1组"}));

    // Renaming another unit to "A1" would turn its "B第1组" into "A1第1组": refused, nothing
    // changes.
    ASSERT_TRUE(library.addUnit("B").ok());
    addEntries("B", "B第1组", {"uno"});
    const UserLibrary::Outcome clash = library.renameUnit("B", "A1");
    EXPECT_EQ(clash.status, UserLibrary::Status::Taken);
    EXPECT_EQ(clash.taken, "A1第1组");
    EXPECT_EQ(library.groups("B"), QStringList{"B第1组"});
    EXPECT_EQ(entryGroups("B"), QStringList{"B第1组"});
    // Renaming a group onto a full name of another unit is refused too ("B" + "1第1组" is free,
    // but a unit "B1" would clash with it later: the check runs at every name made).
    ASSERT_TRUE(library.renameGroup("B", "B第1组", "1第1组").ok());
    EXPECT_EQ(library.addUnit("B1").taken, "B1第1组");
}

// Renaming a unit replaces only the unit-name prefix of its groups' full names; text that
// repeats the old name further on stays.
TEST_P(UserLibraryTest, RenamingAUnitChangesOnlyTheNamePrefix) {
    ASSERT_TRUE(library.addUnit("A").ok());
    ASSERT_TRUE(library.addGroup("A", "A组").ok());
    addEntries("A", "A第1组", {"uno", "dos"});
    addEntries("A", "AA组", {"tres"});
    ASSERT_TRUE(library.addUnit("Other").ok());
    addEntries("Other", "Other第1组", {"cuatro"});

    ASSERT_TRUE(library.renameUnit("A", "Bb").ok());
    EXPECT_EQ(library.units(), (QStringList{"Bb", "Other"}));
    EXPECT_EQ(library.groups("Bb"), (QStringList{"Bb第1组", "BbA组"}));
    EXPECT_EQ(entryGroups("Bb"), (QStringList{"Bb第1组", "Bb第1组", "BbA组"}));
    EXPECT_EQ(library.entries("BbA组").size(), 1);
    EXPECT_TRUE(library.groups("A").isEmpty());
    EXPECT_EQ(entryGroups("Other"), QStringList{"Other第1组"});
}

// Renaming a group gives its entries exactly the new full name, whatever the old name held.
TEST_P(UserLibraryTest, RenamingAGroupMovesItsEntriesWithIt) {
    ASSERT_TRUE(library.addUnit("ab").ok());
    ASSERT_TRUE(library.addGroup("ab", "AB").ok());  // "abAB": the unit name twice, other case
    addEntries("ab", "abAB", {"uno", "dos"});
    addEntries("ab", "ab第1组", {"tres"});
    ASSERT_TRUE(library.renameGroup("ab", "abAB", "nuevo").ok());
    EXPECT_EQ(library.groups("ab"), (QStringList{"ab第1组", "abnuevo"}));
    EXPECT_EQ(library.entries("abnuevo").size(), 2);
    EXPECT_EQ(library.entries("ab第1组").size(), 1);
    // The same name again changes nothing and is no clash with itself.
    EXPECT_EQ(library.renameGroup("ab", "abnuevo", "nuevo").status, UserLibrary::Status::Ok);
    EXPECT_EQ(library.renameGroup("ab", "abnuevo", "第1组").status, UserLibrary::Status::Taken);
}

TEST_P(UserLibraryTest, DeletesCascadeButKeepTheLastUnitAndGroup) {
    ASSERT_TRUE(library.addUnit("Uno").ok());
    ASSERT_TRUE(library.addGroup("Uno", "G2").ok());
    addEntries("Uno", "Uno第1组", {"a", "b"});
    addEntries("Uno", "UnoG2", {"c"});
    // The last unit stays.
    EXPECT_FALSE(library.deleteUnit("Uno"));
    EXPECT_EQ(count(kind().entryTable), 3);

    bool removed = true;
    ASSERT_TRUE(library.deleteGroup("Uno", "UnoG2", &removed));
    EXPECT_TRUE(removed);
    EXPECT_EQ(library.groups("Uno"), QStringList{"Uno第1组"});
    // The last group of a unit is only emptied.
    ASSERT_TRUE(library.deleteGroup("Uno", "Uno第1组", &removed));
    EXPECT_FALSE(removed);
    EXPECT_EQ(library.groups("Uno"), QStringList{"Uno第1组"});
    EXPECT_EQ(count(kind().entryTable), 0);

    ASSERT_TRUE(library.addUnit("Dos").ok());
    addEntries("Dos", "Dos第1组", {"d"});
    addEntries("Uno", "Uno第1组", {"e"});
    ASSERT_TRUE(library.deleteUnit("Uno"));
    EXPECT_EQ(library.units(), QStringList{"Dos"});
    EXPECT_EQ(count(kind().groupTable), 1);
    EXPECT_EQ(count(kind().entryTable), 1);
}

// Apostrophes in every name: filters are bound, never spliced into the SQL.
TEST_P(UserLibraryTest, ApostrophesInNamesAndTexts) {
    ASSERT_TRUE(library.addUnit("l'Hospitalet").ok());
    ASSERT_TRUE(library.addGroup("l'Hospitalet", " it's").ok());
    const QString group = "l'Hospitalet it's";
    addEntries("l'Hospitalet", group, {"it's", "d'acord"});
    EXPECT_TRUE(library.hasEntry(group, "it's"));
    EXPECT_EQ(library.entries(group).size(), 2);
    ASSERT_TRUE(library.renameUnit("l'Hospitalet", "O'Neill").ok());
    EXPECT_EQ(library.groups("O'Neill"), (QStringList{"O'Neill第1组", "O'Neill it's"}));
    ASSERT_TRUE(library.renameGroup("O'Neill", "O'Neill it's", "'s").ok());
    EXPECT_EQ(library.entries("O'Neill's").size(), 2);
    EXPECT_EQ(library.addUnit("O'Neill").status, UserLibrary::Status::Taken);
}

// A rename or delete that fails half-way leaves the library as it was.
TEST_P(UserLibraryTest, AFailedCascadeChangesNothing) {
    ASSERT_TRUE(library.addUnit("A").ok());
    ASSERT_TRUE(library.addUnit("B").ok());
    addEntries("A", "A第1组", {"uno", "dos"});
    // The unit table refuses updates and deletes: the steps on the entries and groups before it
    // must be undone.
    QSqlQuery q(Databases::instance().database("User_Data"));
    for (const char* op : {"UPDATE", "DELETE"})
        ASSERT_TRUE(q.exec(QString("CREATE TRIGGER refuse_%1 BEFORE %1 ON %2 BEGIN "
                                   "SELECT RAISE(ABORT, 'refused'); END")
                               .arg(op, kind().unitTable)));
    EXPECT_EQ(library.renameUnit("A", "C").status, UserLibrary::Status::Failed);
    EXPECT_FALSE(library.deleteUnit("A"));
    EXPECT_EQ(library.groups("A"), QStringList{"A第1组"});
    EXPECT_EQ(entryGroups("A"), (QStringList{"A第1组", "A第1组"}));
    EXPECT_TRUE(library.groups("C").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(WordsAndSentences, UserLibraryTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Words" : "Sentences"; });

TEST(UnstorableCharacters, CodePagesOfTheStoredTexts) {
    const struct {
        QString text;
        CodePage page;
        QString found;
    } cases[] = {
        {"¿Qué tal, señor?", CodePage::Western1252, ""},
        {"Ŭ ŭ ŭ", CodePage::Western1252, "Ŭŭ"},
        {"hola 😀", CodePage::Western1252, "😀"},
        {"你好", CodePage::Western1252, "你好"},
        {"你好，ñ", CodePage::Chinese, ""},
        {"€ and ?", CodePage::Western1252, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unstorableCharacters(c.text, c.page), c.found) << c.text.toStdString();
}

}  // namespace
