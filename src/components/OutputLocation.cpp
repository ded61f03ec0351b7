/*
 * Reads and writes the shared output folder under VoiceOut/OutPath, and every folder it returns
 * ends in a separator. An empty or blank stored value falls back to the default, and any stored
 * path passes through ProgramFolder::homeDefault before use.
 */
#include "components/OutputLocation.h"

#include "core/ProgramFolder.h"
#include "core/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace OutputLocation {

namespace {
const QString kSection = QStringLiteral("VoiceOut");
const QString kKey = QStringLiteral("OutPath");
// The setting's old default, so a fresh start and an old settings file land in one folder.
const QString kOldDefault = QStringLiteral("C:\\Vocalo西班牙语MP3");
}  // namespace

QString defaultLocation() {
    return withSeparator(ProgramFolder::homeDefault(kOldDefault));
}

QString stored(const Settings& settings) {
    const QString location = settings.readString(kSection, kKey, QString());
    if (location.trimmed().isEmpty()) return defaultLocation();
    QString local = ProgramFolder::homeDefault(location);
    // Backslashes become slashes, so a Windows-style path matches Qt's forward-slash paths and the
    // check in withSeparator.
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return withSeparator(local);
}

void store(Settings& settings, const QString& location) {
    settings.writeString(kSection, kKey, withSeparator(location));
}

QString withSeparator(const QString& folder) {
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator())) return folder;
    return folder + QLatin1Char('/');
}

QString newFolderPath(const QString& parent) {
    const QString base = withSeparator(parent) + QStringLiteral("新建文件夹");
    // The loop has no upper bound and returns at the first free number, for example 新建文件夹3 when 1
    // and 2 exist.
    for (int i = 1;; ++i) {
        const QString candidate = base + QString::number(i);
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

}  // namespace OutputLocation
