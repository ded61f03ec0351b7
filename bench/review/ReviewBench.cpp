// The daily review on a large learner's file: 100,000 cards and 1,000,000 review-log rows.
// Each figure is set against a plain SELECT count(*) of the card table in the same run:
//  - the due count ("今日复习：N");
//  - starting a session up to the first card found in its book;
//  - one verdict saved (graded, logged, committed).
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "review/ReviewItems.h"
#include "review/ReviewRecorder.h"
#include "review/ReviewSession.h"
#include "review/ReviewStore.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StoreKeys.h"
#include "store/UserSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Each word gets two cards, one per direction, so the library holds 100,000 cards.
constexpr int kWords = 50000;  // two cards each
constexpr int kLogRows = 1000000;
// A fixed clock. The due dates below and every store, session and recorder call use it, so the due
// count is the same whatever the real date.
constexpr qint64 kNow = 1780000000;
constexpr qint64 kDay = 86400;

// The same text is built for the book rows, the card items and the verdicts, so a verdict on
// word(i) finds that word's cards.
QString word(int i) {
    return QStringLiteral("palabra%1").arg(i);
}

// Lessons take 50 words each: word 120 goes to "L2".
void makeBook() {
    Databases::instance().bind("Word_Data", "Data\\bench.dat", Databases::Access::Create);
    QSqlDatabase db = Databases::instance().database("Word_Data");
    Schema::create(db, Schema::Kind::WordBook);
    // One transaction around all 50,000 inserts, so they are written in a single commit.
    db.transaction();
    QSqlQuery q(db);
    q.prepare("INSERT INTO TB_Word (DanCi, YinBiao, CiXing, CiYi, Lesson) VALUES (?,?,?,?,?)");
    for (int i = 0; i < kWords; ++i) {
        q.addBindValue(StoreKeys::encipher(StoreKeys::Field::DanCi, word(i)));
        q.addBindValue("[pa]");
        q.addBindValue("f.");
        q.addBindValue(StoreKeys::encipher(StoreKeys::Field::CiYi, QStringLiteral("词%1").arg(i)));
        q.addBindValue(QStringLiteral("L%1").arg(i / 50));
        q.exec();
    }
    db.commit();
}

// Cards of every word in both directions: a tenth new, the rest reviewed with due dates from a
// month ago to a year ahead; the log spread over the past year.
void makeLibrary() {
    Databases::instance().bind("User_Data", "Data\\u_Data.dat", Databases::Access::Create);
    QSqlDatabase db = Databases::instance().database("User_Data");
    Schema::create(db, Schema::Kind::User);
    UserSchema::upgrade(db);
    // A fixed seed, so every run builds the same library and the same due count.
    QRandomGenerator random(7);
    db.transaction();
    QSqlQuery q(db);
    q.prepare(
        "INSERT INTO ReviewCard (Book, Kind, Item, Direction, State, Due, Stability, Difficulty, "
        "Reps, Lapses, Step, LastReview, Added) VALUES ('bench.dat', 0, ?, ?, ?, ?, ?, ?, ?, 0, "
        "0, ?, ?)");
    for (int i = 0; i < kWords; ++i) {
        const QString item = StoreKeys::encipher(StoreKeys::Field::DanCi, word(i));
        for (int direction = 0; direction < 2; ++direction) {
            // About one card in ten stays new: state 0, due 0, zero stability and difficulty, reps
            // 0 and a null LastReview.
            const bool fresh = random.bounded(10) == 0;
            const double stability = 1 + random.bounded(200.0);
            // The offset runs from -30 to 364 days, so only the reviewed cards with an offset of
            // zero or less are due at kNow.
            const qint64 due = kNow + random.bounded(-30, 365) * kDay;
            q.addBindValue(item);
            q.addBindValue(direction);
            q.addBindValue(fresh ? 0 : 2);
            q.addBindValue(fresh ? 0 : due);
            q.addBindValue(fresh ? 0.0 : stability);
            q.addBindValue(fresh ? 0.0 : 1 + random.bounded(9.0));
            q.addBindValue(fresh ? 0 : 1 + random.bounded(20));
            // The last review is the due date less the stability in whole days, and never later
            // than a day before kNow. For example, a due date 10 days ahead with stability 50.7
            // gives 40 days ago.
            const qint64 last = std::min(due - qint64(stability) * kDay, kNow - kDay);
            q.addBindValue(fresh ? QVariant() : QVariant(last));
            q.addBindValue(kNow - 400 * kDay);
            q.exec();
        }
    }
    // The card statement is replaced on the same query. The log rows share fixed figures and
    // differ only in card, time and grade.
    q.prepare(
        "INSERT INTO ReviewLog (CardID, Time, Grade, State, LastInterval, ScheduledDays, "
        "Stability, Difficulty, Due, Source) VALUES (?, ?, ?, 2, 3, 7, 5.0, 5.0, ?, 3)");
    for (int i = 0; i < kLogRows; ++i) {
        const qint64 t = kNow - random.bounded(365 * kDay);
        // The card ID is drawn from 1 to 100,000, the number of cards inserted above.
        q.addBindValue(1 + random.bounded(2 * kWords));
        q.addBindValue(t);
        q.addBindValue(1 + random.bounded(4));
        q.addBindValue(t + 7 * kDay);
        q.exec();
    }
    db.commit();
}

// Takes a copy, so the caller's order is kept. It needs at least one value, and for an even count
// it returns the upper middle value.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The run counts used below (21, 11 and 51) are odd, so the median is a single measured run.
double timed(int runs, const std::function<void(int)>& work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work(i);
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

int plainCount() {
    QSqlQuery q(Databases::instance().database("User_Data"));
    q.exec("SELECT count(*) FROM ReviewCard");
    // -1 when the count returns no row.
    return q.next() ? q.value(0).toInt() : -1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    ProgramFolder::setRoot(folder.path());
    Settings settings(folder.path() + "/Config.ini");
    makeBook();
    makeLibrary();
    // Released and bound again read-write, so the timed calls run on a fresh connection rather
    // than the one that built the file.
    Databases::instance().release("User_Data");
    Databases::instance().bind("User_Data", "Data\\u_Data.dat", Databases::Access::ReadWrite);

    review::ReviewStore store("User_Data");
    const review::Fsrs fsrs;
    const int cards = plainCount();
    const int due = store.dueCount(kNow);
    // Every figure is printed as a ratio to this median of plain counts.
    const double floor = timed(21, [](int) { plainCount(); });

    const double count = timed(21, [&store](int) { store.dueCount(kNow); });
    std::printf("  %d cards, %d due now, %d log rows\n", cards, due, kLogRows);
    std::printf(
        "GOAL review due count: %.2f ms (%.2f vs SELECT count(*) %.2f ms, target <= 20 ms)\n",
        count, count / floor, floor);

    review::ReviewItems items("User_Data", settings);
    const double start = timed(11, [&](int) {
        // The session start includes reading the last day's figures, as well as building the
        // session.
        store.figures(kNow - kDay, kNow);
        review::ReviewSession session(store, items, fsrs);
        session.start(kNow, 20);
        if (!session.next(kNow)) std::printf("  no first card!\n");
    });
    std::printf(
        "GOAL review session start to the first card: %.2f ms (%.2f vs SELECT count(*), "
        "target <= 50 ms)\n",
        start, start / floor);

    // The recorder's clock returns kNow, so its saved times agree with the library's dates.
    review::ReviewRecorder recorder("User_Data", settings, [] { return kNow; });
    const double verdict = timed(51, [&recorder](int i) {
        // Run i grades word i*97 mod 50,000: run 1 grades palabra97 and run 50 grades palabra4850.
        // Since 97 does not divide 50,000, no word repeats within the 51 runs. Every run whose
        // index is divisible by 3 passes false as the first flag.
        recorder.verdict({review::Source::Recall,
                          "Word_Data",
                          word(i * 97 % kWords),
                          {i % 3 != 0, false, 8000}});
    });
    std::printf(
        "GOAL review one verdict saved: %.3f ms (%.2f vs SELECT count(*), target <= 2 ms)\n",
        verdict, verdict / floor);
    // Closes every bound database before the temporary folder is removed.
    Databases::instance().reset();
    return 0;
}
