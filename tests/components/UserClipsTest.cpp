#include "audio/AudioStream.h"
#include "audio/SpeechClip.h"
#include "components/UserClipMaker.h"
#include "components/WordTextLesson.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/UserLibrary.h"
#include "store/UserSchema.h"
#include "store/WorkingTable.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QSqlQuery>
#include <atomic>

namespace {

using Content = WordTextLesson::Content;

// Clips that name what they say, so a clip of the wrong text or voice shows.
QByteArray fakeClip(bool chinese, const QString& text) {
    return (chinese ? "zh:" : "es:") + text.toUtf8();
}

// The learner's library bound as the main window binds it, and once more read-only as the book
// of the word and sentence menus, which is how every study frame loads a user group.
class UserClipsTest : public ::testing::Test {
  protected:
    void SetUp() override { makeLibrary(UserSchema::currentVersion()); }
    void TearDown() override {
        table.close();
        Databases::instance().reset();
    }

    // A library at a given schema version (steps 1 … version).
    void makeLibrary(int version) {
        Databases::instance().bind("Build", "Data/u_Data.dat", Databases::Access::Create);
        {
            QSqlDatabase db = Databases::instance().database("Build");
            QSqlQuery q(db);
            for (int step = 1; step <= version; ++step)
                for (const QString& statement : UserSchema::step(step))
                    ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
            ASSERT_TRUE(q.exec(QString("PRAGMA user_version = %1").arg(version)));
        }
        Databases::instance().release("Build");
        Databases::instance().bind("User_Data", "data\\u_Data.dat", Databases::Access::ReadWrite);
        Databases::instance().bind("Word_Data", "Data\\u_Data.dat", Databases::Access::ReadOnly);
        Databases::instance().bind("Sentence_Data", "Data\\u_Data.dat",
                                   Databases::Access::ReadOnly);
    }

    // The group loaded as a lesson; the clip of each item in load order.
    QStringList clips(Content content, const QString& group, const char* field) {
        WordTextLesson::load(table, content, group, false, StoreKeys::FieldKeys::builtIn());
        QStringList found;
        for (int rec = 1; rec <= table.recordCount(); ++rec)
            found << QString::fromUtf8(table.valueAt(rec, field).toByteArray());
        return found;
    }
    int count(const QString& sql) {
        QSqlQuery q(Databases::instance().database("User_Data"));
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }

    TempProgramFolder folder;
    WorkingTable table{WordTextLesson::kTable};
};

// Both libraries: a saved entry gets a Spanish and a Chinese clip, which its lesson plays; a
// changed text loses its clip at once (never the old text's clip) and gets the new one; deleting
// an entry, a group or a unit removes their clips.
TEST_F(UserClipsTest, ClipsAreMadeRemadeOnEditAndRemovedWithTheirEntries) {
    for (const LibraryKind* kind : {&LibraryKind::words(), &LibraryKind::sentences()}) {
        SCOPED_TRACE(kind->entryTable.toStdString());
        const Content content = kind->isWords() ? Content::Words : Content::Text;
        UserLibrary library(*kind, StoreKeys::FieldKeys::builtIn());
        ASSERT_TRUE(library.addUnit("U").ok());
        ASSERT_TRUE(library.addUnit("V").ok());
        const qint64 year = library.addEntry("U", "U第1组", {0, "año", "n.", "年（名词）"});
        ASSERT_GT(library.addEntry("U", "U第1组", {0, "casa", "n.", "房子"}), 0);
        ASSERT_GT(library.addEntry("V", "V第1组", {0, "mesa", "n.", "桌子"}), 0);
        UserClipMaker maker("User_Data", StoreKeys::FieldKeys::builtIn(), fakeClip);
        maker.wake();
        maker.waitForIdle();
        EXPECT_EQ(clips(content, "U第1组", "Sound_Vq"), (QStringList{"es:año", "es:casa"}));
        // The fake says what it is given: the meaning is handed over whole.
        EXPECT_EQ(clips(content, "U第1组", "Sound_Chi"), (QStringList{"zh:年（名词）", "zh:房子"}));

        ASSERT_TRUE(library.updateEntry("U", "U第1组", {year, "años", "n.", "年（名词）"}));
        EXPECT_EQ(clips(content, "U第1组", "Sound_Vq"), (QStringList{"", "es:casa"}));
        EXPECT_EQ(clips(content, "U第1组", "Sound_Chi")[0], "zh:年（名词）");
        maker.wake();
        maker.waitForIdle();
        EXPECT_EQ(clips(content, "U第1组", "Sound_Vq")[0], "es:años");
        ASSERT_TRUE(library.updateEntry("U", "U第1组", {year, "años", "n.", "岁"}));
        EXPECT_EQ(clips(content, "U第1组", "Sound_Chi")[0], "");
        maker.wake();
        maker.waitForIdle();
        EXPECT_EQ(clips(content, "U第1组", "Sound_Chi")[0], "zh:岁");
        EXPECT_EQ(clips(content, "U第1组", "Sound_Vq")[0], "es:años");

        ASSERT_TRUE(library.deleteEntry(year));
        EXPECT_EQ(count("select count(*) from " + kind->clipTable), 2);
        ASSERT_TRUE(library.deleteGroup("U", "U第1组"));
        EXPECT_EQ(count("select count(*) from " + kind->clipTable), 1);
        ASSERT_TRUE(library.deleteUnit("V"));
        EXPECT_EQ(count("select count(*) from " + kind->clipTable), 0);
    }
}

// An entry changed while its clip is being said keeps no clip of its old text; the next run
// says the new one.
TEST_F(UserClipsTest, AnEntryChangedWhileItsClipIsMadeGetsTheClipOfItsNewText) {
    UserLibrary library(LibraryKind::words(), StoreKeys::FieldKeys::builtIn());
    ASSERT_TRUE(library.addUnit("U").ok());
    const qint64 id = library.addEntry("U", "U第1组", {0, "año", "n.", "年"});
    std::atomic<bool> edited{false};
    UserClipMaker maker(
        "User_Data", StoreKeys::FieldKeys::builtIn(), [&](bool chinese, const QString& text) {
            if (!edited.exchange(true)) {
                // The learner saves a change meanwhile (its own connection).
                UserLibrary other(LibraryKind::words(), StoreKeys::FieldKeys::builtIn());
                other.updateEntry("U", "U第1组", {id, "años", "n.", "岁"});
            }
            return fakeClip(chinese, text);
        });
    maker.wake();
    maker.waitForIdle();
    EXPECT_EQ(clips(Content::Words, "U第1组", "Sound_Vq"), QStringList{""});
    EXPECT_EQ(clips(Content::Words, "U第1组", "Sound_Chi"), QStringList{""});
    maker.wake();
    maker.waitForIdle();
    EXPECT_EQ(clips(Content::Words, "U第1组", "Sound_Vq"), QStringList{"es:años"});
    EXPECT_EQ(clips(Content::Words, "U第1组", "Sound_Chi"), QStringList{"zh:岁"});
}

// A library of the step before the clips opens at the current version with all the learner's
// rows, and its old entries get their clips.
TEST_F(UserClipsTest, OlderLibraryKeepsItsRowsAndItsEntriesGetClips) {
    Databases::instance().reset();
    QFile::remove(folder.root() + "Data/u_Data.dat");
    makeLibrary(3);  // the version before the clip tables
    {
        QSqlDatabase db = Databases::instance().database("Build");
        QSqlQuery q(db);
        UserLibrary words(LibraryKind::words(), StoreKeys::FieldKeys::builtIn(), "Build");
        ASSERT_TRUE(words.addUnit("U").ok());
        ASSERT_GT(words.addEntry("U", "U第1组", {0, "año", "n.", "年"}), 0);
        ASSERT_TRUE(
            q.exec("insert into ReviewCard (Book, Kind, Item, Direction, Added) "
                   "values ('u_Data.dat', 0, 'X', 0, 1)"));
        ASSERT_TRUE(q.exec("insert into StudyDay values ('2026-01-01', 60)"));
    }
    Databases::instance().release("Build");

    EXPECT_EQ(count("pragma user_version"), UserSchema::currentVersion());
    EXPECT_EQ(count("select count(*) from TB_Word"), 1);
    EXPECT_EQ(count("select count(*) from ReviewCard"), 1);
    EXPECT_EQ(count("select Seconds from StudyDay"), 60);
    EXPECT_EQ(count("select count(*) from WordClip"), 0);
    UserClipMaker maker("User_Data", StoreKeys::FieldKeys::builtIn(), fakeClip);
    maker.wake();
    maker.waitForIdle();
    EXPECT_EQ(clips(Content::Words, "U第1组", "Sound_Vq"), QStringList{"es:año"});
}

// The course's voices say the entry in the course's clip format; the Chinese is said without its
// bracketed note, as the course says its meanings.
TEST_F(UserClipsTest, TheCourseVoicesSayEntriesInTheCourseClipFormat) {
    UserLibrary library(LibraryKind::words(), StoreKeys::FieldKeys::builtIn());
    ASSERT_TRUE(library.addUnit("U").ok());
    ASSERT_GT(library.addEntry("U", "U第1组", {0, "hola", "interj.", "你好"}), 0);
    ASSERT_GT(library.addEntry("U", "U第1组", {0, "adiós", "interj.", "再见（告别）"}), 0);
    ASSERT_GT(library.addEntry("U", "U第1组", {0, "OK", "", "（note only）"}), 0);
    UserClipMaker maker("User_Data", StoreKeys::FieldKeys::builtIn());
    maker.wake();
    maker.waitForIdle();
    for (const char* field : {"Sound_Vq", "Sound_Chi"}) {
        const QStringList made = clips(Content::Words, "U第1组", field);
        for (int rec = 1; rec <= 2; ++rec) {
            const QByteArray clip = table.valueAt(rec, field).toByteArray();
            const std::optional<Pcm> pcm = decodeMemory(clip);
            ASSERT_TRUE(pcm) << field << " " << rec;
            EXPECT_EQ(pcm->rate, 44100);
            EXPECT_EQ(pcm->channels, 2);
            EXPECT_GT(pcm->durationMs(), 300) << field << " " << rec;
        }
        ASSERT_EQ(made.size(), 3);
    }
    // Nothing to say in Chinese: an empty clip, stored so that it is not tried again.
    EXPECT_TRUE(table.valueAt(3, "Sound_Chi").toByteArray().isEmpty());
    EXPECT_EQ(count("select count(*) from WordClip where Chinese is not null"), 3);
    // The note is not said: the clip is as long as the meaning said alone.
    const std::optional<Pcm> alone = decodeMemory(speech::clipOfShownText(true, "再见"));
    const std::optional<Pcm> stored = decodeMemory(table.valueAt(2, "Sound_Chi").toByteArray());
    ASSERT_TRUE(alone && stored);
    EXPECT_NEAR(stored->durationMs(), alone->durationMs(), 60);
}

}  // namespace
