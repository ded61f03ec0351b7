#include "core/LearnerFiles.h"

#include "core/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace LearnerFiles {

QStringList prepare() {
    if (ProgramFolder::learnerFilesApart()) {
        QDir().mkpath(ProgramFolder::configFolder());
        QDir().mkpath(ProgramFolder::dataFolder());
        const QString library = ProgramFolder::path(QStringLiteral("data\\u_Data.dat"));
        const QString installed =
            ProgramFolder::resolve(ProgramFolder::root(), QStringLiteral("Data\\u_Data.dat"));
        if (!QFileInfo::exists(library) && QFileInfo(installed).isFile() &&
            QFile::copy(installed, library))
            QFile::setPermissions(library, QFile::permissions(library) | QFile::WriteOwner);
    }
    return removeStaleTemporaries();
}

QStringList removeStaleTemporaries(int minAgeSeconds) {
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-minAgeSeconds);
    QStringList removed;
    for (const char* relative : {"Config.ini", "data\\WZStrList.dat"}) {
        const QFileInfo target(ProgramFolder::path(QLatin1String(relative)));
        const QRegularExpression pattern(
            QRegularExpression::anchoredPattern(QRegularExpression::escape(target.fileName()) +
                                                QStringLiteral(R"(\.[A-Za-z0-9]{6})")),
            QRegularExpression::CaseInsensitiveOption);
        const QFileInfoList entries = QDir(target.absolutePath()).entryInfoList(QDir::Files);
        for (const QFileInfo& entry : entries) {
            if (!pattern.match(entry.fileName()).hasMatch()) continue;
            if (entry.lastModified().toUTC() > before) continue;
            if (QFile::remove(entry.absoluteFilePath())) removed << entry.absoluteFilePath();
        }
    }
    return removed;
}

}  // namespace LearnerFiles
