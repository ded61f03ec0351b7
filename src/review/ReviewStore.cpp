/*
 * Keeps the review cards and the review log in the learner's library. Every public call first runs
 * open(), which checks the connection and upgrades the schema, and returns an empty result on any
 * problem. grade() is the one writer: in one transaction it adds the card if missing, reads it,
 * advances it with Fsrs, writes it back, appends a log row and adds the companion card. It rolls
 * back at the first failure. The readers build Card values through cardFrom, whose column
 * positions follow kCardColumns.
 */
#include "review/ReviewStore.h"

#include "store/Databases.h"
#include "store/UserSchema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <utility>

namespace review {

namespace {

// The order here is the index order cardFrom reads; a column added or moved must change both.
const QString kCardColumns = QStringLiteral(
    "ID, Book, Kind, Item, Direction, State, Due, Stability, Difficulty, Reps, Lapses, Step, "
    "LastReview, Added");

Card cardFrom(const QSqlQuery& q) {
    Card c;
    c.id = q.value(0).toLongLong();
    c.key.book = q.value(1).toString();
    c.key.kind = static_cast<ItemKind>(q.value(2).toInt());
    c.key.item = q.value(3).toString();
    c.key.direction = static_cast<Direction>(q.value(4).toInt());
    c.memory.state = static_cast<CardState>(q.value(5).toInt());
    c.memory.due = q.value(6).toLongLong();
    c.memory.stability = q.value(7).toDouble();
    c.memory.difficulty = q.value(8).toDouble();
    c.memory.reps = q.value(9).toInt();
    c.memory.lapses = q.value(10).toInt();
    c.memory.step = q.value(11).toInt();
    // A NULL LastReview leaves lastReview unset rather than zero.
    if (!q.value(12).isNull()) c.memory.lastReview = q.value(12).toLongLong();
    c.added = q.value(13).toLongLong();
    return c;
}

void bindKey(QSqlQuery& q, const CardKey& key) {
    q.bindValue(QStringLiteral(":book"), key.book);
    q.bindValue(QStringLiteral(":kind"), static_cast<int>(key.kind));
    q.bindValue(QStringLiteral(":item"), key.item);
    q.bindValue(QStringLiteral(":dir"), static_cast<int>(key.direction));
}

// A new card for the key unless it has one.
bool insertNew(QSqlQuery& q, const CardKey& key, qint64 now) {
    // Only the key and Added are written; every other column is left to the table's defaults.
    q.prepare(
        QStringLiteral("INSERT OR IGNORE INTO ReviewCard (Book, Kind, Item, Direction, Added) "
                       "VALUES (:book, :kind, :item, :dir, :added)"));
    bindKey(q, key);
    q.bindValue(QStringLiteral(":added"), now);
    return q.exec();
}

const QString kKeyMatch =
    QStringLiteral("Book = :book AND Kind = :kind AND Item = :item AND Direction = :dir");

}  // namespace

ReviewStore::ReviewStore(QString alias) : alias_(std::move(alias)) {}

QSqlDatabase ReviewStore::db() {
    return Databases::instance().database(alias_);
}

std::optional<QString> ReviewStore::open() {
    // Asked at every use: a restore may have put an older file in place since the last one.
    QSqlDatabase d = db();
    if (!d.isOpen()) return QStringLiteral("无法打开资料文件");
    return UserSchema::upgrade(d);
}

std::optional<Card> ReviewStore::find(const CardKey& key) {
    // open() returns a problem when there is one, so a set value means stop.
    if (open()) return std::nullopt;
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT %1 FROM ReviewCard WHERE %2").arg(kCardColumns, kKeyMatch));
    bindKey(q, key);
    if (!q.exec() || !q.next()) return std::nullopt;
    return cardFrom(q);
}

std::optional<Card> ReviewStore::grade(const CardKey& key, Grade g, Source source, qint64 now,
                                       const Fsrs& fsrs, const std::optional<CardKey>& companion) {
    if (const std::optional<QString> problem = open()) {
        lastError_ = *problem;
        return std::nullopt;
    }
    QSqlDatabase d = db();
    // Everything below, up to the companion insert, commits or rolls back together.
    if (!d.transaction()) {
        lastError_ = d.lastError().text();
        return std::nullopt;
    }
    // The statement's own error: the connection's says nothing about a failed query.
    auto failed = [this, &d](const QString& error) -> std::optional<Card> {
        lastError_ = error;
        d.rollback();
        return std::nullopt;
    };
    {
        QSqlQuery add(d);
        // Run before the select, so the select below finds the row whether the card already
        // existed or was just made.
        if (!insertNew(add, key, now)) return failed(add.lastError().text());
    }
    Card card;
    {
        QSqlQuery q(d);
        q.prepare(
            QStringLiteral("SELECT %1 FROM ReviewCard WHERE %2").arg(kCardColumns, kKeyMatch));
        bindKey(q, key);
        if (!q.exec()) return failed(q.lastError().text());
        if (!q.next()) return failed(QStringLiteral("the card was not found after it was added"));
        card = cardFrom(q);
    }
    // The memory before grading is kept for the log's state and for the last interval.
    const CardMemory before = card.memory;
    card.memory = fsrs.next(before, now, g);
    // The interval the card had been given, in whole days: last review at 0 and due at 864000
    // gives 10. It is 0 unless the card was in Review with a last review.
    const qint64 lastInterval = before.state == CardState::Review && before.lastReview
                                    ? std::max<qint64>(0, (before.due - *before.lastReview) / 86400)
                                    : 0;

    QSqlQuery up(d);
    up.prepare(QStringLiteral(
        "UPDATE ReviewCard SET State = :state, Due = :due, Stability = :s, Difficulty = :d, "
        "Reps = :reps, Lapses = :lapses, Step = :step, LastReview = :last WHERE ID = :id"));
    const CardMemory& m = card.memory;
    up.bindValue(QStringLiteral(":state"), static_cast<int>(m.state));
    up.bindValue(QStringLiteral(":due"), static_cast<qint64>(m.due));
    up.bindValue(QStringLiteral(":s"), m.stability);
    up.bindValue(QStringLiteral(":d"), m.difficulty);
    up.bindValue(QStringLiteral(":reps"), m.reps);
    up.bindValue(QStringLiteral(":lapses"), m.lapses);
    up.bindValue(QStringLiteral(":step"), m.step);
    // LastReview is the grading time rather than a field of the new memory.
    up.bindValue(QStringLiteral(":last"), now);
    up.bindValue(QStringLiteral(":id"), card.id);
    if (!up.exec()) return failed(up.lastError().text());

    QSqlQuery log(d);
    log.prepare(QStringLiteral(
        "INSERT INTO ReviewLog (CardID, Time, Grade, State, LastInterval, ScheduledDays, "
        "Stability, Difficulty, Due, Source) VALUES (:card, :time, :grade, :state, :last, "
        ":days, :s, :d, :due, :source)"));
    log.bindValue(QStringLiteral(":card"), card.id);
    log.bindValue(QStringLiteral(":time"), now);
    log.bindValue(QStringLiteral(":grade"), static_cast<int>(g));
    // The log keeps the state before grading, which figures() counts to find first reviews.
    log.bindValue(QStringLiteral(":state"), static_cast<int>(before.state));
    log.bindValue(QStringLiteral(":last"), lastInterval);
    log.bindValue(QStringLiteral(":days"), m.scheduledDays);
    log.bindValue(QStringLiteral(":s"), m.stability);
    log.bindValue(QStringLiteral(":d"), m.difficulty);
    log.bindValue(QStringLiteral(":due"), static_cast<qint64>(m.due));
    log.bindValue(QStringLiteral(":source"), static_cast<int>(source));
    if (!log.exec()) return failed(log.lastError().text());
    // Added inside the same transaction, so a failure here rolls back the grade and the log too.
    if (companion) {
        QSqlQuery add(d);
        if (!insertNew(add, *companion, now)) return failed(add.lastError().text());
    }
    // A failed commit also rolls back and reports the connection's error.
    if (!d.commit()) return failed(d.lastError().text());
    return card;
}

int ReviewStore::dueCount(qint64 now) {
    if (open()) return 0;
    QSqlQuery q(db());
    // State <> 0 leaves out new cards, whose due is 0 and would otherwise always count.
    q.prepare(QStringLiteral("SELECT count(*) FROM ReviewCard WHERE Due <= :now AND State <> 0"));
    q.bindValue(QStringLiteral(":now"), now);
    // A failed query reads as zero due cards.
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

std::vector<Card> ReviewStore::cards(const QString& where, const QVariantList& params) {
    std::vector<Card> out;
    if (open()) return out;
    QSqlQuery q(db());
    q.setForwardOnly(true);
    // The condition is spliced into the SQL text, and its values are bound by position in the
    // order of params.
    q.prepare(QStringLiteral("SELECT %1 FROM ReviewCard WHERE %2").arg(kCardColumns, where));
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) return out;
    while (q.next()) out.push_back(cardFrom(q));
    return out;
}

std::vector<Card> ReviewStore::dueOrder(qint64 now) {
    std::vector<Card> out;
    if (open()) return out;
    QSqlQuery q(db());
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT ID, Due, Stability, LastReview FROM ReviewCard "
                       "WHERE Due <= ? AND State <> 0"));
    q.addBindValue(now);
    if (!q.exec()) return out;
    while (q.next()) {
        Card c;
        c.id = q.value(0).toLongLong();
        // The State column is not read; each entry carries Review, and only ID, Due, Stability and
        // LastReview are meant to be used.
        c.memory.state = CardState::Review;
        c.memory.due = q.value(1).toLongLong();
        c.memory.stability = q.value(2).toDouble();
        if (!q.value(3).isNull()) c.memory.lastReview = q.value(3).toLongLong();
        out.push_back(c);
    }
    return out;
}

std::optional<Card> ReviewStore::card(qint64 id) {
    std::vector<Card> found = cards(QStringLiteral("ID = ?"), {id});
    if (found.empty()) return std::nullopt;
    return found.front();
}

// The inner query picks the limit lowest IDs and the outer query sorts them; limit 20 with 50 new
// cards returns the 20 oldest.
std::vector<Card> ReviewStore::newCards(int limit) {
    // A card is new until its first grade gives it a due time, so Due = 0 finds them by index;
    // IDs follow the order they were added in.
    return cards(QStringLiteral("ID IN (SELECT ID FROM ReviewCard WHERE Due = 0 AND State = 0 "
                                "ORDER BY ID LIMIT ?) ORDER BY ID"),
                 {limit});
}

DayFigures ReviewStore::figures(qint64 from, qint64 to) {
    DayFigures f;
    if (open()) return f;
    QSqlQuery q(db());
    // A sum of a comparison counts the rows where it holds, and coalesce turns the NULL sum of no
    // rows into 0. State = 0 counts reviews of cards that were new before that grade.
    q.prepare(
        QStringLiteral("SELECT count(*), coalesce(sum(Grade = 1), 0), "
                       "coalesce(sum(State = 0), 0) FROM ReviewLog "
                       "WHERE Time >= :from AND Time < :to"));
    q.bindValue(QStringLiteral(":from"), from);
    q.bindValue(QStringLiteral(":to"), to);
    if (q.exec() && q.next()) {
        f.reviews = q.value(0).toInt();
        f.again = q.value(1).toInt();
        f.newCards = q.value(2).toInt();
    }
    return f;
}

}  // namespace review
