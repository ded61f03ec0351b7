#include "store/Databases.h"

#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "store/Schema.h"
#include "store/UserSchema.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>
#include <sys/stat.h>
#include <algorithm>
#include <array>
#include <atomic>

namespace {

const QString kProduct = QStringLiteral("Vocalo西班牙语");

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

// The tables each alias's file must hold (the progress store starts empty).
std::optional<Schema::Kind> kindOf(const QString& alias) {
    static const QHash<QString, Schema::Kind> kinds = {
        {"menu_data", Schema::Kind::Catalogue},    {"user_data", Schema::Kind::User},
        {"word_data", Schema::Kind::WordBook},     {"sentence_data", Schema::Kind::SentenceBook},
        {"foreign_voice", Schema::Kind::Sound},    {"grammar", Schema::Kind::Document},
        {"resource_data", Schema::Kind::Resource}, {"voicesname", Schema::Kind::VoiceNames}};
    const auto it = kinds.constFind(keyOf(alias));
    if (it == kinds.constEnd()) return std::nullopt;
    return *it;
}

// The learner's files; the library may also be bound read-only as a word or sentence book.
bool isLearnersLibrary(const QString& path, Databases::Access access) {
    return access != Databases::Access::ReadOnly ||
           QFileInfo(path).fileName().compare("u_Data.dat", Qt::CaseInsensitive) == 0;
}

void show(const QString& text) {
    Dialogs::showFromAnyThread(
        {QStringLiteral("提示"), text, Dialogs::Icon::Error, Dialogs::Ok, false});
}

QString damaged(const QString& engineText) {
    return QStringLiteral("已损坏（%1）").arg(engineText);
}

// A file as the system knows it: a book rebuilt and renamed over the old one differs in inode
// even when its size and time happen to match.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The course files this thread's connections opened, by connection name: a connection to a file
// that has since been replaced is closed and opened again, so none reads a deleted book until
// the program exits.
struct OpenedFile {
    QString path;
    FileStamp stamp;
};
thread_local QHash<QString, OpenedFile> t_opened;

bool replacedSinceOpened(const QString& connection) {
    const auto it = t_opened.constFind(connection);
    if (it == t_opened.constEnd()) return false;
    return stampOf(it->path) != std::optional<FileStamp>(it->stamp);
}

// The statements kept on this thread's connections, by connection name and SQL. Each is
// finalized before its connection closes: the engine keeps a connection with statements left
// open, and it would go on reading the file it had.
class KeptStatements {
  public:
    ~KeptStatements() {
        for (const QString& connection : byConnection_.keys()) drop(connection);
    }
    sqlite3_stmt* find(const QString& connection, const QString& sql) const {
        const auto it = byConnection_.constFind(connection);
        return it == byConnection_.constEnd() ? nullptr : it->value(sql);
    }
    void keep(const QString& connection, const QString& sql, sqlite3_stmt* statement) {
        byConnection_[connection].insert(sql, statement);
    }
    void drop(const QString& connection) {
        const auto it = byConnection_.find(connection);
        if (it == byConnection_.end()) return;
        for (sqlite3_stmt* statement : std::as_const(*it)) sqlite3_finalize(statement);
        byConnection_.erase(it);
    }

  private:
    QHash<QString, QHash<QString, sqlite3_stmt*>> byConnection_;
};
thread_local KeptStatements t_statements;

// Closes a connection of this thread; its statements go first.
void closeConnection(const QString& name) {
    t_statements.drop(name);
    t_opened.remove(name);
    QSqlDatabase::database(name, false).close();
}

// The learner's clips are most of a big library's pages (gigabytes for 100,000 entries) and
// are made again from the entries: they are left out of the check at open, and a damaged clip
// is reported when it is read. Other files are checked whole.
constexpr std::array<const char*, 2> kEntryTables{"TB_Word", "TB_Sentence"};

std::optional<QString> pageProblem(QSqlQuery& probe) {
    if (!probe.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return probe.lastError().text();
    QStringList tables;
    bool withClips = false;
    while (probe.next()) {
        const QString name = probe.value(0).toString();
        const bool clips =
            std::any_of(kEntryTables.begin(), kEntryTables.end(), [&name](const char* entries) {
                return name.compare(UserSchema::clipTable(QLatin1String(entries)),
                                    Qt::CaseInsensitive) == 0;
            });
        withClips = withClips || clips;
        if (!clips) tables << name;
    }
    if (!withClips) tables = QStringList{QString()};
    for (const QString& table : tables) {
        const QString argument =
            table.isNull() ? QStringLiteral("1")
                           : '"' + QString(table).replace('"', QLatin1String("\"\"")) + '"';
        if (!probe.exec(QStringLiteral("PRAGMA quick_check(%1)").arg(argument)) || !probe.next())
            return probe.lastError().text();
        if (probe.value(0).toString() != QStringLiteral("ok")) return probe.value(0).toString();
    }
    return std::nullopt;
}

}  // namespace

void reportDatabaseError(const QString& text) {
    show(QStringLiteral("数据库出错：%1").arg(text));
}

sqlite3* engineHandle(const QSqlDatabase& db) {
    if (!db.isOpen()) return nullptr;
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

Databases& Databases::instance() {
    static Databases registry;
    return registry;
}

QString Databases::connectionName(const QString& alias) {
    // A number of the thread's own, never given again: a thread that ends without releasing its
    // connections leaves them behind, and a later thread whose thread object lands at the same
    // address must not be handed one it cannot use.
    static std::atomic<quint64> nextThread{1};
    thread_local const quint64 thread = nextThread++;
    return keyOf(alias) + '@' + QString::number(thread);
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

void Databases::tell(const QString& path, const QString& text) {
    {
        QMutexLocker lock(&mutex_);
        if (told_.contains(path)) return;
        told_.insert(path);
    }
    show(text);
}

void Databases::reportFailure(const QString& alias, const QString& engineText) {
    if (keyOf(alias) == keyOf(kMemory)) {
        reportDatabaseError(engineText);
        return;
    }
    reportProblem(alias, QStringLiteral("读取出错（%1）").arg(engineText));
}

void Databases::reportProblem(const QString& alias, const QString& problem) {
    Binding binding;
    {
        QMutexLocker lock(&mutex_);
        binding = bindings_.value(keyOf(alias));
    }
    const QString path = ProgramFolder::path(binding.relativePath);
    if (isLearnersLibrary(path, binding.access)) {
        tell(path, QStringLiteral("用户资料文件“%1”%2。可从备份恢复。").arg(path, problem));
    } else {
        tell(path, QStringLiteral("课程数据文件“%1”%2。请重新安装『%3』软件。")
                       .arg(path, problem, kProduct));
    }
}

std::optional<QString> Databases::tryOpen(const QString& alias, const Binding& binding,
                                          const QString& path, QSqlDatabase& db) {
    if (binding.access != Access::Create && !QFileInfo(path).isFile())
        return QStringLiteral("不存在");
    if (binding.access == Access::Create) QDir().mkpath(QFileInfo(path).absolutePath());
    // The learner's library is opened writable also where it is only read, and kept read-only
    // by query_only: a read-only connection that closes last cannot fold the library's
    // write-ahead log back into it and leaves the log beside it.
    const bool readLibrary =
        binding.access == Access::ReadOnly && isLearnersLibrary(path, binding.access);
    const QString file = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    const auto uriFor = [&file](Access access) {
        return file + QStringLiteral("?mode=") + QLatin1String(modeOf(access));
    };
    db.setDatabaseName(uriFor(readLibrary ? Access::ReadWrite : binding.access));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000"));
    // SQLite has no password of its own; the password is kept with the connection for parity
    // with the installed files' binding, and the stored texts are protected by the field cipher.
    if (binding.withPassword) {
        QMutexLocker lock(&mutex_);
        db.setPassword(QString::fromUtf8(password_));
    }
    if (!db.open() && readLibrary) {
        db.setDatabaseName(uriFor(Access::ReadOnly));
        db.open();
    }
    if (!db.isOpen()) return QStringLiteral("无法打开（%1）").arg(db.lastError().text());
    // Opening is lazy in SQLite: read the schema now so a damaged file is reported here, once,
    // instead of at every later query.
    QSqlQuery probe(db);
    if (readLibrary && !probe.exec(QStringLiteral("PRAGMA query_only = ON")))
        return damaged(probe.lastError().text());
    if (!probe.exec(QStringLiteral("PRAGMA schema_version")))
        return damaged(probe.lastError().text());
    // A page check finds damage that a later save or resume would stumble on forever. It is
    // done once per file and run: every thread opens its own connection.
    if (binding.access != Access::ReadOnly) {
        const std::optional<FileStamp> stamp = stampOf(path);
        const QString fileKey =
            stamp ? QStringLiteral("%1:%2").arg(stamp->device).arg(stamp->inode) : QString();
        bool checked = false;
        {
            QMutexLocker lock(&mutex_);
            checked = !fileKey.isEmpty() && checked_.contains(fileKey);
        }
        if (!checked) {
            if (auto problem = pageProblem(probe)) return damaged(*problem);
            QMutexLocker lock(&mutex_);
            if (!fileKey.isEmpty()) checked_.insert(fileKey);
        }
    }
    // Files made here start without tables; the others must hold those of their kind.
    const auto kind = kindOf(alias);
    if (kind && binding.access != Access::Create) {
        for (const QString& table : Schema::tableNames(*kind)) {
            probe.prepare(QStringLiteral(
                "SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"));
            probe.addBindValue(table);
            if (!probe.exec()) return damaged(probe.lastError().text());
            if (!probe.next()) return damaged(QStringLiteral("缺少数据表 %1").arg(table));
        }
    }
    // The learner's library is brought to this program's version on open; a newer one is
    // left as it is.
    if (kind == Schema::Kind::User && binding.access == Access::ReadWrite) {
        probe.finish();
        const std::optional<int> version = UserSchema::versionOf(db);
        if (version && *version > UserSchema::currentVersion())
            return QStringLiteral("来自更新版本的程序（版本 %1），本程序不能使用它，请先升级程序")
                .arg(*version);
        if (const auto problem = UserSchema::upgrade(db)) return *problem;
    }
    // Every verdict of the daily review is a commit of its own: with a write-ahead log it costs
    // one sync instead of four, and still no commit is lost when the program is killed or the
    // power fails. The log is folded back into the file when its last connection closes, so
    // backups, restores and copies taken with the program's connections released see one file.
    if (kind == Schema::Kind::User && binding.access != Access::ReadOnly) {
        probe.finish();
        if (!probe.exec(QStringLiteral("PRAGMA journal_mode = WAL")) ||
            !probe.exec(QStringLiteral("PRAGMA synchronous = FULL")) ||
            !probe.exec(QStringLiteral("PRAGMA journal_size_limit = 4194304")))
            return damaged(probe.lastError().text());
    }
    return std::nullopt;
}

bool Databases::openConnection(const QString& alias, const Binding& binding, QSqlDatabase& db) {
    const QString path = ProgramFolder::path(binding.relativePath);
    auto problem = tryOpen(alias, binding, path, db);
    if (problem && binding.access == Access::Create && QFileInfo(path).isFile()) {
        // The unfinished drills are worth less than a store that works: keep the damaged file
        // for inspection and start an empty one.
        db.close();
        const QString bad = path + QStringLiteral(".bad");
        QFile::remove(bad);
        if (QFile::rename(path, bad)) {
            QFile::remove(path + QStringLiteral("-journal"));
            problem = tryOpen(alias, binding, path, db);
            if (!problem) {
                tell(path,
                     QStringLiteral("未完成练习的记录文件“%1”已损坏，已改名为 %2 保留，并新建了"
                                    "一个空的记录文件。未完成的练习需要重新开始。")
                         .arg(path, QFileInfo(bad).fileName()));
                return true;
            }
        }
    }
    if (!problem) return true;
    db.close();
    reportProblem(alias, *problem);
    return false;
}

QSqlDatabase Databases::database(const QString& alias) {
    const QString name = connectionName(alias);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && !replacedSinceOpened(name)) return db;
        closeConnection(name);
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
            // Only reached after a failure that was already reported (a book that could not
            // be bound): a second box would say nothing new.
            qWarning().noquote() << "database" << alias << "is not bound";
            return {};
        }
        binding = *it;
    }
    {
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase("QSQLITE", name);
        if (openConnection(alias, binding, db)) {
            // The learner's files change under their connections by design; course files only
            // when the course is rebuilt or reinstalled.
            const QString path = ProgramFolder::path(binding.relativePath);
            if (!isLearnersLibrary(path, binding.access)) {
                if (const auto stamp = stampOf(path)) t_opened.insert(name, {path, *stamp});
            }
            return db;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return {};
}

sqlite3_stmt* Databases::statement(const QString& alias, const QString& sql, QString* error) {
    const QSqlDatabase db = database(alias);
    sqlite3* handle = db.isOpen() ? engineHandle(db) : nullptr;
    if (!handle) {
        if (error) *error = db.lastError().text();
        return nullptr;
    }
    const QString name = connectionName(alias);
    if (sqlite3_stmt* kept = t_statements.find(name, sql)) return kept;
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare16_v3(handle, sql.utf16(), int(sql.size() * 2), SQLITE_PREPARE_PERSISTENT,
                             &prepared, nullptr) != SQLITE_OK) {
        if (error) *error = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(prepared);
        return nullptr;
    }
    t_statements.keep(name, sql, prepared);
    return prepared;
}

void Databases::release(const QString& alias) {
    const QString name = connectionName(alias);
    if (!QSqlDatabase::contains(name)) return;
    closeConnection(name);
    QSqlDatabase::removeDatabase(name);
}

void Databases::releaseThread() {
    const QString suffix = connectionName(QString());
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (!name.endsWith(suffix)) continue;
        closeConnection(name);
        QSqlDatabase::removeDatabase(name);
    }
}

void Databases::reset() {
    releaseThread();
    QMutexLocker lock(&mutex_);
    bindings_.clear();
    told_.clear();
    checked_.clear();
}
