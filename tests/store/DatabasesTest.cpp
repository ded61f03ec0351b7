#include "store/Databases.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QSqlQuery>
#include <QtConcurrent>

namespace {

class DatabasesTest : public ::testing::Test {
  protected:
    void TearDown() override { Databases::instance().reset(); }

    // A catalogue file made through the registry's own creation path.
    void makeCatalogue(const QString& relative) {
        Databases::instance().bind("Build", relative, Databases::Access::Create);
        {
            QSqlDatabase db = Databases::instance().database("Build");
            ASSERT_TRUE(Schema::create(db, Schema::Kind::Catalogue));
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("INSERT INTO TB_cUnit VALUES ('现代西班牙语', '第一册')"));
            ASSERT_TRUE(q.exec("INSERT INTO TB_cUnit VALUES ('现代西班牙语', '第二册')"));
            ASSERT_TRUE(q.exec("INSERT INTO TB_cUnit VALUES ('西班牙语会话', '问候')"));
        }
        Databases::instance().release("Build");
    }

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
};

TEST_F(DatabasesTest, QueryByAliasWithNamedParametersAcrossFolderCase) {
    makeCatalogue("Data/m_Data.dat");
    Databases::instance().bind("Menu_Data", "data\\m_Data.dat", Databases::Access::ReadOnly);
    Query q("Menu_Data", {"select *", "From TB_cUnit", "Where Book=:dept1"});
    q.setParam("dept1", "现代西班牙语");
    ASSERT_TRUE(q.open());
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.text("Unit"), "第一册");
    q.next();
    EXPECT_EQ(q.text("unit"), "第二册");
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(dialogs.asked().empty());
    // Course data is opened read-only.
    EXPECT_FALSE(Query("Menu_Data", {"delete from TB_cUnit"}).exec());
}

TEST_F(DatabasesTest, MissingOrForeignFileGivesOneMessageWithTheEngineError) {
    folder.write("Data/GData.dat", QByteArray(4096, 'x'));
    struct Case {
        const char* file;
        const char* engineText;
    };
    const Case cases[] = {{"data\\VoiceDB.dat", "unable to open database file"},
                          {"data\\GData.dat", "file is not a database"}};
    for (const Case& c : cases) {
        dialogs.clear();
        Databases::instance().bind("Some", c.file, Databases::Access::ReadOnly);
        Query q("Some", {"select * from SpanishLetter"});
        EXPECT_FALSE(q.open());
        ASSERT_EQ(dialogs.messageTexts().size(), 1) << c.file;
        EXPECT_TRUE(dialogs.messageTexts()[0].contains(c.engineText))
            << dialogs.messageTexts()[0].toStdString();
    }
}

TEST_F(DatabasesTest, ReadWriteDatabaseIsNotCreatedWhenMissing) {
    Databases::instance().bind("User_Data", "data\\u_Data.dat", Databases::Access::ReadWrite);
    EXPECT_FALSE(Databases::instance().database("User_Data").isOpen());
    EXPECT_FALSE(QFile::exists(folder.root() + "data/u_Data.dat"));
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
}

TEST_F(DatabasesTest, WorkerThreadsGetTheirOwnConnections) {
    makeCatalogue("Data/m_Data.dat");
    Databases::instance().bind("Menu_Data", "data\\m_Data.dat", Databases::Access::ReadOnly);
    const QString mine = Databases::instance().database("Menu_Data").connectionName();
    auto worker = QtConcurrent::run([] {
        Query q("Menu_Data", {"select count(*) as n from TB_cUnit"});
        const bool ok = q.open();
        const QString name = Databases::instance().database("Menu_Data").connectionName();
        const int n = ok ? q.value("n").toInt() : -1;
        Databases::instance().releaseThread();
        return std::make_pair(name, n);
    });
    const auto [theirs, count] = worker.result();
    EXPECT_EQ(count, 3);
    EXPECT_NE(theirs, mine);
    EXPECT_FALSE(QSqlDatabase::contains(theirs)) << "the worker released its connection";
}

TEST_F(DatabasesTest, RebindingClosesTheOpenDatabase) {
    makeCatalogue("Data/a.dat");
    makeCatalogue("Data/b.dat");
    auto& registry = Databases::instance();
    registry.bind("Word_Data", "Data\\a.dat", Databases::Access::ReadOnly);
    QSqlDatabase first = registry.database("Word_Data");
    ASSERT_TRUE(first.isOpen());
    EXPECT_TRUE(first.databaseName().contains("a.dat"));
    registry.bind("Word_Data", "Data\\b.dat", Databases::Access::ReadOnly);
    EXPECT_FALSE(first.isOpen()) << "the connection to the old file stays open";
    EXPECT_TRUE(registry.database("Word_Data").databaseName().contains("b.dat"));
}

}  // namespace
