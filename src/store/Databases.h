#pragma once

#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>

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

    // The calling thread's open connection, opening it when needed. A file that is missing or not
    // a database is reported once through the dialogs service with the engine's message, and an
    // invalid database is returned.
    QSqlDatabase database(const QString& alias);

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

    mutable QMutex mutex_;
    QHash<QString, Binding> bindings_;  // by lower-case alias
    QByteArray password_;
};

// Shows a database error to the learner: the engine's own message.
void reportDatabaseError(const QString& text);
