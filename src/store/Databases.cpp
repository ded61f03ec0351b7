#include "store/Databases.h"

#include "core/Dialogs.h"
#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>

namespace {

QString keyOf(const QString& alias) {
    return alias.toLower();
}

const char* modeOf(Databases::Access access) {
    switch (access) {
        case Databases::Access::ReadOnly:
            return "ro";
        case Databases::Access::ReadWrite:
            return "rw";
        case Databases::Access::Create:
            return "rwc";
    }
    return "ro";
}

}  // namespace

void reportDatabaseError(const QString& text) {
    const auto show = [text] {
        Dialogs::instance().message(
            {QStringLiteral("Vocalo西班牙语"), text, Dialogs::Icon::Error, Dialogs::Ok, false});
    };
    // Workers never show a box themselves: the message goes to the GUI thread.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
        return;
    }
    show();
}

Databases& Databases::instance() {
    static Databases registry;
    return registry;
}

QString Databases::connectionName(const QString& alias) {
    return keyOf(alias) + '@' +
           QString::number(reinterpret_cast<quintptr>(QThread::currentThread()), 16);
}

void Databases::setPassword(const QByteArray& password) {
    QMutexLocker lock(&mutex_);
    password_ = password;
}

void Databases::bind(const QString& alias, const QString& relativePath, Access access,
                     bool withPassword) {
    {
        QMutexLocker lock(&mutex_);
        const auto it = bindings_.constFind(keyOf(alias));
        if (it != bindings_.constEnd() && it->relativePath == relativePath && it->access == access)
            return;
        bindings_.insert(keyOf(alias), {relativePath, access, withPassword});
    }
    release(alias);
}

bool Databases::isBound(const QString& alias) const {
    QMutexLocker lock(&mutex_);
    return bindings_.contains(keyOf(alias)) || keyOf(alias) == keyOf(kMemory);
}

QString Databases::filePath(const QString& alias) const {
    QMutexLocker lock(&mutex_);
    const auto it = bindings_.constFind(keyOf(alias));
    return it == bindings_.constEnd() ? QString() : ProgramFolder::path(it->relativePath);
}

QString Databases::relativePath(const QString& alias) const {
    QMutexLocker lock(&mutex_);
    const auto it = bindings_.constFind(keyOf(alias));
    return it == bindings_.constEnd() ? QString() : it->relativePath;
}

bool Databases::openConnection(const QString& alias, const Binding& binding, QSqlDatabase& db) {
    const QString path = ProgramFolder::path(binding.relativePath);
    if (binding.access != Access::Create && !QFileInfo(path).isFile()) {
        reportDatabaseError(QStringLiteral("unable to open database file: %1").arg(path));
        return false;
    }
    if (binding.access == Access::Create) QDir().mkpath(QFileInfo(path).absolutePath());
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                        QStringLiteral("?mode=") + QLatin1String(modeOf(binding.access));
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000"));
    // SQLite has no password of its own; the password is kept with the connection for parity
    // with the installed files' binding, and the stored texts are protected by the field cipher.
    if (binding.withPassword) {
        QMutexLocker lock(&mutex_);
        db.setPassword(QString::fromUtf8(password_));
    }
    if (!db.open()) {
        reportDatabaseError(db.lastError().text() + QStringLiteral(": ") + path);
        return false;
    }
    // Opening is lazy in SQLite: read the schema now so a file that is not a database is
    // reported here, once, instead of at every later query.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("PRAGMA schema_version"))) {
        reportDatabaseError(probe.lastError().text() + QStringLiteral(": ") + path);
        probe = QSqlQuery();
        db.close();
        return false;
    }
    Q_UNUSED(alias);
    return true;
}

QSqlDatabase Databases::database(const QString& alias) {
    const QString name = connectionName(alias);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen()) return db;
    }
    if (keyOf(alias) == keyOf(kMemory)) {
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open()) reportDatabaseError(db.lastError().text());
        return db;
    }
    Binding binding;
    {
        QMutexLocker lock(&mutex_);
        const auto it = bindings_.constFind(keyOf(alias));
        if (it == bindings_.constEnd()) {
            lock.unlock();
            reportDatabaseError(QStringLiteral("Database '%1' is not bound").arg(alias));
            return {};
        }
        binding = *it;
    }
    {
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase("QSQLITE", name);
        if (openConnection(alias, binding, db)) return db;
    }
    QSqlDatabase::removeDatabase(name);
    return {};
}

void Databases::release(const QString& alias) {
    const QString name = connectionName(alias);
    if (!QSqlDatabase::contains(name)) return;
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

void Databases::releaseThread() {
    const QString suffix = connectionName(QString());
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (!name.endsWith(suffix)) continue;
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

void Databases::reset() {
    releaseThread();
    QMutexLocker lock(&mutex_);
    bindings_.clear();
}
