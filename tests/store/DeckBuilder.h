#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Writes small deck packages (.apkg) for the deck reader's tests and the import benchmark: a
// collection database in the older layout (note types as JSON in col.models) or the newer one
// (notetypes and fields tables), zipped plain or zstd-compressed.
struct DeckNoteType {
    qint64 id;
    QString name;
    QStringList fields;
};
struct DeckNote {
    qint64 type;
    QStringList fields;  // joined with 0x1F as the notes table keeps them
};
struct Deck {
    QList<DeckNoteType> types;
    QList<DeckNote> notes;
};

enum class DeckLayout { Older, Newer };

// The bytes of an SQLite database made by the statements (separated by ';'); empty on failure.
QByteArray databaseBytes(const QString& script);
// The collection database's bytes; empty on failure.
QByteArray collectionBytes(const Deck& deck, DeckLayout layout);
QByteArray zstdBytes(const QByteArray& bytes);
// A zip of the given members (name, bytes), in order.
bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& members);
// "collection.anki2" in the older layout, or "collection.anki21b" compressed in the newer one.
bool writeApkg(const QString& path, const Deck& deck, DeckLayout layout);
