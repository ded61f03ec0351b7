/*
 * Deletes files recursively, descending into sub-folders but keeping the folders themselves, and
 * reports whether any removal failed.
 */
#include "core/TempSweep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool sweepFolder(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists()) return true;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link to a folder is removed like a file rather than followed.
        if (entry.isDir() && !entry.isSymLink()) {
            // Sub-folders whose names begin with a dot are left untouched with all their contents.
            if (entry.fileName().startsWith('.')) continue;
            if (!sweepFolder(entry.absoluteFilePath())) return false;
            continue;
        }
        // Read-only files are made writable first, as clearing attributes does elsewhere.
        QFile::setPermissions(entry.absoluteFilePath(),
                              QFile::permissions(entry.absoluteFilePath()) | QFile::WriteOwner);
        if (!QFile::remove(entry.absoluteFilePath())) return false;
    }
    return true;
}
