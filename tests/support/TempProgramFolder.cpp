/*
 * Owns a QTemporaryDir and points ProgramFolder at it while the object lives. The destructor
 * clears the root before the member directory is removed.
 */
#include "support/TempProgramFolder.h"

#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempProgramFolder::TempProgramFolder() {
    ProgramFolder::setRoot(dir_.path());
}

TempProgramFolder::~TempProgramFolder() {
    ProgramFolder::setRoot({});
}

QString TempProgramFolder::root() const {
    return ProgramFolder::root();
}

QString TempProgramFolder::write(const QString& relative, const QByteArray& bytes) const {
    const QString path = QDir(dir_.path()).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A file that cannot be opened is silently skipped, and the path is still returned.
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

QString TempProgramFolder::fixtures() {
    return qEnvironmentVariable("VOCALO_FIXTURES");
}
