// Restore's check of a chosen file (input: the bytes of a database file). Whatever the bytes,
// the check ends; a file it accepts is, once checked, a library of this program's version
// whose schema is exactly the one the program makes: no trigger, view or odd column.
#include "FuzzCheck.h"
#include "store/Schema.h"
#include "store/UserFileCheck.h"
#include "store/UserSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <cstring>

namespace {

QString scratch;

// Seeds: libraries as the program writes them (unversioned, version 1, current), and one
// with a trigger and a view.
void writeSeeds(const QString& dir) {
    QDir().mkpath(dir);
    const struct {
        const char* name;
        bool current;
        QStringList extra;
    } seeds[] = {
        {"unversioned.dat", false, {}},
        {"version1.dat", false, {"PRAGMA user_version = 1"}},
        {"current.dat", true, {}},
        {"trigger.dat",
         false,
         {"CREATE TRIGGER t AFTER INSERT ON TB_Word BEGIN DELETE FROM TB_Sentence; END",
          "CREATE VIEW v AS SELECT * FROM TB_Word"}},
    };
    for (const auto& s : seeds) {
        const QString path = dir + '/' + s.name;
        QFile::remove(path);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "seed");
            db.setDatabaseName(path);
            db.open();
            if (s.current)
                UserSchema::upgrade(db);
            else
                Schema::create(db, Schema::Kind::User);
            QSqlQuery q(db);
            q.exec("INSERT INTO TB_Word (DanCi, Book, Unit, Lesson) VALUES ('x', 'b', 'u', 'l')");
            for (const QString& statement : s.extra) q.exec(statement);
            q.exec("VACUUM");
        }
        QSqlDatabase::removeDatabase("seed");
    }
}

void checkAccepted(const QString& path) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "accepted");
    db.setDatabaseName(path);
    FUZZ_CHECK(db.open(), "an accepted file opens");
    FUZZ_CHECK(UserFileCheck::shape(db) == UserFileCheck::referenceShape(),
               "an accepted file has the program's schema");
    QSqlQuery q(db);
    FUZZ_CHECK(q.exec("PRAGMA user_version") && q.next() &&
                   q.value(0).toInt() == UserSchema::currentVersion(),
               "an accepted file is at the current version");
    FUZZ_CHECK(q.exec("SELECT count(*) FROM sqlite_schema WHERE type NOT IN ('table', 'index')") &&
                   q.next() && q.value(0).toInt() == 0,
               "an accepted file has no trigger or view");
    FUZZ_CHECK(q.exec("PRAGMA journal_mode") && q.next() &&
                   q.value(0).toString() == QStringLiteral("delete"),
               "an accepted file uses a rollback journal");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static int appArgc = 1;
    static char* appArgv[] = {(*argv)[0], nullptr};
    static QCoreApplication app(appArgc, appArgv);  // the SQL driver is a plugin
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-write_seeds=", 13) == 0) {
            writeSeeds(QString::fromLocal8Bit((*argv)[i] + 13));
            std::exit(0);
        }
    }
    silenceQtWarnings();
    QDir().mkpath(fuzzScratch("restore"));
    scratch = fuzzScratch("restore") + "/chosen.dat";
    FUZZ_CHECK(!UserFileCheck::referenceShape().isEmpty(), "the reference schema is made");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(scratch + suffix);
    {
        QFile out(scratch);
        if (!out.open(QIODevice::WriteOnly)) return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    if (!UserFileCheck::makeCurrent(scratch)) checkAccepted(scratch);
    QSqlDatabase::removeDatabase("accepted");
    return 0;
}
