#pragma once

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// The registry of named databases: an alias ("Menu_Data", "Word_Data", …) is bound to a file
// under the program folder and opened on first use. Each thread gets its own connection, so the
// catalogue workers never share one with the GUI thread. "MEMORY" is always bound to an
// in-memory database (one per thread).
class Databases {
  public:
    enum class Access {
        ReadOnly,   // installed course data
        ReadWrite,  // the learner's library: must exist
        Create      // progress store: created when missing
    };

    static Databases& instance();

    // Binds without opening; rebinding an alias to another file releases it first.
    void bind(const QString& alias, const QString& relativePath, Access access,
              bool withPassword = true);
    bool isBound(const QString& alias) const;
    // The bound file resolved under the program folder (empty for unknown aliases).
    QString filePath(const QString& alias) const;
    // The bound file as given to bind (empty for unknown aliases).
    QString relativePath(const QString& alias) const;

    // The calling thread's open connection, opening it when needed. Opening checks the file: it
    // must exist (unless created), be a database, hold the tables of its kind and, for the
    // learner's small files, pass SQLite's quick check. A file that fails is reported once (see
    // reportFailure) and an invalid database is returned; a damaged progress store (Create) is
    // set aside as "<file>.bad" and made afresh instead, which is said once too.
    QSqlDatabase database(const QString& alias);

    // A statement of the calling thread's connection of alias, prepared on first use and kept
    // until that connection closes: a course file replaced since is opened afresh and the
    // statement prepared again. Null when the connection cannot be opened or sql does not
    // prepare (*error then says why). The caller resets it after use, so no read lock stays.
    sqlite3_stmt* statement(const QString& alias, const QString& sql, QString* error = nullptr);

    // Tells the learner, once per file and run, that the alias's file failed: the file, what
    // is wrong in Chinese, what to do ("请重新安装" for the course, "可从备份恢复" for the
    // learner's library), and the engine's words.
    void reportFailure(const QString& alias, const QString& engineText);

    // Closes the calling thread's connection of the alias.
    void release(const QString& alias);
    // Closes every connection the calling thread holds (a worker calls this when it ends).
    void releaseThread();
    // Forgets every binding and closes the calling thread's connections (tests).
    void reset();

    // The password kept with every connection bound with one. Set on the GUI thread at start, so
    // a worker opening a connection reads no settings.
    void setPassword(const QByteArray& password);

    static constexpr const char* kMemory = "MEMORY";

  private:
    struct Binding {
        QString relativePath;
        Access access = Access::ReadOnly;
        bool withPassword = true;
    };
    Databases() = default;
    static QString connectionName(const QString& alias);
    bool openConnection(const QString& alias, const Binding& binding, QSqlDatabase& db);
    // Checks the file of a binding while opening it: nothing, or the problem in the learner's
    // words.
    std::optional<QString> tryOpen(const QString& alias, const Binding& binding,
                                   const QString& path, QSqlDatabase& db);
    void reportProblem(const QString& alias, const QString& problem);
    void tell(const QString& path, const QString& text);

    mutable QMutex mutex_;
    QHash<QString, Binding> bindings_;  // by lower-case alias
    QByteArray password_;
    QSet<QString> told_;     // files already reported this run
    QSet<QString> checked_;  // writable files whose pages were checked this run, by inode
};

// Shows a database error that belongs to no file (the in-memory working tables).
void reportDatabaseError(const QString& text);

// The engine's own handle of an open connection (Debian's Qt runs on the system SQLite); null
// for none.
sqlite3* engineHandle(const QSqlDatabase& db);
