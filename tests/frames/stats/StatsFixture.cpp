/*
 * Helpers for the statistics tests: they turn local wall-clock text into Unix seconds in Madrid's
 * zone, open a named in-memory SQLite library upgraded to the current user schema, and insert
 * cards, review log rows and study days through bound values. A failing insert is recorded as a
 * test failure rather than thrown, so the calling test goes on and reports it.
 */
#include "StatsFixture.h"

#include "store/UserSchema.h"

#include <gtest/gtest.h>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <ctime>

namespace {

// Before any test (and before Qt reads the zone): every figure below is in Madrid's time.
const bool kZone = [] {
    // Runs during static initialization, before main and any test, so every local time below
    // follows Madrid's rules, including the 23-hour day of 03-29.
    qputenv("TZ", "Europe/Madrid");
    tzset();
    return true;
}();

void run(QSqlQuery& q) {
    if (!q.exec()) ADD_FAILURE() << q.lastError().text().toStdString();
}

}  // namespace

namespace StatsFixture {

QDateTime local(const QString& text) {
    // Text without an offset parses as local time; an invalid result is flagged but still
    // returned.
    const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    EXPECT_TRUE(t.isValid()) << text.toStdString();
    return t;
}

qint64 at(const QString& text) {
    return local(text).toSecsSinceEpoch();
}

QSqlDatabase memoryLibrary(const QString& name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    EXPECT_TRUE(db.open());
    // upgrade returns an optional error; no value means the schema reached the current version.
    EXPECT_FALSE(UserSchema::upgrade(db).has_value());
    return db;
}

qint64 addCard(QSqlDatabase& db, const CardRow& c) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO ReviewCard (Book, Kind, Item, Direction, State, Due, LastReview, Reps, Added) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"));
    // Values bind in the order of the column list; an empty lastReview binds NULL, and Added is
    // always 0.
    for (const QVariant& v :
         {QVariant(c.book), QVariant(c.kind), QVariant(c.item), QVariant(c.direction),
          QVariant(c.state), QVariant(at(c.due)),
          c.lastReview.isEmpty() ? QVariant() : QVariant(at(c.lastReview)), QVariant(c.reps)})
        q.addBindValue(v);
    run(q);
    return q.lastInsertId().toLongLong();
}

void addReview(QSqlDatabase& db, qint64 card, const QString& time, int grade, int lastInterval,
               int scheduledDays) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO ReviewLog (CardID, Time, Grade, State, LastInterval, ScheduledDays, "
        "Stability, Difficulty, Due) VALUES (?, ?, ?, 2, ?, ?, 1, 5, 0)"));
    for (const QVariant& v : {QVariant(card), QVariant(at(time)), QVariant(grade),
                              QVariant(lastInterval), QVariant(scheduledDays)})
        q.addBindValue(v);
    run(q);
}

void addStudyDay(QSqlDatabase& db, const QString& day, qint64 seconds) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO StudyDay (Day, Seconds) VALUES (?, ?)"));
    q.addBindValue(day);
    q.addBindValue(seconds);
    run(q);
}

}  // namespace StatsFixture
