/*
 * Tests word lesson loading and saved-drill progress against a fixture folder. Before each test,
 * SetUp opens a Settings file in the fixture root and binds two databases: the word data read-only
 * and the unfinished-drill store with create access. WordLesson::load fills the shared
 * WorkingTable "WordTemp", which loaded() reads back. WordProgress::save stores that table and
 * writes the FinishProgress, ResidualRecordCount and UnfinishedWZ keys, and check() reads them on
 * the next start, asking through the fixture's scripted dialogs. One test runs a separate
 * progress_child process and kills it mid-save, to check that those keys stay in step with the
 * saved table.
 */
#include "WordFixture.h"

#include "components/StudyOrder.h"
#include "components/WordLesson.h"
#include "core/Settings.h"
#include "frames/words/WordProgress.h"
#include "store/Databases.h"
#include "store/WorkingTable.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

namespace {

class WordLessonTest : public ::testing::Test {
  protected:
    // Runs before each test body, so every load and save finds both databases bound. Settings
    // points at the fixture's Config.ini, so tests can read back what WordProgress wrote.
    void SetUp() override {
        settings = std::make_unique<Settings>(fx.folder.root() + "Config.ini");
        Databases::instance().bind("Word_Data", "Data\\xd.dat", Databases::Access::ReadOnly);
        Databases::instance().bind("UnFinishedDB", "data\\TempDB.dat", Databases::Access::Create,
                                   false);
    }

    // Record numbers run from 1 to recordCount inclusive, so an empty table gives an empty list.
    // Only the DanCi column is collected.
    QStringList loaded() const {
        QStringList out;
        for (int r = 1; r <= table.recordCount(); ++r) out << table.valueAt(r, "DanCi").toString();
        return out;
    }

    WordFixture fx;
    std::unique_ptr<Settings> settings;
    // The built-in field keys, passed unchanged to every load.
    const StoreKeys::FieldKeys keys = StoreKeys::FieldKeys::builtIn();
    // Shared by the test body and loaded(); each load refills it.
    WorkingTable table{"WordTemp"};
};

// Without shuffling, load returns the record count (20 for this lesson) and leaves the cursor on
// record 1. That record's fields are filled, including a non-empty sound blob.
TEST_F(WordLessonTest, LoadDeciphersInSourceOrderOrAPermutation) {
    EXPECT_EQ(WordLesson::load(table, "现代西班牙语第一册第01课", false,
                               WordLesson::Variant::Learning, keys),
              20);
    EXPECT_EQ(loaded(), WordFixture::words());
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(table.text("CiYi"), "数字1");
    EXPECT_EQ(table.text("GD_Flag"), "0");
    EXPECT_FALSE(table.blob("Sound_Vq").isEmpty());

    // Random order: every word once, and not always the same order.
    QSet<QString> orders;
    // Each of the five shuffled loads must hold the fixture's words exactly once, compared after
    // sorting both lists. The joined orders go into a set that must end with more than one entry,
    // so a shuffle that always gives the same order fails.
    for (int i = 0; i < 5; ++i) {
        WordLesson::load(table, "现代西班牙语第一册第01课", true, WordLesson::Variant::Learning,
                         keys);
        QStringList sorted = loaded();
        orders.insert(sorted.join(','));
        sorted.sort();
        QStringList expected = WordFixture::words();
        expected.sort();
        EXPECT_EQ(sorted, expected);
    }
    EXPECT_GT(orders.size(), 1);
}

// Even with no words, the table is left open with zero records, and load returns 0.
TEST_F(WordLessonTest, EmptyLessonGivesEmptyTable) {
    EXPECT_EQ(WordLesson::load(table, "空课", true, WordLesson::Variant::Review, keys), 0);
    EXPECT_TRUE(table.isOpen());
    EXPECT_EQ(table.recordCount(), 0);
}

// The part of speech is bracketed before the meaning, and a null or empty part of speech drops the
// bracket. A null meaning gives a fallback text, or an empty string when the third argument is
// false.
TEST_F(WordLessonTest, MeaningText) {
    EXPECT_EQ(WordLesson::meaningText("m.", "书"), "[m.] 书");
    EXPECT_EQ(WordLesson::meaningText(QVariant(), "书"), "书");
    EXPECT_EQ(WordLesson::meaningText("", "书"), "书");
    EXPECT_EQ(WordLesson::meaningText("m.", QVariant()), "无");
    EXPECT_EQ(WordLesson::meaningText("m.", QVariant(), false), "");
}

TEST_F(WordLessonTest, StudyOrderIsAPermutation) {
    // studyOrder(n, false) serves as the reference order of n indices; the shuffled order, once
    // sorted, must equal it.
    const QList<int> order = studyOrder(50, true);
    QList<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, studyOrder(50, false));
    EXPECT_TRUE(studyOrder(0, true).isEmpty());
}

// The saved drill and the question on the next start, by frame and mode.
TEST_F(WordLessonTest, ResumeAsksByModeAndCount) {
    // One save-then-check round. The question holds the exact dialog text expected on the next
    // start.
    struct Case {
        WordProgress::Frame frame;
        int mode;
        int left;              // rows saved
        const char* question;  // empty: no question
    };
    // Learning mode 2 asks without a count. Learning mode 3 does not ask with 4 rows saved but
    // asks with 5. Every other case asks with the saved row count.
    const Case cases[] = {
        {WordProgress::Frame::Learning, 2, 3, "上次未学完，是否要接着继续学完吗？"},
        {WordProgress::Frame::Learning, 3, 4, ""},
        {WordProgress::Frame::Learning, 3, 5, "上次有 5 个单词未学完，是否要继续学完吗？"},
        {WordProgress::Frame::Learning, 4, 1, "上次有 1 个单词未学完，是否要继续学完吗？"},
        {WordProgress::Frame::Review, 1, 2, "上次有 2 个单词未学完，是否要继续学完吗？"},
        {WordProgress::Frame::Review, 3, 2, "上次有 2 个单词未学完，是否要继续学完吗？"},
    };
    for (const Case& c : cases) {
        // A new WordProgress per case, while the settings file and dialogs are shared across
        // cases.
        WordProgress progress(c.frame, *settings, fx.dialogs);
        WordLesson::load(table, "现代西班牙语第一册第01课", false, WordLesson::Variant::Learning,
                         keys);
        while (table.recordCount() > c.left) table.removeCurrent();
        progress.save(c.mode, table);
        // After save, the keys promise an unfinished drill and record the mode it was in.
        EXPECT_EQ(settings->readInteger(progress.section(), "FinishProgress", -1), 1);
        EXPECT_EQ(settings->readInteger(progress.section(), "UnfinishedWZ", -1), c.mode);

        // Earlier messages are cleared and a Yes answer is scripted, so any question asked is
        // accepted.
        fx.dialogs.clear();
        fx.dialogs.answerMessage(Dialogs::Yes);
        // A separate table of the same name receives the resumed rows, so the count check does not
        // see the table that was saved.
        WorkingTable fresh("WordTemp");
        const WordProgress::Resume resume = progress.check(c.mode, fresh);
        const QString question = QString::fromUtf8(c.question);
        EXPECT_EQ(fx.dialogs.messageTexts(),
                  question.isEmpty() ? QStringList() : QStringList{question})
            << c.mode << " " << c.left;
        // Resumes only when a question was asked and answered Yes; the fresh table then holds
        // exactly the saved rows.
        EXPECT_EQ(resume.resumed, !question.isEmpty());
        if (resume.resumed) {
            EXPECT_EQ(fresh.recordCount(), c.left);
        }
        // Either way the keys are reset, so the next start loads afresh.
        EXPECT_EQ(settings->readInteger(progress.section(), "FinishProgress", -1), 0);
        EXPECT_EQ(settings->readInteger(progress.section(), "ResidualRecordCount", -1), 0);
        EXPECT_EQ(settings->readInteger(progress.section(), "UnfinishedWZ", -1), 1);
    }
}

// The keys claim a 6-row drill, but no save ran in this test, so check does not resume and still
// resets FinishProgress.
TEST_F(WordLessonTest, MissingSavedTableMeansNoProgress) {
    settings->writeInteger("WordReview", "FinishProgress", 1);
    settings->writeInteger("WordReview", "ResidualRecordCount", 6);
    fx.dialogs.answerMessage(Dialogs::Yes);
    WordProgress progress(WordProgress::Frame::Review, *settings, fx.dialogs);
    EXPECT_FALSE(progress.check(1, table).resumed);
    EXPECT_EQ(settings->readInteger("WordReview", "FinishProgress", -1), 0);
}

// Saving mode 3 from an empty lesson leaves no drill. FinishProgress stays 0 and UnfinishedWZ
// advances to 4 in the WordSteno section. A later mode 1 save leaves UnfinishedWZ at 4.
TEST_F(WordLessonTest, FinishedDrillOpensTheNextModeNextTime) {
    WordLesson::load(table, "空课", false, WordLesson::Variant::Learning, keys);
    WordProgress progress(WordProgress::Frame::Learning, *settings, fx.dialogs);
    progress.save(3, table);
    EXPECT_EQ(settings->readInteger("WordSteno", "UnfinishedWZ", -1), 4);
    EXPECT_EQ(settings->readInteger("WordSteno", "FinishProgress", -1), 0);
    progress.save(1, table);  // browse saves nothing
    EXPECT_EQ(settings->readInteger("WordSteno", "UnfinishedWZ", -1), 4);
}

// Killed at any moment while saving, the keys never promise a table other than the saved one:
// either no drill is promised or the count matches the saved table.
TEST_F(WordLessonTest, KilledSaveLeavesKeysAndSavedTableInAgreement) {
    // Drops this process's binding of the unfinished store before child processes write to it.
    Databases::instance().release("UnFinishedDB");
    const QString child = QCoreApplication::applicationDirPath() + "/progress_child";
    int promised = 0;
    for (int trial = 0; trial < 20; ++trial) {
        QProcess process;
        process.start(child, {fx.folder.root()});
        ASSERT_TRUE(process.waitForStarted());
        // Waits, up to 20 seconds, for the child's first output before timing the kill; on timeout
        // it prints the child's stderr.
        ASSERT_TRUE(process.waitForReadyRead(20000)) << process.readAllStandardError().data();
        // The delay grows from 5 ms in trial 0 to 252 ms in trial 19, so kills land at different
        // points of the save.
        QThread::msleep(5 + 13 * trial);
        process.kill();  // SIGKILL
        process.waitForFinished();

        Settings written(fx.folder.root() + "Config.ini");
        // A trial whose keys promise no drill passes as it is; only promises are checked against
        // the table.
        if (written.readInteger("WordSteno", "FinishProgress", 0) != 1) continue;
        ++promised;
        const int count = written.readInteger("WordSteno", "ResidualRecordCount", -1);
        int saved = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "saved");
            // Looks for the lowercase data folder first, then Data, so the check works whichever
            // case the store was created with.
            db.setDatabaseName(QDir(fx.folder.root())
                                   .filePath(QFile::exists(fx.folder.root() + "data/TempDB.dat")
                                                 ? "data/TempDB.dat"
                                                 : "Data/TempDB.dat"));
            // Opened read-only so the check cannot change the saved file. saved stays -1 if
            // opening or the query fails, which then mismatches the promised count.
            db.setConnectOptions("QSQLITE_OPEN_READONLY");
            if (db.open()) {
                QSqlQuery q("SELECT count(*) FROM UnFinishedWord1", db);
                if (q.next()) saved = q.value(0).toInt();
            }
        }
        // Called after the block has destroyed db, so no handle to the connection remains when it
        // is removed.
        QSqlDatabase::removeDatabase("saved");
        EXPECT_EQ(count, saved) << "trial " << trial;
    }
    // At least one of the 20 kills must land after a completed save, otherwise the agreement check
    // never ran.
    EXPECT_GT(promised, 0) << "no kill landed after a finished save";
}

TEST_F(WordLessonTest, ListenChooseQueueFile) {
    // writeQueue puts each index on its own CRLF-terminated line, and readQueue parses the same
    // text back. A non-numeric line makes readQueue return no value.
    ASSERT_TRUE(WordProgress::writeQueue({7, 3, 12}));
    QFile file(fx.folder.root() + "data/WZStrList.dat");
    if (!file.exists()) file.setFileName(fx.folder.root() + "Data/WZStrList.dat");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("7\r\n3\r\n12\r\n"));
    EXPECT_EQ(WordProgress::readQueue(), (QList<int>{7, 3, 12}));
    fx.folder.write("Data/WZStrList.dat", "7\r\nx\r\n");
    EXPECT_FALSE(WordProgress::readQueue().has_value());
}

}  // namespace
