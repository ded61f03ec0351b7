/*
 * A stamp file holds an output's input key, size and modification time. isCurrent() compares the
 * stamp with the file on disk, and record() stores the file's present values.
 */
#include "BuildOutput.h"

#include "BlobCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace coursegen {
namespace {

QString stampText(const QString& key, const QFileInfo& info) {
    return QStringLiteral("%1 %2 %3")
        .arg(key)
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

}  // namespace

Stamps::Stamps(const QString& cache, const QString& out)
    : folder_(QDir(cache).filePath("stamps")), out_(QDir(out).absolutePath()) {}

bool Stamps::isCurrent(const Output& o) const {
    const QFileInfo info(o.path);
    // A missing output is never current, whatever its stamp says.
    if (!info.isFile()) return false;
    QFile file(stampPath(o));
    if (!file.open(QIODevice::ReadOnly)) return false;
    return QString::fromUtf8(file.readAll()) == stampText(o.inputKey, info);
}

void Stamps::record(const Output& o) const {
    BlobCache::writeQuickly(stampPath(o), stampText(o.inputKey, QFileInfo(o.path)).toUtf8());
}

// By program folder and output name, so that "data" and "Data" share their stamps.
QString Stamps::stampPath(const Output& o) const {
    // The stamp's name is a hex digest, so it is a flat file name under folder_. Any change in
    // key, size or mtime makes isCurrent() false.
    return QDir(folder_).filePath(BlobCache::keyOf({out_.toUtf8(), o.relative.toLower().toUtf8()}));
}

}  // namespace coursegen
