/*
 * Content-addressed file cache. Keys are SHA-256 hex digests of length-prefixed parts, and each
 * blob is a file in a two-character subfolder holding a magic header, the MD5 of the payload, then
 * the payload. get() rejects any file whose header or checksum does not match, so a truncated or
 * damaged entry reads as absent rather than as wrong bytes. Writes go to a uniquely named
 * temporary file, which is then renamed over the target.
 */
#include "BlobCache.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace coursegen {

BlobCache::BlobCache(QString folder) : folder_(std::move(folder)) {}

QString BlobCache::keyOf(const QByteArrayList& parts) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray& part : parts) {
        // Length-prefixed so that ("ab", "c") and ("a", "bc") differ.
        hash.addData(QByteArray::number(part.size()) + ':');
        hash.addData(part);
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString BlobCache::pathOf(const QString& key) const {
    // A key starting with ab is stored at folder/ab/<key>.bin.
    return QDir(folder_).filePath(key.left(2) + '/' + key + ".bin");
}

namespace {

const QByteArray kMagic("VCGC1\n", 6);
constexpr int kSumSize = 16;

QByteArray sumOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

}  // namespace

bool BlobCache::contains(const QString& key) const {
    // Reads and verifies the whole file, so it costs as much as get().
    return get(key).has_value();
}

std::optional<QByteArray> BlobCache::get(const QString& key) const {
    QFile file(pathOf(key));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray all = file.readAll();
    if (!all.startsWith(kMagic) || all.size() < kMagic.size() + kSumSize) return std::nullopt;
    QByteArray bytes = all.mid(kMagic.size() + kSumSize);
    if (sumOf(bytes) != all.mid(kMagic.size(), kSumSize)) return std::nullopt;
    return bytes;
}

bool BlobCache::put(const QString& key, const QByteArray& bytes) const {
    const QString path = pathOf(key);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    return writeQuickly(path, kMagic + sumOf(bytes) + bytes);
}

bool BlobCache::writeQuickly(const QString& path, const QByteArray& bytes) {
    // The process id plus a process-wide counter keep temporary names apart between threads and
    // between processes writing the same path.
    static QAtomicInt counter;
    const QString temp = QStringLiteral("%1.%2-%3.part")
                             .arg(path)
                             .arg(QCoreApplication::applicationPid())
                             .arg(counter.fetchAndAddRelaxed(1));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        file.remove();
        return false;
    }
    file.close();
    // On POSIX, rename() replaces the target in one step, so a reader sees either the old file or
    // the complete new one.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) !=
        0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

}  // namespace coursegen
