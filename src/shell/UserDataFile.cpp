#include "shell/UserDataFile.h"

#include "store/Schema.h"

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

// The first column of the first row of a statement, or nothing when it fails.
std::optional<QString> scalar(Handle& h, const char* sql, const QString& bind = {}) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(h.db, sql, -1, &stmt, nullptr) != SQLITE_OK) return std::nullopt;
    if (!bind.isNull()) {
        const QByteArray utf8 = bind.toUtf8();
        sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    std::optional<QString> out;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    else if (rc == SQLITE_DONE)
        out = QString();
    sqlite3_finalize(stmt);
    return out;
}

}  // namespace

namespace UserDataFile {

std::optional<QString> snapshot(const QString& source, const QString& target) {
    if (!QFileInfo(source).isFile()) return QStringLiteral("找不到用户资料文件“%1”").arg(source);
    const QString temporary = target + QStringLiteral(".part");
    QFile::remove(temporary);
    std::optional<QString> problem;
    {
        Handle from, to;
        if (!openFile(from, source, SQLITE_OPEN_READONLY))
            return QStringLiteral("无法打开“%1”（%2）").arg(source, from.error());
        if (!openFile(to, temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
            return QStringLiteral("无法写入“%1”（%2）").arg(target, to.error());
        sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
        if (!backup) {
            problem = QStringLiteral("无法复制（%1）").arg(to.error());
        } else {
            // One step copies every page under one read transaction: a consistent snapshot
            // even while the program holds the library open.
            const int rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE)
                problem =
                    QStringLiteral("复制出错（%1）").arg(QString::fromUtf8(sqlite3_errstr(rc)));
        }
    }
    if (!problem && std::rename(QFile::encodeName(temporary).constData(),
                                QFile::encodeName(target).constData()) != 0)
        problem = QStringLiteral("无法写入“%1”").arg(target);
    if (problem) QFile::remove(temporary);
    return problem;
}

std::optional<QString> checkUserLibrary(const QString& path) {
    const QString notLibrary = QStringLiteral("不是用户单词与句子的资料文件");
    if (!QFileInfo(path).isFile()) return QStringLiteral("文件不存在");
    Handle h;
    if (!openFile(h, path, SQLITE_OPEN_READONLY)) return notLibrary;
    // Opening is lazy: the first read tells a database from any other file.
    const std::optional<QString> check = scalar(h, "PRAGMA quick_check(1)");
    if (!check) return notLibrary;
    if (*check != QStringLiteral("ok")) return QStringLiteral("文件已损坏（%1）").arg(*check);
    for (const QString& table : Schema::tableNames(Schema::Kind::User)) {
        const std::optional<QString> found = scalar(
            h, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
            table);
        if (!found || found->isEmpty()) return notLibrary;
    }
    return std::nullopt;
}

}  // namespace UserDataFile
