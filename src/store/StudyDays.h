#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

// The study time per local day (StudyDay in the learner's library). The main window keeps the
// time of the run; this adds it to the days it fell on.
namespace StudyDays {

struct Share {
    QString day;  // yyyy-MM-dd, local
    qint64 seconds;
};

// The seconds of the interval that ends at end, cut at each local midnight; oldest day first.
QList<Share> split(const QDateTime& end, qint64 seconds);

// Adds the shares to their days in one transaction; nothing on success, else the engine's words.
std::optional<QString> add(QSqlDatabase& db, const QList<Share>& shares);

// Seconds stored for a day (0 when none or unreadable).
qint64 secondsOf(QSqlDatabase& db, const QString& day);

}  // namespace StudyDays

// Writes the run's study time into the library now and then: the main window ticks it and it
// writes at most once a minute, and at every flush. Time is measured on the program clock, so a
// change of the wall clock does not add or lose minutes; the wall clock only names the days.
class StudyTimeLog {
  public:
    // Binds alias read-write to the library file (relative to the program folder), a connection
    // kept for this log alone so the frames' releases do not reopen the file every minute.
    StudyTimeLog(QString alias, const QString& relativePath);

    void start();
    // Writes when a minute or more has gathered.
    void tick();
    // Writes what has gathered now (close, frame change).
    void flush();
    // Closes the connection (before the library file is replaced).
    void release();

    // The wall clock used to name the days (tests move it).
    void setWallClock(std::function<QDateTime()> now) { wall_ = std::move(now); }

  private:
    QString alias_;
    std::function<QDateTime()> wall_;
    qint64 since_ = -1;  // program clock ms of the last write
    bool upgraded_ = false;
};
