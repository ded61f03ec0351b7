/*
 * Exercises the review store on a user library inside a temporary program folder. The cases are:
 * schema upgrade of older files, refusal of newer ones, grading that creates cards and log rows,
 * rollback when the database refuses a write, cards keyed by book file and enciphered word text
 * that survive a course rebuild, and durability across a killed child process. Each test starts
 * from a library holding one word bound as User_Data, and TearDown resets the registry so files
 * can be removed or rebuilt between tests.
 */
#include "core/Settings.h"
#include "review/ReviewItems.h"
#include "review/ReviewRecorder.h"
#include "review/ReviewStore.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StoreKeys.h"
#include "store/UserSchema.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>

namespace {

using namespace review;

constexpr qint64 kT0 = 1772438400;  // 2026-03-02T08:00:00Z

// Words are stored enciphered per field, so rows are written and looked up through the same call.
QString enc(StoreKeys::Field f, const QString& text) {
    return StoreKeys::encipher(f, text);
}

// Makes a database file of a kind under the program folder with rows of (Spanish, meaning).
void makeFile(const QString& relative, Schema::Kind kind,
              const QList<std::pair<QString, QString>>& words, int userVersion = -1) {
    // The Build alias is released only after the inner block ends, so the connection copy and
    // query are destroyed first.
    Databases::instance().bind("Build", relative, Databases::Access::Create);
    {
        QSqlDatabase db = Databases::instance().database("Build");
        ASSERT_TRUE(Schema::create(db, kind));
        QSqlQuery q(db);
        for (const auto& [es, zh] : words) {
            q.prepare(
                "insert into TB_Word (DanCi, CiXing, CiYi, Lesson) values (?, 'n.', ?, 'L1')");
            q.addBindValue(enc(StoreKeys::Field::DanCi, es));
            q.addBindValue(enc(StoreKeys::Field::CiYi, zh));
            ASSERT_TRUE(q.exec());
        }
        // A negative userVersion leaves whatever version Schema::create wrote.
        if (userVersion >= 0) {
            ASSERT_TRUE(q.exec(QString("pragma user_version = %1").arg(userVersion)));
        }
    }
    Databases::instance().release("Build");
}

class ReviewStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        makeFile("Data/u_Data.dat", Schema::Kind::User, {{"mío", "我的"}});
        Databases::instance().bind("User_Data", "Data/u_Data.dat", Databases::Access::ReadWrite);
    }
    void TearDown() override { Databases::instance().reset(); }

    // Returns the first value of the first row, or -1 when the statement fails or returns no row.
    int count(const QString& sql) {
        QSqlQuery q(Databases::instance().database("User_Data"));
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
    // SHA-1 of the whole file, used to show a refused library was never written.
    QByteArray fileHash() {
        QFile f(folder.root() + "Data/u_Data.dat");
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }

    TempProgramFolder folder;
    Settings settings{folder.root() + "Config.ini"};
    // Time source handed to ReviewRecorder; it stays at kT0 unless a test moves it.
    qint64 clock = kT0;
};

// A library from before the review (step 1 only) opens, gains the review tables, keeps its rows.
TEST_F(ReviewStoreTest, OlderLibraryIsUpgradedAndKeepsItsRows) {
    for (int oldVersion : {0, 1}) {
        SCOPED_TRACE(oldVersion);
        // The registry is reset before the file is removed, so the old file is not held open while
        // it is rebuilt.
        Databases::instance().reset();
        QFile::remove(folder.root() + "Data/u_Data.dat");
        makeFile("Data/u_Data.dat", Schema::Kind::User, {{"mío", "我的"}, {"tú", "你"}},
                 oldVersion);
        Databases::instance().bind("User_Data", "Data/u_Data.dat", Databases::Access::ReadWrite);
        ReviewStore store("User_Data");
        // open returns no value on success; the library must then be at currentVersion with its
        // words kept and an empty ReviewCard table.
        ASSERT_EQ(store.open(), std::nullopt);
        EXPECT_EQ(count("pragma user_version"), UserSchema::currentVersion());
        EXPECT_EQ(count("select count(*) from TB_Word"), 2);
        EXPECT_EQ(count("select count(*) from ReviewCard"), 0);
        EXPECT_TRUE(store.grade({"b.dat", ItemKind::Word, "AA", Direction::FromMeaning},
                                Grade::Good, Source::Recall, kT0, Fsrs()));
    }
}

TEST_F(ReviewStoreTest, NewerLibraryIsRefusedAndLeftAlone) {
    Databases::instance().reset();
    QFile::remove(folder.root() + "Data/u_Data.dat");
    makeFile("Data/u_Data.dat", Schema::Kind::User, {{"mío", "我的"}},
             UserSchema::currentVersion() + 5);
    // Hashed before binding, so any write made by the registry or the store would change the
    // result.
    const QByteArray before = fileHash();
    Databases::instance().bind("User_Data", "Data/u_Data.dat", Databases::Access::ReadWrite);
    ReviewStore store("User_Data");
    const std::optional<QString> problem = store.open();
    // The registry refuses to open it (and tells the learner why, once); the store says so.
    ASSERT_TRUE(problem.has_value());
    EXPECT_FALSE(store.grade({"b.dat", ItemKind::Word, "AA", Direction::FromMeaning}, Grade::Good,
                             Source::Recall, kT0, Fsrs()));
    EXPECT_EQ(store.dueCount(kT0 + 86400 * 365), 0);
    // The registry is reset before hashing again, so nothing still open can write in between.
    Databases::instance().reset();
    EXPECT_EQ(fileHash(), before);
}

// Grading makes the card, logs each review with the state before it, and counts it due later.
TEST_F(ReviewStoreTest, GradesAreLoggedAndCardsComeDue) {
    ReviewStore store("User_Data");
    FsrsParams p;
    // Fuzz is off so the interval is exact: the second Good lands in Review due at kT0 + 600 +
    // 172800.
    p.fuzz = false;
    const Fsrs fsrs(p);
    const CardKey key{"book.dat", ItemKind::Word, "ABCD", Direction::FromSound};
    // The other direction joins as a new card, once.
    const CardKey other{"book.dat", ItemKind::Word, "ABCD", Direction::FromMeaning};
    // The other direction is passed on both grades, yet only two cards result, so a second add of
    // it is ignored.
    auto c = store.grade(key, Grade::Good, Source::Dictation, kT0, fsrs, other);
    ASSERT_TRUE(c);
    c = store.grade(key, Grade::Good, Source::Dictation, kT0 + 600, fsrs, other);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->memory.state, CardState::Review);
    EXPECT_EQ(c->memory.due, kT0 + 600 + 2 * 86400);
    EXPECT_EQ(count("select count(*) from ReviewCard"), 2);
    QSqlQuery q(Databases::instance().database("User_Data"));
    ASSERT_TRUE(
        q.exec("select State, Grade, ScheduledDays, Source, Due from ReviewLog order by ID"));
    ASSERT_TRUE(q.next());
    // Each log row holds the state before its review: 0 while new, then 1 after the first Good.
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(q.value(3).toInt(), int(Source::Dictation));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 2);
    EXPECT_EQ(q.value(4).toLongLong(), c->memory.due);
    EXPECT_EQ(store.dueCount(c->memory.due - 1), 0);
    EXPECT_EQ(store.dueCount(c->memory.due), 1);
    // Over the first day there are two reviews, one of them on a new card, and no Again.
    const DayFigures f = store.figures(kT0, kT0 + 86400);
    EXPECT_EQ(f.reviews, 2);
    EXPECT_EQ(f.newCards, 1);
    EXPECT_EQ(f.again, 0);
    // A new card is never due.
    EXPECT_EQ(store.dueCount(kT0 + 86400 * 1000), 1);
    // The untouched other direction is the single card offered as new.
    ASSERT_EQ(store.newCards(10).size(), 1u);
    EXPECT_EQ(store.newCards(10).front().key, other);
}

// A verdict the file refuses leaves the card as it was and says what the engine refused.
TEST_F(ReviewStoreTest, RefusedVerdictRollsBackAndNamesTheCause) {
    ReviewStore store("User_Data");
    const Fsrs fsrs;
    const CardKey key{"book.dat", ItemKind::Word, "ABCD", Direction::FromMeaning};
    ASSERT_TRUE(store.grade(key, Grade::Good, Source::Spelling, kT0, fsrs));
    QSqlQuery q(Databases::instance().database("User_Data"));
    // A trigger that aborts every insert into ReviewLog makes the second grade fail at its log
    // write.
    ASSERT_TRUE(
        q.exec("create trigger refuse before insert on ReviewLog "
               "begin select raise(abort, 'log is read-only here'); end"));

    EXPECT_FALSE(store.grade(key, Grade::Again, Source::Spelling, kT0 + 600, fsrs));
    EXPECT_TRUE(store.lastError().contains("log is read-only here"))
        << store.lastError().toStdString();
    const auto card = store.find(key);
    ASSERT_TRUE(card);
    // One rep and the first review time show the card update was rolled back together with the
    // failed log insert.
    EXPECT_EQ(card->memory.reps, 1);
    EXPECT_EQ(card->memory.lastReview, kT0);
    EXPECT_EQ(count("select count(*) from ReviewLog"), 1);
}

// A verdict on a course word names the card by the book's file and the word's stored text; the
// card finds its word again after the course is rebuilt with other row numbers, and a word that
// left the course keeps its card but no longer resolves.
TEST_F(ReviewStoreTest, CardSurvivesACourseRebuild) {
    makeFile("Data/curso.dat", Schema::Kind::WordBook, {{"casa", "房子"}, {"perro", "狗"}});
    Databases::instance().bind("Word_Data", "Data\\curso.dat", Databases::Access::ReadOnly);
    // The lambda reads clock at each verdict, so the test controls the review time.
    ReviewRecorder recorder("User_Data", settings, [this] { return clock; });
    recorder.verdict({Source::Recall, "Word_Data", "perro", {true, false, 8000}});
    recorder.verdict({Source::Recall, "Word_Data", "casa", {false, false, 8000}});

    const auto perro =
        recorder.keyFor("Word_Data", ItemKind::Word, "perro", Direction::FromMeaning);
    ASSERT_TRUE(perro);
    // The book is named by file name alone, without the Data folder.
    EXPECT_EQ(perro->book, "curso.dat");
    auto card = recorder.store().find(*perro);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->memory.reps, 1);
    // The other direction joined as a new card.
    auto heard =
        recorder.store().find({"curso.dat", ItemKind::Word, perro->item, Direction::FromSound});
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->memory.state, CardState::New);

    // Rebuild: other order, "casa" gone, a new word first.
    Databases::instance().reset();
    QFile::remove(folder.root() + "Data/curso.dat");
    makeFile("Data/curso.dat", Schema::Kind::WordBook,
             {{"gato", "猫"}, {"sol", "太阳"}, {"perro", "狗"}});
    Databases::instance().bind("User_Data", "Data/u_Data.dat", Databases::Access::ReadWrite);
    ReviewStore store("User_Data");
    ReviewItems items("User_Data", settings);
    const auto item = items.resolve(*perro);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->spanish, "perro");
    EXPECT_EQ(item->meaning, "狗");
    // perro is now the third row, so resolve matched the stored word text, not the rowid the
    // verdict saw.
    EXPECT_EQ(item->rowid, 3);
    const auto casa = store.find({"curso.dat", ItemKind::Word, enc(StoreKeys::Field::DanCi, "casa"),
                                  Direction::FromMeaning});
    ASSERT_TRUE(casa);
    // casa's card is still found by its enciphered text, but resolving it returns nothing because
    // the word left the course.
    EXPECT_FALSE(items.resolve(casa->key));
    // Two cards come due, perro and casa, the ones actually graded; their other-direction cards
    // stay new.
    EXPECT_EQ(store.dueCount(kT0 + 86400 * 365), 2);
}

// A verdict is on disk when verdict() returns: a process killed right after it loses nothing.
TEST_F(ReviewStoreTest, KilledRightAfterAVerdictLosesNothing) {
    // Resetting closes this process's connection, so the child is the only writer of the library.
    Databases::instance().reset();
    // The child binary is expected beside the test binary.
    const QString child = QCoreApplication::applicationDirPath() + "/review_child";
    QProcess killed;
    killed.start(child, {folder.root(), "3"});
    ASSERT_TRUE(killed.waitForStarted());
    QByteArray said;
    while (!said.contains("graded 3") && killed.waitForReadyRead(60000)) said += killed.readAll();
    ASSERT_TRUE(said.contains("graded 3")) << said.toStdString();
    // SIGKILL gives the child no chance to flush or close anything.
    killed.kill();  // SIGKILL
    ASSERT_TRUE(killed.waitForFinished(10000));
    EXPECT_EQ(killed.exitStatus(), QProcess::CrashExit);

    Databases::instance().bind("User_Data", "Data/u_Data.dat", Databases::Access::ReadWrite);
    // Three log rows and three cards out of New show each verdict was committed before it
    // returned. integrity_check shows the kill left no damaged pages.
    EXPECT_EQ(count("select count(*) from ReviewLog"), 3);
    EXPECT_EQ(count("select count(*) from ReviewCard where State <> 0"), 3);
    QSqlQuery check(Databases::instance().database("User_Data"));
    ASSERT_TRUE(check.exec("pragma integrity_check") && check.next());
    EXPECT_EQ(check.value(0).toString(), "ok");
}

}  // namespace
