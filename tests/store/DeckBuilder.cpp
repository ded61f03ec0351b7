/*
 * Builds deck packages for tests, in memory and on disk. collectionBytes writes a Deck into a
 * fresh SQLite file in a temporary folder and returns the file's bytes, zstdBytes compresses such
 * bytes, and writeZip packs named byte arrays into a zip. writeApkg chains these steps: it zips
 * the collection plain under the older member name with an empty JSON media map, or
 * zstd-compressed under the newer name. databaseBytes takes the same temporary-file route for an
 * arbitrary SQL script. Each builder returns empty bytes or false on failure, so callers test
 * isEmpty rather than inspect errors.
 */
#include "DeckBuilder.h"

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// sqlite3_exec runs the statements in order and stops at the first failing one; its error message
// is dropped, so callers learn only success or failure.
bool exec(sqlite3* db, const QString& sql) {
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Binds the values to the ? placeholders in order. QString values go in as UTF-8 text that SQLite
// copies (SQLITE_TRANSIENT), because utf8 is destroyed at the end of each iteration. Every other
// type goes in through toLongLong as a 64-bit integer.
bool insert(sqlite3* db, const char* sql, const QList<QVariant>& values) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return false;
    for (int i = 0; i < values.size(); ++i) {
        if (values[i].typeId() == QMetaType::QString) {
            const QByteArray utf8 = values[i].toString().toUtf8();
            sqlite3_bind_text(s, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(s, i + 1, values[i].toLongLong());
        }
    }
    // Only a statement that completes in one step counts as success; the statement is finalized
    // either way.
    const bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    return ok;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // An unreadable file yields empty bytes, which is the same value callers treat as failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The temporary folder and its file are deleted when dir goes out of scope, so the bytes must be
// read back before returning.
QByteArray databaseBytes(const QString& script) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.db"));
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) return {};
    const bool ok = exec(db, script);
    // The database is closed before reading, so the file holds all that SQLite wrote.
    sqlite3_close(db);
    return ok ? fileBytes(path) : QByteArray();
}

QByteArray collectionBytes(const Deck& deck, DeckLayout layout) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("collection.db"));
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) return {};
    // The whole build runs in one transaction. ok is chained with &&, so after the first failed
    // step no later statement runs and COMMIT is never reached.
    bool ok = exec(db, QStringLiteral("BEGIN")) &&
              exec(db, QStringLiteral(
                           "CREATE TABLE notes (id integer primary key, guid text not null, "
                           "mid integer not null, mod integer not null, usn integer not null, "
                           "tags text not null, flds text not null, sfld integer not null, "
                           "csum integer not null, flags integer not null, data text not null)"));
    // In the older layout all note types live in one compact JSON object in the single col row. It
    // is keyed by the type id as a string, and each type lists its fields as {name, ord} in list
    // order.
    if (layout == DeckLayout::Older) {
        QJsonObject models;
        for (const DeckNoteType& t : deck.types) {
            QJsonArray flds;
            for (int i = 0; i < t.fields.size(); ++i)
                flds.append(QJsonObject{{"name", t.fields[i]}, {"ord", i}});
            models.insert(QString::number(t.id),
                          QJsonObject{{"id", t.id}, {"name", t.name}, {"flds", flds}});
        }
        // Apart from models, the col row gets fixed values, with decks as an empty JSON object.
        ok = ok &&
             exec(db, QStringLiteral("CREATE TABLE col (id integer primary key, crt integer, "
                                     "mod integer, ver integer, models text, decks text)")) &&
             insert(db, "INSERT INTO col VALUES (1, 0, 0, 11, ?, '{}')",
                    {QString::fromUtf8(QJsonDocument(models).toJson(QJsonDocument::Compact))});
    } else {
        // In the newer layout each type gets one notetypes row and each field one fields row, with
        // ord set to the field's index and config left as an empty blob.
        ok = ok &&
             exec(db, QStringLiteral("CREATE TABLE notetypes (id integer not null primary key, "
                                     "name text not null, mtime_secs integer not null, usn "
                                     "integer not null, config blob not null)")) &&
             exec(db, QStringLiteral("CREATE TABLE fields (ntid integer not null, ord integer "
                                     "not null, name text not null, config blob not null, "
                                     "primary key (ntid, ord))"));
        for (const DeckNoteType& t : deck.types) {
            ok = ok && insert(db, "INSERT INTO notetypes VALUES (?, ?, 0, 0, x'')", {t.id, t.name});
            for (int i = 0; i < t.fields.size(); ++i)
                ok = ok &&
                     insert(db, "INSERT INTO fields VALUES (?, ?, ?, x'')", {t.id, i, t.fields[i]});
        }
    }
    // Note ids start at this value and grow by one per note, so they follow the order of
    // deck.notes.
    qint64 id = 1700000000000;
    for (const DeckNote& n : deck.notes) {
        // Fields are stored as one string joined by the 0x1F separator; for example {"a", "b"}
        // becomes a, 0x1F, b.
        const QString flds = n.fields.join(QChar(0x1F));
        // The guid and the other unlisted columns get the same fixed values for every note.
        ok = ok && insert(db, "INSERT INTO notes VALUES (?, 'g', ?, 0, 0, '', ?, 0, 0, 0, '')",
                          {id++, n.type, flds});
    }
    ok = ok && exec(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
    return ok ? fileBytes(path) : QByteArray();
}

QByteArray zstdBytes(const QByteArray& bytes) {
    // ZSTD_compressBound gives the worst-case output size, so one ZSTD_compress call at level 3
    // always fits. The buffer is then cut to the real length.
    QByteArray out(qsizetype(ZSTD_compressBound(size_t(bytes.size()))), Qt::Uninitialized);
    const size_t n =
        ZSTD_compress(out.data(), size_t(out.size()), bytes.constData(), size_t(bytes.size()), 3);
    if (ZSTD_isError(n)) return {};
    out.truncate(qsizetype(n));
    return out;
}

bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& members) {
    // The old file is removed and the archive opened with ZIP_TRUNCATE, so no member from an
    // earlier archive at this path survives.
    QFile::remove(path);
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return false;
    // libzip reads the buffers when it closes the archive: keep them until then.
    QList<QByteArray> kept;
    // Each member's bytes are kept alive in kept, and the buffer source points at them; with freep
    // set to 0, libzip does not take ownership.
    for (const auto& [name, bytes] : members) {
        kept << bytes;
        zip_source_t* source =
            zip_source_buffer(zip, kept.back().constData(), zip_uint64_t(bytes.size()), 0);
        // If a member cannot be added, the unattached source is freed and the archive is discarded
        // without being written.
        if (!source || zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
    }
    // The members are written here, in the order they were added.
    return zip_close(zip) == 0;
}

bool writeApkg(const QString& path, const Deck& deck, DeckLayout layout) {
    const QByteArray db = collectionBytes(deck, layout);
    if (db.isEmpty()) return false;
    if (layout == DeckLayout::Older)
        return writeZip(path, {{QStringLiteral("collection.anki2"), db},
                               {QStringLiteral("media"), QByteArray("{}")}});
    return writeZip(path, {{QStringLiteral("collection.anki21b"), zstdBytes(db)}});
}
