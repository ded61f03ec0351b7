/*
 * Builds a database or file under a temporary name beside its final path and puts it in place with
 * one rename. A DbFile must be used in order: open() creates the tables and begins one
 * transaction, insert() runs statements inside it, and install() commits, closes, fsyncs and
 * renames over the final path. If install() never succeeds, the destructor rolls back and deletes
 * the temporary file, so the final path keeps its old contents.
 */
#include "DbFile.h"

#include <unistd.h>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace coursegen {
namespace {

// Shared by every DbFile in the process so that temporary names and connection names never repeat.
// For example, the third DbFile made for "a.db" in process 1234 uses "a.db.tmp1234-2" and
// connection "coursegen-2".
QAtomicInt g_counter;

bool flushToDisk(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    // The data has to be on disk before the rename makes it visible under the final name.
    return ::fsync(file.handle()) == 0;
}

bool renameOver(const QString& from, const QString& to) {
    // std::rename replaces an existing target in one step, whereas QFile::rename fails when the
    // target exists.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

DbFile::DbFile(QString finalPath) : finalPath_(std::move(finalPath)) {
    const int n = g_counter.fetchAndAddRelaxed(1);
    tempPath_ =
        finalPath_ + QStringLiteral(".tmp%1-%2").arg(QCoreApplication::applicationPid()).arg(n);
    connection_ = QStringLiteral("coursegen-%1").arg(n);
}

DbFile::~DbFile() {
    if (db_.isValid()) {
        // This discards the transaction that open() began when install() never committed it.
        if (db_.isOpen()) db_.rollback();
        db_.close();
    }
    // The handle must be dropped before removeDatabase, because Qt warns about connections that
    // are still in use.
    db_ = QSqlDatabase();
    if (QSqlDatabase::contains(connection_)) QSqlDatabase::removeDatabase(connection_);
    if (!installed_) QFile::remove(tempPath_);
}

bool DbFile::open(Schema::Kind kind) {
    QDir().mkpath(QFileInfo(finalPath_).absolutePath());
    // Removes any leftover file with this name so that the tables are created from scratch.
    QFile::remove(tempPath_);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db_.setDatabaseName(tempPath_);
    if (!db_.open()) {
        error_ = db_.lastError().text();
        return false;
    }
    QSqlQuery pragma(db_);
    // A temporary file that is renamed only when complete needs no journal.
    pragma.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
    // No syncs happen while writing; durability comes from the single fsync in install().
    pragma.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    pragma.finish();
    if (!Schema::create(db_, kind)) {
        error_ = QStringLiteral("cannot create the tables: ") + db_.lastError().text();
        return false;
    }
    // Every insert runs inside this transaction, and only install() commits it.
    if (!db_.transaction()) {
        error_ = db_.lastError().text();
        return false;
    }
    return true;
}

bool DbFile::insert(const QString& sql, const QVariantList& values) {
    QSqlQuery query(db_);
    if (!query.prepare(sql)) {
        error_ = query.lastError().text();
        return false;
    }
    // Values bind by position, in the order of the statement's placeholders.
    for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
    if (!query.exec()) {
        error_ = query.lastError().text();
        return false;
    }
    return true;
}

bool DbFile::install() {
    if (!db_.commit()) {
        error_ = db_.lastError().text();
        return false;
    }
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
    // On failure installed_ stays false, so the destructor deletes the temporary file and the
    // final path is untouched.
    if (!flushToDisk(tempPath_) || !renameOver(tempPath_, finalPath_)) {
        error_ = QStringLiteral("cannot replace %1").arg(finalPath_);
        return false;
    }
    installed_ = true;
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames only on commit(). After a short write
    // commit() is not called, and the file is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace coursegen
