/*
 * Reads the statistics frame's figures from an SQLite library through Qt SQL: per-day review
 * counts and study time, weekly mature-review sums, a due forecast with card-state counts,
 * per-book progress, and the catalogue's book list with sizes. Day ranges become an inline VALUES
 * table of local-midnight Unix-second bounds joined against ReviewLog or ReviewCard, so each
 * result row carries an index into the caller's day list. Each reader first checks that its table
 * exists and keeps the zero defaults when a table or query is missing. catalogueBooks opens each
 * book file in turn under one registry alias to count its items.
 */
#include "frames/stats/StudyStats.h"

#include "store/Databases.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <limits>

namespace {

// The mature threshold in seconds, compared against ReviewCard's Due minus LastReview; 21 days
// give 1,814,400.
constexpr qint64 kMatureSeconds = qint64(StudyStats::kMatureDays) * 86400;

// True only when the query succeeds and sqlite_master lists a table of exactly that name; views do
// not count.
bool hasTable(QSqlDatabase& db, const QString& table) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(table);
    return q.exec() && q.next();
}

// The days as a table of (index, start, end) in Unix seconds, written into the statement: the
// engine then walks each day's slice of the time index instead of sorting the rows by day.
QString dayTable(const QList<std::pair<qint64, qint64>>& bounds) {
    // Bounds {(100,200),(200,300)} give "WITH d(i, s, e) AS (VALUES (0,100,200),(1,200,300)) ", so
    // d.i is the position in bounds.
    QStringList rows;
    rows.reserve(bounds.size());
    for (int i = 0; i < bounds.size(); ++i)
        rows << QStringLiteral("(%1,%2,%3)").arg(i).arg(bounds[i].first).arg(bounds[i].second);
    return QStringLiteral("WITH d(i, s, e) AS (VALUES ") + rows.join(',') + QStringLiteral(") ");
}

// Binds the values positionally and returns the first column of the first row; a failed query or
// an empty result gives 0, which callers use like a zero count.
qint64 scalar(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    return q.exec() && q.next() ? q.value(0).toLongLong() : 0;
}

// Lower-cased so readBooks matches ReviewCard's Book to the catalogue's DBFileName regardless of
// case: ("Book1.DAT", 0) and ("book1.dat", 0) both give "book1.dat/0".
QString keyOf(const QString& file, int kind) {
    return file.toLower() + QLatin1Char('/') + QString::number(kind);
}

}  // namespace

namespace StudyStats {

// Local midnight, since a QDateTime built from a date and time is in local time; the next day's
// start closes this day's half-open [start, end) slice.
qint64 dayStart(const QDate& day) {
    return QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
}

// A day counts as used with any review or any recorded study seconds.
bool Range::empty() const {
    for (const Day& d : days)
        if (d.reviews() > 0 || d.seconds > 0) return false;
    return true;
}

Range readRange(QSqlDatabase& db, const QDateTime& now, int days) {
    Range range;
    const QDate today = now.toLocalTime().date();
    QList<std::pair<qint64, qint64>> bounds;
    for (int i = days - 1; i >= 0; --i) {
        Day d;
        d.date = today.addDays(-i);
        range.days << d;
        bounds.push_back({dayStart(d.date), dayStart(d.date.addDays(1))});
    }
    // With no days there is no first day for the StudyDay bounds below, so an empty Range returns
    // here.
    if (days <= 0) return range;

    if (hasTable(db, QStringLiteral("ReviewLog"))) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Grades 0 and 1 count as again, 2 hard, 3 good, 4 and above easy; LastInterval is
        // compared with kMatureDays as days, unlike ReviewCard's seconds. SQLite comparisons yield
        // 0 or 1, so each sum() counts matching rows.
        const QString sql =
            dayTable(bounds) +
            QStringLiteral(
                "SELECT d.i, sum(l.Grade <= 1), sum(l.Grade = 2), sum(l.Grade = 3), "
                "sum(l.Grade >= 4), sum(l.LastInterval >= %1), "
                "sum(l.LastInterval >= %1 AND l.Grade >= 2) "
                "FROM d CROSS JOIN ReviewLog l ON l.Time >= d.s AND l.Time < d.e GROUP BY d.i")
                .arg(kMatureDays);
        if (q.exec(sql)) {
            while (q.next()) {
                // d.i indexes bounds, which has the same size and order as range.days.
                Day& d = range.days[q.value(0).toInt()];
                for (int g = 0; g < 4; ++g) d.grades[size_t(g)] = q.value(1 + g).toInt();
                d.matureReviews = q.value(5).toInt();
                d.matureRight = q.value(6).toInt();
            }
        }
    }
    if (hasTable(db, QStringLiteral("ReviewLog"))) {
        // Each card counts once however often it was graded today.
        range.cardsToday = int(
            scalar(db,
                   QStringLiteral(
                       "SELECT count(DISTINCT CardID) FROM ReviewLog WHERE Time >= ? AND Time < ?"),
                   {dayStart(today), dayStart(today.addDays(1))}));
    }
    if (hasTable(db, QStringLiteral("StudyDay"))) {
        QSqlQuery q(db);
        // StudyDay keys days as ISO text, and ISO dates compared as strings sort in calendar
        // order, so BETWEEN selects the range.
        q.prepare(QStringLiteral("SELECT Day, Seconds FROM StudyDay WHERE Day BETWEEN ? AND ?"));
        q.addBindValue(range.days.first().date.toString(Qt::ISODate));
        q.addBindValue(today.toString(Qt::ISODate));
        if (q.exec()) {
            while (q.next()) {
                const QDate date = QDate::fromString(q.value(0).toString(), Qt::ISODate);
                // A row's slot is its distance in days from the oldest day; rows outside the range
                // are ignored.
                const qint64 index = range.days.first().date.daysTo(date);
                if (index >= 0 && index < range.days.size())
                    range.days[int(index)].seconds = q.value(1).toLongLong();
            }
        }
    }
    return range;
}

// Walks back from the last day in steps of seven and prepends, so the result is oldest first. For
// 30 days the weeks end at indexes 29, 22, 15, 8 and 1; the last of these covers only indexes 0
// and 1.
QList<Week> weeks(const QList<Day>& days) {
    QList<Week> result;
    for (int end = int(days.size()) - 1; end >= 0; end -= 7) {
        Week w;
        const int first = std::max(0, end - 6);
        w.first = days[first].date;
        w.last = days[end].date;
        for (int i = first; i <= end; ++i) {
            w.matureReviews += days[i].matureReviews;
            w.matureRight += days[i].matureRight;
        }
        result.prepend(w);
    }
    return result;
}

Overview readOverview(QSqlDatabase& db, const QDateTime& now, int forecastDays) {
    Overview o;
    // The forecast always holds max(0, forecastDays) zeros, even when ReviewCard is missing.
    o.forecast = QList<int>(std::max(0, forecastDays), 0);
    if (!hasTable(db, QStringLiteral("ReviewCard"))) return o;
    const QDate today = now.toLocalTime().date();

    if (forecastDays > 0) {
        QList<std::pair<qint64, qint64>> bounds;
        for (int i = 0; i < forecastDays; ++i)
            bounds.push_back(
                {i == 0 ? std::numeric_limits<qint64>::min() / 2 : dayStart(today.addDays(i)),
                 dayStart(today.addDays(i + 1))});
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (q.exec(
                dayTable(bounds) +
                QStringLiteral("SELECT d.i, count(*) FROM d CROSS JOIN ReviewCard c "
                               "ON c.Due >= d.s AND c.Due < d.e WHERE c.State <> 0 GROUP BY d.i")))
            while (q.next()) o.forecast[q.value(0).toInt()] = q.value(1).toInt();
    }

    QSqlQuery q(db);
    q.setForwardOnly(true);
    // States 1 and 3 count as learning; state 2 is split into young and mature by its interval Due
    // minus LastReview. A missing LastReview gives an interval of 0, so such a card is young.
    if (q.exec(QStringLiteral("SELECT sum(State = 0), sum(State IN (1, 3)), "
                              "sum(State = 2 AND Due - coalesce(LastReview, Due) < %1), "
                              "sum(State = 2 AND Due - coalesce(LastReview, Due) >= %1) "
                              "FROM ReviewCard")
                   .arg(kMatureSeconds)) &&
        q.next()) {
        o.states = {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()};
    }

    return o;
}

QList<Book> readBooks(QSqlDatabase& db, QList<Book> books) {
    if (!hasTable(db, QStringLiteral("ReviewCard"))) return books;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // An item is met once one of its cards was reviewed, mature when all its cards are.
    QHash<QString, std::pair<int, int>> progress;
    // The inner query reduces cards to one row per item: met is 1 when any card has Reps above 0,
    // and mature is 1 only when every card is in state 2 with an interval of at least 21 days. The
    // outer query sums both per book and kind.
    if (q.exec(QStringLiteral(
                   "SELECT Book, Kind, sum(met), sum(met AND mature) FROM (SELECT Book, Kind, "
                   "max(Reps > 0) AS met, min(State = 2 AND Due - coalesce(LastReview, Due) >= %1) "
                   "AS mature FROM ReviewCard GROUP BY Book, Kind, Item) GROUP BY Book, Kind")
                   .arg(kMatureSeconds))) {
        while (q.next())
            progress[keyOf(q.value(0).toString(), q.value(1).toInt())] = {q.value(2).toInt(),
                                                                          q.value(3).toInt()};
    }
    for (Book& b : books) {
        // A book with no cards gets the default pair (0, 0).
        const auto p = progress.value(keyOf(b.file, b.kind));
        b.met = p.first;
        b.mature = p.second;
    }
    return books;
}

QList<Book> catalogueBooks(const QString& bookAlias, QSqlDatabase& library) {
    QList<Book> books;
    Databases& registry = Databases::instance();
    // Without the catalogue database there is nothing to list, so the result is empty.
    QSqlDatabase menu = registry.database(QStringLiteral("Menu_Data"));
    if (!menu.isOpen()) return books;
    struct Source {
        const char* table;
        int kind;
        const char* items;
    };
    // Word books (kind 0) count distinct DanCi in TB_Word, and sentence books (kind 1) count
    // distinct JuZi in TB_Sentence; the count query runs on each book's own file.
    for (const Source& s :
         {Source{"TB_cBook", 0, "SELECT count(DISTINCT DanCi) FROM TB_Word"},
          Source{"TB_jBook", 1, "SELECT count(DISTINCT JuZi) FROM TB_Sentence"}}) {
        QSqlQuery list(menu);
        // rowid order keeps the catalogue's own order; a failing query skips only that source.
        if (!list.exec(QStringLiteral("SELECT Book, DBFileName FROM %1 ORDER BY rowid")
                           .arg(QLatin1String(s.table))))
            continue;
        while (list.next()) {
            Book b{list.value(0).toString(), list.value(1).toString(), s.kind};
            if (b.file.isEmpty()) continue;
            const QString items = QLatin1String(s.items);
            // The user libraries' row names the learner's own file.
            if (b.file.compare(QStringLiteral("u_Data.dat"), Qt::CaseInsensitive) == 0) {
                // Counted in the learner's library, which is already open, instead of opening a
                // catalogue file.
                b.size = int(scalar(library, items));
            } else {
                // The one alias is pointed at each book file in turn, read-only, under the data
                // folder.
                registry.bind(bookAlias, QStringLiteral("data\\") + b.file,
                              Databases::Access::ReadOnly);
                // A listed file that is not on disk leaves the book out.
                if (!QFileInfo(registry.filePath(bookAlias)).isFile()) continue;
                {
                    QSqlDatabase book = registry.database(bookAlias);
                    if (!book.isOpen()) continue;
                    b.size = int(scalar(book, items));
                }
                registry.release(bookAlias);
            }
            books << b;
        }
    }
    return books;
}

}  // namespace StudyStats
