/*
 * Keeps track of which learner entries need a new clip and stores the clips made for them, all
 * through SQL on the entry and clip tables a LibraryKind names. waitingSql builds the shared left
 * join: it finds entries with no clip row, or whose clip's Spanish or Chinese column differs from
 * the entry's stored text. pending pages through that join by ID and pendingCount counts it. store
 * writes clips back only while the entry text is unchanged, and removeOrphans deletes clip rows
 * whose entry is gone.
 */
#include "store/UserClips.h"

#include <QSqlQuery>
#include <QVariant>

namespace UserClips {

namespace {

// Entries without a clip row, or whose clip was made from another text.
QString waitingSql(const LibraryKind& kind, const QString& what, const QString& tail) {
    // IS NOT treats NULL as an ordinary value: a NULL clip text against a stored text counts as
    // different, and two NULLs count as equal.
    return QStringLiteral(
               "select %1 From %2 e left join %3 c on c.ID = e.ID "
               "Where (c.ID is null or c.Spanish is not e.%4 or c.Chinese is not e.%5) "
               "%6")
        .arg(what, kind.entryTable, kind.clipTable, kind.textField, kind.meaningField, tail);
}

}  // namespace

QList<Pending> pending(QSqlDatabase& db, const LibraryKind& kind, qint64 afterId, int limit) {
    QList<Pending> found;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // This is keyset paging: passing the last ID returned as afterId gets the next page without
    // skipping or repeating rows.
    q.prepare(waitingSql(kind,
                         QStringLiteral("e.ID, e.%1, e.%2, c.ID is null or c.Spanish is not e.%1, "
                                        "c.ID is null or c.Chinese is not e.%2")
                             .arg(kind.textField, kind.meaningField),
                         QStringLiteral("and e.ID > ? Order by e.ID limit ?")));
    q.addBindValue(afterId);
    q.addBindValue(limit);
    if (!q.exec()) return found;
    while (q.next())
        found << Pending{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                         q.value(3).toBool(), q.value(4).toBool()};
    return found;
}

int pendingCount(QSqlDatabase& db, const LibraryKind& kind) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The empty tail leaves the %6 slot blank. A failed query or a missing row gives -1.
    if (!q.exec(waitingSql(kind, QStringLiteral("count(*)"), {})) || !q.next()) return -1;
    return q.value(0).toInt();
}

bool store(QSqlDatabase& db, const LibraryKind& kind, const QList<Made>& made) {
    if (!db.transaction()) return false;
    bool ok = true;
    {
        // The clip row takes the entry's text from the entry itself, and only while it is still
        // the text the clip was made from.
        const auto upsert = [&](const QString& source, const QString& textColumn,
                                const QString& soundColumn) {
            // The insert selects from the entry table, so no row is written when the entry is gone
            // or when its text, with NULL read as '', no longer equals the text the clip was made
            // for. On an existing clip row, only the text and sound columns change.
            return QStringLiteral(
                       "insert into %1 (ID, %2, %3) select ID, %4, ? From %5 "
                       "Where ID = ? and ifnull(%4, '') = ? "
                       "on conflict(ID) do update set %2 = excluded.%2, "
                       "%3 = excluded.%3")
                .arg(kind.clipTable, textColumn, soundColumn, source, kind.entryTable);
        };
        QSqlQuery spanish(db), chinese(db);
        ok = spanish.prepare(
                 upsert(kind.textField, QStringLiteral("Spanish"), QStringLiteral("Sound_Vq"))) &&
             chinese.prepare(
                 upsert(kind.meaningField, QStringLiteral("Chinese"), QStringLiteral("Sound_Chi")));
        for (const Made& m : made) {
            // After the first failure no further statement runs, and the whole batch is rolled
            // back below.
            if (!ok) break;
            const auto put = [&](QSqlQuery& q, const QByteArray& clip, const QString& text) {
                q.addBindValue(clip);
                q.addBindValue(m.entry.id);
                // Never a null string: that would bind NULL and match nothing.
                q.addBindValue(text.isNull() ? QStringLiteral("") : text);
                return q.exec();
            };
            // Each side is written only when its optional holds a value, and a failed Spanish
            // write keeps the Chinese one from running.
            if (m.spanish) ok = put(spanish, *m.spanish, m.entry.text);
            if (ok && m.chinese) ok = put(chinese, *m.chinese, m.entry.meaning);
        }
    }
    // A failed commit also rolls back and returns false.
    if (ok && db.commit()) return true;
    db.rollback();
    return false;
}

bool removeOrphans(QSqlDatabase& db, const LibraryKind& kind) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("delete from %1 Where ID not in (select ID From %2)")
                      .arg(kind.clipTable, kind.entryTable));
}

}  // namespace UserClips
