#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The figures' tests run in Madrid's zone, so a day across midnight and the 23-hour day of the
// spring clock change (2026-03-29) are fixed facts.
namespace StatsFixture {

// Local wall time in the test zone as Unix seconds ("2026-03-29T23:30:00").
qint64 at(const QString& local);
QDateTime local(const QString& text);

// A connection of its own to a fresh in-memory library at the current schema.
QSqlDatabase memoryLibrary(const QString& name);

struct CardRow {
    QString book;
    int kind;
    QString item;  // stored as is (tests of the figures need no cipher)
    int direction;
    int state;
    QString due;         // local time
    QString lastReview;  // local time, empty for none
    int reps;
};
// Inserts a card and returns its ID.
qint64 addCard(QSqlDatabase& db, const CardRow& card);
void addReview(QSqlDatabase& db, qint64 card, const QString& time, int grade, int lastInterval,
               int scheduledDays = 0);
void addStudyDay(QSqlDatabase& db, const QString& day, qint64 seconds);

}  // namespace StatsFixture
