#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>

// The figures of the statistics frame, read from the learner's library (ReviewLog, ReviewCard,
// StudyDay) without widgets. Days are local calendar days; the log's times are Unix seconds.
// A library without those tables reads as an empty one.
namespace StudyStats {

// A review is right with grade 2 (hard) or better; a card is mature from an interval of 21 days.
constexpr int kMatureDays = 21;

struct Day {
    QDate date;
    std::array<int, 4> grades{};  // again, hard, good, easy
    int matureReviews = 0;        // reviews of cards whose interval was ≥ 21 days
    int matureRight = 0;
    qint64 seconds = 0;  // study time
    int reviews() const { return grades[0] + grades[1] + grades[2] + grades[3]; }
    int right() const { return grades[1] + grades[2] + grades[3]; }
};

struct Week {
    QDate first, last;
    int matureReviews = 0;
    int matureRight = 0;
};

struct States {
    int fresh = 0, learning = 0, young = 0, mature = 0;  // learning includes relearning
    int total() const { return fresh + learning + young + mature; }
};

// A book of the catalogue (or a user library) against the learner's cards of its kind.
struct Book {
    QString name;
    QString file;    // DBFileName, as the cards name their book
    int kind = 0;    // 0 words, 1 sentences
    int size = 0;    // distinct items in the book
    int met = 0;     // items with a reviewed card
    int mature = 0;  // items whose every card is mature
};

// The days of a range, oldest first, the last one today.
struct Range {
    QList<Day> days;
    int cardsToday = 0;  // cards reviewed today
    bool empty() const;  // no review and no study time in the range
};

struct Overview {
    QList<int> forecast;  // cards due per day from today (today includes the overdue)
    States states;
    QList<Book> books;
    // Scheduled cards due before the end of tomorrow: today's (with the overdue) and tomorrow's.
    int dueTomorrow() const { return forecast.value(0) + forecast.value(1); }
};

// The days of a range for "now" (its date is today): reviews by grade, mature reviews and study
// time per day, and the cards reviewed today.
Range readRange(QSqlDatabase& db, const QDateTime& now, int days);

// The weeks of a range, each seven days ending on the range's last day; the oldest may be short.
QList<Week> weeks(const QList<Day>& days);

// Due forecast for the next days (today first) and cards by state; new cards are not scheduled
// yet (the review brings them in by its daily allowance) and are in no forecast.
Overview readOverview(QSqlDatabase& db, const QDateTime& now, int forecastDays);
// The books' progress: books lists the catalogue's books (name, file, kind, size) to fill in.
QList<Book> readBooks(QSqlDatabase& db, QList<Book> books);

// The catalogue's word and sentence books with their sizes, read through the database registry
// on the calling thread: "Menu_Data" for the list, each book's file read-only under bookAlias,
// the user libraries from library (the learner's file). Missing or unreadable books are left out.
QList<Book> catalogueBooks(const QString& bookAlias, QSqlDatabase& library);

// Unix seconds of the local midnight that starts a day.
qint64 dayStart(const QDate& day);

}  // namespace StudyStats
