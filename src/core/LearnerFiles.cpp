/*
 * Start-up housekeeping for the learner's files. prepare() creates the config and data folders and
 * seeds the library from the installed copy. removeStaleTemporaries() clears the writers'
 * leftovers older than a set age from the config and data folders and any extra folders given. It
 * uses AtomicFile's own pattern and a fixed list of older names.
 */
#include "core/LearnerFiles.h"

#include "core/AtomicFile.h"
#include "core/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace LearnerFiles {

void prepare() {
    // Nothing to prepare when the learner's files are kept in the program folder.
    if (!ProgramFolder::learnerFilesApart()) return;
    QDir().mkpath(ProgramFolder::configFolder());
    QDir().mkpath(ProgramFolder::dataFolder());
    const QString library = ProgramFolder::path(QStringLiteral("data\\u_Data.dat"));
    const QString installed =
        ProgramFolder::resolve(ProgramFolder::root(), QStringLiteral("Data\\u_Data.dat"));
    // Whole or not at all: a copy cut short would be taken for the library next time.
    if (!QFileInfo::exists(library) && QFileInfo(installed).isFile())
        copyFileAtomically(installed, library);
}

QStringList removeStaleTemporaries(const QStringList& moreFolders, int minAgeSeconds) {
    // Computed once, so every folder is judged against the same moment.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-minAgeSeconds);
    const QFileInfo config(ProgramFolder::path(QStringLiteral("Config.ini")));
    const QFileInfo library(ProgramFolder::path(QStringLiteral("data\\u_Data.dat")));
    const auto named = [](const QString& pattern) {
        return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                  QRegularExpression::CaseInsensitiveOption);
    };
    // Older writers' leftovers: QSaveFile's "<name>.XXXXXX", a restore's private copy and the
    // ".part" copies of a backup, each with the journal SQLite may have left beside it.
    const QList<QRegularExpression> legacy = {
        named(R"((Config\.ini|WZStrList\.dat)\.[A-Za-z0-9]{6})"),
        named(QRegularExpression::escape(library.fileName()) +
              R"(\.restore(\.part)?(-journal|-wal|-shm)?)"),
        named(R"(.+\.dat\.part(-journal)?)")};
    QStringList folders{config.absolutePath(), library.absolutePath()};
    for (const QString& folder : moreFolders)
        if (!folder.isEmpty()) folders << QFileInfo(folder).absoluteFilePath();
    // The config and data folders may be the same folder. Made absolute, the extra folders also
    // compare equal to these, so no folder is scanned twice.
    folders.removeDuplicates();
    QStringList removed;
    for (const QString& folder : folders) {
        // AtomicFile's "*.vtmp" names are removed here, and the loop below handles only the legacy
        // names, under the same age rule.
        removed << AtomicFile::removeStale(folder, minAgeSeconds);
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
        for (const QFileInfo& entry : entries) {
            if (entry.lastModified().toUTC() > before) continue;
            const bool ours = std::any_of(legacy.begin(), legacy.end(), [&](const auto& p) {
                return p.match(entry.fileName()).hasMatch();
            });
            if (ours && QFile::remove(entry.absoluteFilePath()))
                removed << entry.absoluteFilePath();
        }
    }
    return removed;
}

}  // namespace LearnerFiles
