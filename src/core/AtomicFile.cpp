/*
 * Implements AtomicFile. open() creates a temporary beside the target under an exclusive, random
 * name. Every write goes through Checked, which turns a short write into a failure that stays
 * failed. commit() fsyncs, closes, renames the temporary over the target and, unless asked not to,
 * fsyncs the folder. discard(), which the destructor and a failed commit also call, closes and
 * unlinks the temporary. Static helpers serve writers that fill a temporary themselves
 * (temporaryNameFor, replace) and the cleanup of leftovers (isTemporaryName, removeStale).
 * writeFileAtomically and copyFileAtomically chain open, write and commit.
 */
#include "core/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// 62 characters. sizeof counts the closing null, hence the - 1, so bounded(62) picks an index from
// 0 to 61.
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Six characters drawn from 62, the same shape isTemporaryName matches.
QString randomTag() {
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    return tag;
}

// Reads errno, so it must be called straight after the failing system call, before anything else
// can change it.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

// The temporary: unbuffered, so each write reaches the system at once, and a short write (the
// system wrote part of it: a full disk, a size limit) counts as the failure it is; QFile
// itself reports only a write that wrote nothing.
class AtomicFile::Checked : public QFile {
  public:
    using QFile::QFile;
    // failed stays set once a write fails. why keeps the reason of the first failure only.
    bool failed = false;
    QString why;

  protected:
    // Returning -1 makes QFile::write() report failure even when part of the data was written. For
    // example, 4096 bytes asked and 1000 written gives -1 here.
    qint64 writeData(const char* data, qint64 length) override {
        const qint64 written = QFile::writeData(data, length);
        if (written == length) return written;
        if (!failed) why = written < 0 ? errorString() : systemError();
        failed = true;
        return -1;
    }
};

QFile& AtomicFile::device() {
    return *file_;
}

AtomicFile::AtomicFile(QString target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile() {
    discard();
}

// Any earlier temporary is discarded first so a second open() does not leave it behind. A target
// that exists is stat'ed so its permissions can be copied. A target that is a folder fails at once
// with the system's EISDIR text.
bool AtomicFile::open() {
    discard();
    failed_ = false;
    error_.clear();
    struct stat old {};
    const bool replacing = ::stat(QFile::encodeName(target_).constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) {
        error_ = QString::fromLocal8Bit(std::strerror(EISDIR));
        return false;
    }
    // O_EXCL fails when the name already exists. That case alone retries with a new tag, for 16
    // attempts in all; any other error ends open().
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = target_ + '.' + randomTag() + QStringLiteral(".vtmp");
        const int fd = ::open(QFile::encodeName(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error_ = systemError();
            return false;
        }
        // A replaced file keeps its permissions (a read-only Config.ini stays read-only).
        if (replacing) ::fchmod(fd, old.st_mode & 07777);
        auto file = std::make_unique<Checked>(candidate);
        // With AutoCloseHandle Qt closes fd when the file closes. If the open itself fails, fd and
        // the new temporary are removed by hand because file_ is not yet set.
        if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                        QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            ::unlink(QFile::encodeName(candidate).constData());
            error_ = file->errorString();
            return false;
        }
        temporary_ = candidate;
        file_ = std::move(file);
        return true;
    }
    error_ = QStringLiteral("no free temporary name");
    return false;
}

// After the first failure every later write returns false without writing. The reason is Checked's
// why when it has one, else the file's errorString.
bool AtomicFile::write(const QByteArray& bytes) {
    if (!file_ || failed_) return false;
    if (file_->write(bytes) != bytes.size()) {
        failed_ = true;
        error_ = file_->why.isEmpty() ? file_->errorString() : file_->why;
    }
    return !failed_;
}

// The rename is only as durable as the folder entry that records it.
void AtomicFile::syncFolderOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The fail lambda keeps the earliest error, such as one set by write(), and discards the
// temporary. The target is therefore left as it was.
bool AtomicFile::commit(Folder folder) {
    if (!file_) return false;
    const auto fail = [this](const QString& why) {
        if (error_.isEmpty()) error_ = why;
        discard();
        return false;
    };
    // Also catches short writes made through device() directly, which never pass through write().
    if (file_->failed) return fail(file_->why);
    if (failed_ || file_->error() != QFileDevice::NoError) return fail(file_->errorString());
    // The bytes must be on the disk before the rename makes them the target.
    if (::fsync(file_->handle()) != 0) return fail(systemError());
    file_->close();
    if (file_->error() != QFileDevice::NoError) return fail(file_->errorString());
    if (std::rename(QFile::encodeName(temporary_).constData(),
                    QFile::encodeName(target_).constData()) != 0)
        return fail(systemError());
    // file_ is reset before anything can call discard(). Otherwise the destructor would try to
    // unlink the committed temporary's old path.
    file_.reset();
    temporary_.clear();
    if (folder == Folder::Synced) syncFolderOf(target_);
    return true;
}

// Does nothing when no temporary is open, so calling it again after a commit or discard has no
// effect.
void AtomicFile::discard() {
    if (!file_) return;
    file_->close();
    file_.reset();
    ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
}

// Only checks that the name is not in use; nothing is created here. The caller writes the file
// under this name.
QString AtomicFile::temporaryNameFor(const QString& target) {
    QString candidate;
    do {
        candidate = target + '.' + randomTag() + QStringLiteral(".vtmp");
    } while (QFileInfo::exists(candidate));
    return candidate;
}

// The temporary is reopened read-only just to fsync it before the rename. On any failure it is
// unlinked and the error comes from errno.
bool AtomicFile::replace(const QString& temporary, const QString& target, QString* error) {
    const QByteArray from = QFile::encodeName(temporary);
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    ok = ok && std::rename(from.constData(), QFile::encodeName(target).constData()) == 0;
    if (!ok) {
        if (error) *error = systemError();
        ::unlink(from.constData());
        return false;
    }
    syncFolderOf(target);
    return true;
}

// Both "Config.ini.aB3dE9.vtmp" and "Config.ini.aB3dE9.vtmp-wal" match. A five-character tag does
// not.
bool AtomicFile::isTemporaryName(const QString& fileName) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^.+\.[A-Za-z0-9]{6}\.vtmp(-journal|-wal|-shm)?$)"));
    return pattern.match(fileName).hasMatch();
}

QStringList AtomicFile::removeStale(const QString& folder, int minAgeSeconds) {
    QStringList removed;
    // An empty folder returns nothing, since QDir("") would list the current directory. Hidden
    // files are listed too.
    if (folder.isEmpty()) return removed;
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-minAgeSeconds);
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (!isTemporaryName(entry.fileName())) continue;
        // A temporary is removed only if it was last modified at or before now minus
        // minAgeSeconds.
        if (entry.lastModified().toUTC() > before) continue;
        if (QFile::remove(entry.absoluteFilePath())) removed << entry.absoluteFilePath();
    }
    return removed;
}

bool writeFileAtomically(const QString& target, const QByteArray& bytes, QString* error) {
    AtomicFile file(target);
    // Stops at the first step that fails and returns that step's error.
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error) *error = file.errorString();
    return ok;
}

// Copies in 1 MiB blocks. An empty source skips the loop, so commit() creates an empty target. A
// read error returns early, and out's destructor discards the temporary.
bool copyFileAtomically(const QString& source, const QString& target, QString* error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = in.errorString();
        return false;
    }
    AtomicFile out(target);
    bool ok = out.open();
    while (ok && !in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty() && in.error() != QFileDevice::NoError) {
            if (error) *error = in.errorString();
            return false;  // out discards itself
        }
        ok = out.write(block);
    }
    ok = ok && out.commit();
    if (!ok && error) *error = out.errorString();
    return ok;
}
