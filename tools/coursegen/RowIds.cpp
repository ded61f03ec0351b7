/*
 * Hashes book and lesson with SHA-1 to pick the lesson's id block, and a row's position then
 * offsets into that block.
 */
#include "RowIds.h"

#include <QCryptographicHash>

namespace coursegen {

qint64 rowBlockOf(const QString& book, const QString& lesson) {
    const QByteArray hash =
        QCryptographicHash::hash((book + '/' + lesson).toUtf8(), QCryptographicHash::Sha1);
    const auto byte = [&](int i) { return qint64(quint8(hash[i])); };
    // Keeps 20 of the 24 hash bits, so a block times 2048 stays below 2^31.
    return ((byte(0) << 16) | (byte(1) << 8) | byte(2)) & 0xFFFFF;
}

qint64 rowIdOf(const QString& book, const QString& lesson, int position) {
    // Ids start at 1, as SQLite's own do.
    return rowBlockOf(book, lesson) * kRowsPerLesson + position + 1;
}

}  // namespace coursegen
