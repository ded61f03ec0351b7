#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString& overrideRoot() {
    static QString folder;
    return folder;
}

QString withSeparator(QString folder) {
    folder = QDir::cleanPath(folder);
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

// The existing entry of dir whose name equals name without regard to case, or name itself.
QString matchEntry(const QDir& dir, const QString& name) {
    if (name == "." || name == ".." || QFileInfo::exists(dir.filePath(name))) return name;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    }
    return name;
}

}  // namespace

namespace ProgramFolder {

QString root() {
    if (!overrideRoot().isEmpty()) return overrideRoot();
    if (QCoreApplication::instance()) return withSeparator(QCoreApplication::applicationDirPath());
    return withSeparator(QDir::currentPath());
}

void setRoot(const QString& folder) {
    overrideRoot() =
        folder.isEmpty() ? QString() : withSeparator(QFileInfo(folder).absoluteFilePath());
}

QString resolve(const QString& base, const QString& relative) {
    QString current = QDir::cleanPath(base);
    const QStringList parts = relative.split(QRegularExpression(R"([\\/])"), Qt::SkipEmptyParts);
    bool existing = true;
    for (const QString& part : parts) {
        const QString name = existing ? matchEntry(QDir(current), part) : part;
        current = QDir(current).filePath(name);
        existing = existing && QFileInfo::exists(current);
    }
    if (relative.endsWith('\\') || relative.endsWith('/')) current += '/';
    return QDir::toNativeSeparators(current);
}

QString path(const QString& relative) {
    return resolve(root(), relative);
}

QString homeDefault(const QString& windowsPath) {
    static const QRegularExpression drive(R"(^[A-Za-z]:[\\/])");
    if (!drive.match(windowsPath).hasMatch()) return windowsPath;
    return resolve(QDir::homePath(), windowsPath.mid(3));
}

}  // namespace ProgramFolder
