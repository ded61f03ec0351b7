// The built files read the way the program reads them: through the registry of named
// databases, by alias and with the program's own queries.
#include "BuiltFixture.h"
#include "core/ProgramFolder.h"
#include "store/Databases.h"
#include "store/Query.h"
#include "store/StoreKeys.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

// Databases is one shared registry, so SetUp binds every alias the program opens at start and
// TearDown must clear it again; otherwise a binding left over from one test, such as the Word_Data
// alias bound in the catalogue test, would still be in place in the next.
class ProgramRead : public ::testing::Test {
  protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test before any binding is made, so a failed fixture build
        // shows as one failure here and not as a string of failed queries.
        ASSERT_TRUE(cgtest::builtFixture().result.ok);
        // The relative paths bound below, written with backslashes and a lowercase data folder,
        // are resolved under this root, which is the output folder of the fixture build.
        ProgramFolder::setRoot(cgtest::builtFixture().out);
        auto& dbs = Databases::instance();
        dbs.bind("Menu_Data", "data\\m_Data.dat", Databases::Access::ReadOnly);
        dbs.bind("User_Data", "data\\u_Data.dat", Databases::Access::ReadWrite);
        dbs.bind("Foreign_Voice", "data\\VoiceDB.dat", Databases::Access::ReadOnly);
        dbs.bind("Grammar", "data\\GData.dat", Databases::Access::ReadOnly);
        dbs.bind("Resource_Data", "data\\Resource.dat", Databases::Access::ReadOnly);
        dbs.bind("UnFinishedDB", "data\\TempDB.dat", Databases::Access::Create, false);
    }
    void TearDown() override {
        // Both the registry and the root are cleared so that later tests, which build into folders
        // of their own, never reach the fixture's files through a stale alias or root.
        Databases::instance().reset();
        ProgramFolder::setRoot({});
    }
    // Records each dialog the code under test raises; each test ends by requiring that none was
    // asked, and the message texts are printed if one was.
    ScriptedDialogs dialogs;
};

// Each case follows the program's path: find the book in its catalogue table, bind the alias to
// the file named in that row's DBFileName column, then count the rows of one lesson. The two
// learner books use an empty lesson name and expect 0 rows, because the learner's file holds no
// lessons after a build.
TEST_F(ProgramRead, DefaultLessonsOpenThroughTheCatalogue) {
    struct Case {
        const char* bookTable;
        const char* book;
        const char* alias;
        const char* table;
        const char* lesson;
        int rows;
    };
    const Case cases[] = {
        {"TB_cBook", "现代西班牙语", "Word_Data", "TB_Word", "现代西班牙语第一册第01课", 8},
        {"TB_cBook", "西班牙语会话", "Word_Data", "TB_Word", "问候-情景会话", 15},
        {"TB_jBook", "西班牙语会话", "Sentence_Data", "TB_Sentence", "问候-情景会话", 5},
        // The learner's library is a book of the catalogue whose file is u_Data.dat.
        {"TB_cBook", "用户词库", "Word_Data", "TB_Word", "", 0},
        {"TB_jBook", "用户句子", "Sentence_Data", "TB_Sentence", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        Query book("Menu_Data",
                   {"select *", QString("From %1").arg(c.bookTable), "Where Book=:dept1"});
        book.setParam("dept1", QString::fromUtf8(c.book));
        ASSERT_TRUE(book.open());
        // Exactly one catalogue row per book: a missing or duplicated book name stops the case
        // here before any binding is made.
        ASSERT_EQ(book.recordCount(), 1);
        // The same alias is bound again on each case, so the lesson query below reads the file of
        // the current book and not the one bound for the case before.
        Databases::instance().bind(c.alias, "Data\\" + book.text("DBFileName"),
                                   Databases::Access::ReadOnly);
        Query lesson(c.alias, {"select *", QString("From %1").arg(c.table), "Where Lesson=:dept1"});
        lesson.setParam("dept1", QString::fromUtf8(c.lesson));
        ASSERT_TRUE(lesson.open());
        EXPECT_EQ(lesson.recordCount(), c.rows);
    }
    // The query is made before Word_Data is bound to xdxby.dat and opened only after, so the test
    // relies on the alias being looked up when the query opens, not when it is constructed.
    Query words("Word_Data", {"select *", "From TB_Word", "Where Lesson=:dept1", "Order by rowid"});
    words.setParam("dept1", QString::fromUtf8("现代西班牙语第一册第01课"));
    Databases::instance().bind("Word_Data", "Data\\xdxby.dat", Databases::Access::ReadOnly);
    ASSERT_TRUE(words.open());
    // Text columns are stored enciphered, each with the key of its own field, so DanCi and CiYi
    // each need their own Field value to come back as plain text.
    EXPECT_EQ(StoreKeys::decipher(StoreKeys::Field::DanCi, words.text("DanCi")), "hola");
    EXPECT_EQ(StoreKeys::decipher(StoreKeys::Field::CiYi, words.text("CiYi")),
              QString::fromUtf8("你好"));
    // A non-empty Sound_Vq blob shows that the recorded clip of the first word was stored in its
    // row.
    EXPECT_FALSE(words.blob("Sound_Vq").isEmpty());
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.messageTexts().join('\n').toStdString();
}

// Runs the queries the frames use against the other databases bound in SetUp, with no binding of
// their own.
TEST_F(ProgramRead, SoundDocumentAndResourceQueriesOfTheFrames) {
    Query letter("Foreign_Voice", {"select *", "From SpanishLetter", "Where Letter=:dept1"});
    letter.setParam("dept1", QString::fromUtf8("ñ"));
    ASSERT_TRUE(letter.open());
    EXPECT_FALSE(letter.blob("Sound").isEmpty());
    // Explain is an HTML blob, so it is decoded as UTF-8 before its opening heading is compared.
    EXPECT_TRUE(QString::fromUtf8(letter.blob("Explain")).startsWith(QString::fromUtf8("<h2>Ñ ñ")));
    Query combine("Foreign_Voice",
                  {"select *", "From CombineVoice", "Where CVoice=:dept1", "ORDER BY ID"});
    combine.setParam("dept1", "cha");
    ASSERT_TRUE(combine.open());
    EXPECT_EQ(combine.text("Letter"), "ch");
    // This one query is written as a single SQL string with its title inline, not with a bound
    // parameter.
    Query doc("Grammar", {QString::fromUtf8("Select * From Tavrelin_Data Where Title='规则动词'")});
    ASSERT_TRUE(doc.open());
    EXPECT_TRUE(QString::fromUtf8(doc.blob("Data")).contains("<table>"));
    Query pictures("Resource_Data", {"select *", "From PIC"});
    ASSERT_TRUE(pictures.open());
    EXPECT_GE(pictures.recordCount(), 24);
    Query units("User_Data", {"select *", "From TB_cUnit", "Where Book=:dept1", "Order by ID"});
    units.setParam("dept1", QString::fromUtf8("用户词库"));
    // Only opening is checked: the learner's file may hold no units for the book yet, so no row
    // count is expected.
    EXPECT_TRUE(units.open());
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.messageTexts().join('\n').toStdString();
}

}  // namespace
