/*
 * Maps Windows-style relative names onto real files under one program folder, kept in a
 * process-wide Layout behind a mutex. currentLayout() fills the Layout on first use, from the
 * executable's folder or an installed share folder, and decides once whether learner files go
 * apart; setRoot() replaces the Layout and clears that decision. path() asks learnerPlace()
 * whether a name belongs in the XDG config or data folder, then resolve() walks its components,
 * matching existing entries without regard to case.
 */
#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>
#include <optional>

#include <unistd.h>

namespace {

const QString kXdgName = QStringLiteral("vocalo");

struct Layout {
    QString root;  // with a trailing separator
    bool installed = false;
    // Left empty by setRoot() and defaultLayout(), so currentLayout() decides it once for each
    // root.
    std::optional<bool> apart;  // decided on first use
};

QMutex& layoutMutex() {
    static QMutex mutex;
    return mutex;
}

Layout& layout() {
    static Layout current;
    return current;
}

QString withSeparator(QString folder) {
    // cleanPath drops a trailing slash, so one is added back: "/opt/v/" and "/opt/v" both give
    // "/opt/v/".
    folder = QDir::cleanPath(folder);
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

// The existing entry of dir whose name equals name without regard to case, or name itself.
QString matchEntry(const QDir& dir, const QString& name) {
    // An exact hit skips the directory listing; the dot names are never compared with entries.
    if (name == "." || name == ".." || QFileInfo::exists(dir.filePath(name))) return name;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    }
    return name;
}

QStringList splitRelative(const QString& relative) {
    static const QRegularExpression separators(R"([\\/])");
    // Both separators split and empty pieces vanish, so "data\\\\Temp/" gives ["data", "Temp"].
    return relative.split(separators, Qt::SkipEmptyParts);
}

// The executable's folder, unless it is <prefix>/bin of an installed program whose course is
// in <prefix>/share/vocalo.
Layout defaultLayout() {
    const QString exe =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    const QDir exeDir(exe);
    // For an executable in /usr/bin this is /usr/share/vocalo.
    const QString shared = QDir::cleanPath(exe + QStringLiteral("/../share/") + kXdgName);
    // A Data folder beside the executable, in any case, keeps that folder as the root even when
    // the share folder exists.
    if (!QFileInfo(exeDir.filePath(matchEntry(exeDir, QStringLiteral("Data")))).isDir() &&
        QFileInfo(shared).isDir())
        return {withSeparator(shared), true, std::nullopt};
    return {withSeparator(exe), false, std::nullopt};
}

// access() lets root write anywhere, so a folder without any write bit counts as read-only too.
bool writableFolder(const QString& folder) {
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0) return false;
    constexpr auto kWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return QFile::permissions(folder) & kWrite;
}

Layout currentLayout() {
    QMutexLocker lock(&layoutMutex());
    Layout& l = layout();
    // An empty root means none is set yet, on the first call or after setRoot("").
    if (l.root.isEmpty()) l = defaultLayout();
    if (!l.apart) {
        const QDir dir(l.root);
        const QString data = dir.filePath(matchEntry(dir, QStringLiteral("Data")));
        // Apart when installed, when the root is not writable, or when an existing Data folder is
        // not writable.
        l.apart = l.installed || !writableFolder(l.root) ||
                  (QFileInfo(data).isDir() && !writableFolder(data));
    }
    // Returned by value, so callers read it after the lock is released.
    return l;
}

bool sameName(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Where a learner's file goes when kept apart: the base folder and the rest of its path.
std::optional<std::pair<QString, QString>> learnerPlace(const QString& relative) {
    const QStringList parts = splitRelative(relative);
    if (parts.isEmpty()) return std::nullopt;
    // A trailing separator survives the split for folder names: "Temp\\" gives "Temp/".
    const QString tail = relative.endsWith('\\') || relative.endsWith('/') ? "/" : "";
    if (parts.size() == 1 && sameName(parts[0], "Config.ini"))
        return std::make_pair(ProgramFolder::configFolder(), parts[0]);
    // Only these three files directly under Data move; every other Data file stays under the root.
    if (parts.size() == 2 && sameName(parts[0], "Data") &&
        (sameName(parts[1], "u_Data.dat") || sameName(parts[1], "TempDB.dat") ||
         sameName(parts[1], "WZStrList.dat")))
        return std::make_pair(ProgramFolder::dataFolder(), parts[1]);
    // The whole Temp or Backup tree moves: "backup\\a.dat" goes to dataFolder() as "backup/a.dat".
    if (sameName(parts[0], "Temp") || sameName(parts[0], "Backup"))
        return std::make_pair(ProgramFolder::dataFolder(), parts.join('/') + tail);
    return std::nullopt;
}

}  // namespace

namespace ProgramFolder {

QString root() {
    return currentLayout().root;
}

void setRoot(const QString& folder) {
    QMutexLocker lock(&layoutMutex());
    // A given folder is made absolute and taken as not installed; whether files go apart is left
    // to the next read.
    layout() = folder.isEmpty()
                   ? Layout{}
                   : Layout{withSeparator(QFileInfo(folder).absoluteFilePath()), false, {}};
}

QString resolve(const QString& base, const QString& relative) {
    QString current = QDir::cleanPath(base);
    const QStringList parts = splitRelative(relative);
    bool existing = true;
    for (const QString& part : parts) {
        // After the first missing component none below it can exist, so later parts keep their
        // spelling and no folder is listed: under /p, "data\\new\\x" gives /p/Data/new/x when only
        // Data exists.
        const QString name = existing ? matchEntry(QDir(current), part) : part;
        current = QDir(current).filePath(name);
        existing = existing && QFileInfo::exists(current);
    }
    if (relative.endsWith('\\') || relative.endsWith('/')) current += '/';
    return QDir::toNativeSeparators(current);
}

QString path(const QString& relative) {
    const Layout l = currentLayout();
    // currentLayout() always decides apart before returning, so the dereference holds.
    if (*l.apart) {
        if (const auto place = learnerPlace(relative)) return resolve(place->first, place->second);
    }
    return resolve(l.root, relative);
}

QString homeDefault(const QString& windowsPath) {
    static const QRegularExpression drive(R"(^[A-Za-z]:[\\/])");
    // mid(3) drops the drive letter, colon and separator: "C:\\Words" becomes Words under the home
    // folder.
    if (!drive.match(windowsPath).hasMatch()) return windowsPath;
    return resolve(QDir::homePath(), windowsPath.mid(3));
}

bool learnerFilesApart() {
    return *currentLayout().apart;
}

QString configFolder() {
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         '/' + kXdgName);
}

QString dataFolder() {
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         '/' + kXdgName);
}

}  // namespace ProgramFolder
