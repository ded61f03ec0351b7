/*
 * Holds a libzip archive opened read-only for the object's lifetime and closes it with
 * zip_discard, which writes nothing back. read collects a member into a QByteArray through stream,
 * which finds the member by name without regard to case, checks its stated size against the limit
 * before unpacking and then unpacks it in 64 KiB pieces while counting the real bytes. Results
 * come back as a Read value, not as exceptions.
 */
#include "store/sheets/ZipPackage.h"

#include <zip.h>

#include <QFile>
#include <memory>

ZipPackage::ZipPackage(const QString& path) {
    int error = 0;
    // When zip_open fails zip_ stays null and error_ keeps libzip's error code for openError.
    zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    error_ = error;
}

ZipPackage::~ZipPackage() {
    if (zip_) zip_discard(zip_);
}

bool ZipPackage::has(const QString& name) const {
    return zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

ZipPackage::Read ZipPackage::read(const QString& name, qint64 maxBytes, QByteArray& out) const {
    out.clear();
    // Room for the stated size at once (a sheet part is megabytes); stream checks it again.
    const zip_int64_t index = zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Only a stated size within the limit is reserved, so an oversized claim allocates nothing.
    if (index >= 0 && zip_stat_index(zip_, zip_uint64_t(index), 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_SIZE) && stat.size <= zip_uint64_t(maxBytes))
        out.reserve(qsizetype(stat.size));
    return stream(name, maxBytes, [&out](const char* data, qint64 size) {
        out.append(data, qsizetype(size));
        return true;
    });
}

ZipPackage::Read ZipPackage::stream(
    const QString& name, qint64 maxBytes,
    const std::function<bool(const char* data, qint64 size)>& sink) const {
    const zip_int64_t index = zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0) return Read::Missing;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip_, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return Read::Damaged;
    // Refused before zip_fopen_index, so nothing is unpacked.
    if (stat.size > zip_uint64_t(maxBytes)) return Read::TooLarge;
    zip_file_t* file = zip_fopen_index(zip_, zip_uint64_t(index), 0);
    if (!file) return Read::Damaged;
    // The stated size may lie: what is unpacked is counted as well.
    constexpr qint64 kPiece = 1 << 16;
    const auto buffer = std::make_unique<char[]>(kPiece);
    qint64 done = 0;
    Read result = Read::Ok;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer.get(), kPiece);
        if (n < 0) {
            result = Read::Damaged;
            break;
        }
        if (n == 0) break;
        done += n;
        // Stated 100 bytes with a limit of 1,000: a member that unpacks 65,536 bytes in its first
        // piece is Damaged; past the limit it is TooLarge.
        if (done > maxBytes || done > qint64(stat.size)) {
            result = done > maxBytes ? Read::TooLarge : Read::Damaged;
            break;
        }
        if (!sink(buffer.get(), n)) {
            result = Read::Damaged;
            break;
        }
    }
    // zip_fclose reports a CRC mismatch of a damaged member.
    if (zip_fclose(file) != 0 && result == Read::Ok) result = Read::Damaged;
    // A member that ends short of its stated size is Damaged as well.
    if (result == Read::Ok && done != qint64(stat.size)) result = Read::Damaged;
    return result;
}

bool hasZipHead(const QString& path) {
    QFile file(path);
    // A file shorter than four bytes reads less and does not match the zip local header signature.
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("PK\x03\x04", 4);
}
