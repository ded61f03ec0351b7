/*
 * Splits study time into local-day shares and adds them to the StudyDay table. StudyTimeLog
 * measures time on the program clock between writes. Each flush splits the gathered time at local
 * midnights using the wall clock and adds the shares in one transaction. A failed write leaves the
 * time gathered, so the next flush tries again.
 */
#include "store/StudyDays.h"

#include "core/Clock.h"
#include "core/ProgramFolder.h"
#include "store/Databases.h"
#include "store/UserSchema.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace StudyDays {

QList<Share> split(const QDateTime& end, qint64 seconds) {
    QList<Share> shares;
    if (seconds <= 0) return shares;
    // For example, an end at 00:30 with 3600 seconds starts at 23:30 the day before. That gives
    // 1800 seconds for the earlier day and then 1800 for the end's day.
    QDateTime cursor = end.toLocalTime().addSecs(-seconds);
    while (cursor < end) {
        const QDate day = cursor.date();
        const QDateTime midnight = QDateTime(day.addDays(1), QTime(0, 0));
        const QDateTime pieceEnd = std::min(midnight, end);
        const qint64 piece = cursor.secsTo(pieceEnd);
        if (piece > 0) shares << Share{day.toString(Qt::ISODate), piece};
        if (pieceEnd <= cursor) break;  // a clock that cannot move on
        cursor = pieceEnd;
    }
    return shares;
}

std::optional<QString> add(QSqlDatabase& db, const QList<Share>& shares) {
    if (shares.isEmpty()) return std::nullopt;
    // The ON CONFLICT(Day) upsert needs Day to be unique in StudyDay, and it adds to the day's
    // stored seconds rather than replacing them.
    if (!db.transaction()) return db.lastError().text();
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("INSERT INTO StudyDay (Day, Seconds) VALUES (?, ?) ON CONFLICT(Day) "
                       "DO UPDATE SET Seconds = Seconds + excluded.Seconds"));
    for (const Share& share : shares) {
        q.addBindValue(share.day);
        q.addBindValue(share.seconds);
        if (!q.exec()) {
            const QString error = q.lastError().text();
            q.finish();
            db.rollback();
            return error;
        }
    }
    q.finish();
    // A failed commit is rolled back so the connection does not stay inside a transaction.
    if (!db.commit()) {
        const QString error = db.lastError().text();
        db.rollback();
        return error;
    }
    return std::nullopt;
}

qint64 secondsOf(QSqlDatabase& db, const QString& day) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT Seconds FROM StudyDay WHERE Day = ?"));
    q.addBindValue(day);
    // A failed query and a day with no row both give 0.
    return q.exec() && q.next() ? q.value(0).toLongLong() : 0;
}

}  // namespace StudyDays

StudyTimeLog::StudyTimeLog(QString alias, const QString& relativePath)
    : alias_(std::move(alias)), wall_([] { return QDateTime::currentDateTime(); }) {
    Databases::instance().bind(alias_, relativePath, Databases::Access::ReadWrite);
}

void StudyTimeLog::start() {
    // A running log keeps its start, so calling start again does not lose gathered time.
    if (since_ < 0) since_ = Clock::nowMs();
}

void StudyTimeLog::tick() {
    if (since_ >= 0 && Clock::nowMs() - since_ >= 60'000) flush();
}

void StudyTimeLog::flush() {
    if (since_ < 0) return;
    const qint64 seconds = (Clock::nowMs() - since_) / 1000;
    // Less than a full second writes nothing and keeps since_, so the fraction is not lost.
    if (seconds <= 0) return;
    // A missing library is the frames' to report; the time waits for the file to come back.
    if (!QFileInfo(Databases::instance().filePath(alias_)).isFile()) return;
    QSqlDatabase db = Databases::instance().database(alias_);
    if (!db.isOpen()) return;
    if (!upgraded_) {
        // When upgrade returns a value, nothing is written. upgraded_ stays false, so the upgrade
        // is tried again on the next flush.
        if (UserSchema::upgrade(db)) return;
        upgraded_ = true;
    }
    // The wall clock's now is the end of the interval, and on a failed add since_ is left as it
    // is, so the time is written later.
    if (StudyDays::add(db, StudyDays::split(wall_(), seconds))) return;
    // The part of a second not yet written stays for the next write.
    since_ += seconds * 1000;
}

void StudyTimeLog::release() {
    Databases::instance().release(alias_);
    // upgraded_ is reset so the next connection is upgraded again before its first write.
    upgraded_ = false;
}
