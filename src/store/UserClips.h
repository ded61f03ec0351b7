#pragma once

#include "store/UserLibrary.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The clips of the learner's entries (the library kind's clip table, one row per entry ID).
// A clip belongs to the stored text it was made from: an entry whose text differs from its
// clip's (or that has none) waits for a new one. All calls run on the connection given, which
// belongs to the calling thread.
namespace UserClips {

// An entry waiting for a clip, with its stored (enciphered) texts.
struct Pending {
    qint64 id = 0;
    QString text;     // DanCi / JuZi as stored
    QString meaning;  // CiYi / JuYi as stored
    bool needsSpanish = false;
    bool needsChinese = false;
};

// Entries waiting, in ID order after afterId, at most limit of them.
QList<Pending> pending(QSqlDatabase& db, const LibraryKind& kind, qint64 afterId, int limit);
// How many entries wait; -1 when the tables cannot be read.
int pendingCount(QSqlDatabase& db, const LibraryKind& kind);

// A made clip: empty bytes when the text has nothing to say (it is not tried again).
struct Made {
    Pending entry;
    std::optional<QByteArray> spanish;
    std::optional<QByteArray> chinese;
};
// Stores the clips in one transaction, each only if its entry still holds the text it was made
// from (an entry changed meanwhile waits for the next one). False when the store failed.
bool store(QSqlDatabase& db, const LibraryKind& kind, const QList<Made>& made);

// Removes the clips of entries that are gone; false when that failed.
bool removeOrphans(QSqlDatabase& db, const LibraryKind& kind);

}  // namespace UserClips
