#include "shell/UserDataFile.h"

#include "core/AtomicFile.h"

#include <sqlite3.h>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// An SQLite handle closed on every path out.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
    QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(); }
};

bool openFile(Handle& h, const QString& path, int flags) {
    return sqlite3_open_v2(QFile::encodeName(path).constData(), &h.db, flags, nullptr) == SQLITE_OK;
}

// Reading the schema first makes the handle take up the mode the file's header names, so the
// change below is made in the file and not only in the handle.
bool plainJournal(sqlite3* db) {
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool sameBytes(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd()) {
        const QByteArray block = fa.read(1 << 20);
        if (block.isEmpty() || fb.read(block.size()) != block) return false;
    }
    return true;
}

}  // namespace

namespace UserDataFile {

void removeWithCompanions(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + suffix);
}

std::optional<QString> snapshot(const QString& source, const QString& target) {
    if (!QFileInfo(source).isFile()) return QStringLiteral("找不到用户资料文件“%1”").arg(source);
    const QString temporary = AtomicFile::temporaryNameFor(target);
    std::optional<QString> problem;
    {
        Handle from, to;
        if (!openFile(from, source, SQLITE_OPEN_READONLY))
            return QStringLiteral("无法打开“%1”（%2）").arg(source, from.error());
        if (!openFile(to, temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
            problem = QStringLiteral("无法写入“%1”（%2）").arg(target, to.error());
        } else if (sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main")) {
            // One step copies every page under one read transaction: a consistent snapshot
            // even while the program holds the library open.
            const int rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            // The copy carries the library's write-ahead mark; a backup is one plain file that
            // opens anywhere, also where it cannot have a log beside it.
            if (rc != SQLITE_DONE)
                problem =
                    QStringLiteral("复制出错（%1）").arg(QString::fromUtf8(sqlite3_errstr(rc)));
            else if (!plainJournal(to.db))
                problem = QStringLiteral("复制出错（%1）").arg(to.error());
        } else {
            problem = QStringLiteral("无法复制（%1）").arg(to.error());
        }
    }
    QString error;
    if (!problem && !AtomicFile::replace(temporary, target, &error))
        problem = QStringLiteral("无法写入“%1”（%2）").arg(target, error);
    if (problem) removeWithCompanions(temporary);
    return problem;
}

std::optional<QString> privateCopy(const QString& chosen, const QString& copy) {
    removeWithCompanions(copy);
    QString error;
    if (!copyFileAtomically(chosen, copy, &error))
        return QStringLiteral("无法复制（%1）").arg(error);
    // Committed pages of a WAL file may still be in its log: it travels with the copy.
    const QString log = chosen + QStringLiteral("-wal");
    if (QFileInfo(log).isFile() && QFileInfo(log).size() > 0 &&
        !copyFileAtomically(log, copy + QStringLiteral("-wal"), &error)) {
        removeWithCompanions(copy);
        return QStringLiteral("无法复制（%1）").arg(error);
    }
    return std::nullopt;
}

QString generationName(const QString& library, int age) {
    return library + QStringLiteral(".bak") + (age == 0 ? QString() : '.' + QString::number(age));
}

std::optional<QString> keepGeneration(const QString& library) {
    for (int age = 0; age < kGenerations; ++age)
        if (sameBytes(library, generationName(library, age))) return std::nullopt;
    const QString newest = generationName(library, 0);
    // The copy is whole on disk before any generation moves.
    AtomicFile out(newest);
    QFile in(library);
    bool ok = in.open(QIODevice::ReadOnly) && out.open();
    while (ok && !in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        ok = !(block.isEmpty() && in.error() != QFileDevice::NoError) && out.write(block) &&
             out.device().flush();
    }
    if (!ok) return QStringLiteral("无法保留原资料文件“%1”").arg(newest);
    // Oldest first: each rename replaces only the generation it lands on, so a kill between
    // two leaves all the others.
    for (int age = kGenerations - 1; age >= 1; --age) {
        const QString older = generationName(library, age - 1);
        if (QFileInfo::exists(older))
            std::rename(QFile::encodeName(older).constData(),
                        QFile::encodeName(generationName(library, age)).constData());
    }
    if (!out.commit())
        return QStringLiteral("无法保留原资料文件“%1”（%2）").arg(newest, out.errorString());
    return std::nullopt;
}

std::optional<QString> foldLog(const QString& library) {
    const QString log = library + QStringLiteral("-wal");
    if (!QFileInfo::exists(log)) return std::nullopt;
    {
        Handle h;
        if (!openFile(h, library, SQLITE_OPEN_READWRITE) ||
            sqlite3_exec(h.db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) !=
                SQLITE_OK)
            return QStringLiteral("无法打开“%1”（%2）").arg(library, h.error());
    }
    // The last connection to close removes the log; one left means a connection is still open.
    if (QFileInfo(log).size() > 0) return QStringLiteral("资料文件“%1”仍在使用").arg(library);
    return std::nullopt;
}

std::optional<QString> replace(const QString& copy, const QString& library) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(library + suffix);
    QString error;
    if (!AtomicFile::replace(copy, library, &error))
        return QStringLiteral("无法替换“%1”（%2）").arg(library, error);
    return std::nullopt;
}

}  // namespace UserDataFile
