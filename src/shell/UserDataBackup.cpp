/*
 * Backs up and restores the learner's library through dialogs, leaving the file work to
 * UserDataFile. backup() asks for a target and takes an SQLite snapshot there. If the target
 * exists, it is either overwritten or replaced by a free numbered name. restore() asks for a file
 * and runs restoreFrom(), which copies, checks, releases, folds the log, keeps the old file and
 * renames the copy into place. Hooks supply the release of open connections, the day for the
 * default name, and test stop points between stages.
 */
#include "shell/UserDataBackup.h"

#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "shell/UserDataFile.h"
#include "store/Databases.h"
#include "store/UserFileCheck.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Used by both dialogs, so a backup is offered as .dat while any file can still be picked for a
// restore.
const QString kFilter = QStringLiteral("备份文件 (*.dat);;所有文件 (*)");

// Every outcome message has the same title and only an OK button, and its answer is ignored.
void tell(Dialogs& dialogs, const QString& text, Dialogs::Icon icon) {
    dialogs.message({QStringLiteral("提示"), text, icon, Dialogs::Ok, false});
}

}  // namespace

UserDataBackup::UserDataBackup(Settings& settings, Dialogs& dialogs, Hooks hooks)
    : settings_(settings), dialogs_(dialogs), hooks_(std::move(hooks)) {}

QString UserDataBackup::defaultName(const QDate& day) {
    return QStringLiteral("Vocalo西班牙语资料备份(%1).dat").arg(day.toString("yyyyMMdd"));
}

// Keeps the directory and suffix and numbers the complete base name: for a.b.dat the first free of
// "a.b (2).dat", "a.b (3).dat" … is returned. The loop ends only on a name that does not exist.
QString UserDataBackup::freeName(const QString& path) {
    const QFileInfo info(path);
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : '.' + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate =
            info.dir().filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

QString UserDataBackup::backupFolder() const {
    return backupFolderOf(settings_);
}

QString UserDataBackup::backupFolderOf(const Settings& settings) {
    const QString folder = settings.readString("SystemSet", "BackupPath",
                                               ProgramFolder::path(QStringLiteral("Backup")));
    // An empty stored value also falls back to the program's Backup folder.
    return folder.isEmpty() ? ProgramFolder::path(QStringLiteral("Backup\\")) : folder;
}

QString UserDataBackup::libraryFile() {
    return ProgramFolder::path(QStringLiteral("data\\u_Data.dat"));
}

void UserDataBackup::backup() {
    const QString folder = backupFolder();
    // Created first so the save dialog opens in it even on first use.
    QDir().mkpath(folder);
    const QDate today = hooks_.today ? hooks_.today() : QDate::currentDate();
    // Ours is the only question about an existing backup.
    QString target = dialogs_.saveFile(
        {QStringLiteral("Vocalo西班牙语资料备份"), folder, defaultName(today), kFilter, false});
    if (target.isEmpty()) return;
    if (QFileInfo::exists(target)) {
        const int answer = dialogs_.message(
            {QStringLiteral("提示"), QStringLiteral("备份文件已经存在，是否进行覆盖？"),
             Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No, false});
        // Yes: the snapshot replaces the old backup in one rename. No: both are kept.
        if (answer != Dialogs::Yes) target = freeName(target);
    }
    // The folder the dialog opened in is remembered before the copy, whether or not the snapshot
    // then succeeds.
    settings_.writeString("SystemSet", "BackupPath", folder);
    if (const auto problem = UserDataFile::snapshot(libraryFile(), target)) {
        tell(dialogs_, QStringLiteral("备份失败：") + *problem, Dialogs::Icon::Error);
        return;
    }
    tell(dialogs_, QStringLiteral("用户单词、句子资料已经备份完"), Dialogs::Icon::Information);
}

void UserDataBackup::restore() {
    const QString chosen = dialogs_.openFile(
        {QStringLiteral("Vocalo西班牙语资料恢复"), backupFolder(), QString(), kFilter});
    if (chosen.isEmpty()) return;
    if (const auto problem = restoreFrom(chosen)) {
        tell(dialogs_, QStringLiteral("恢复失败：") + *problem, Dialogs::Icon::Error);
        return;
    }
    tell(dialogs_, QStringLiteral("用户单词、句子资料已经恢复完"), Dialogs::Icon::Information);
}

std::optional<QString> UserDataBackup::restoreFrom(const QString& chosen) {
    const QString library = libraryFile();
    // The chosen file is only read: its copy beside the library is checked, upgraded and
    // renamed into place, so what is checked is exactly what becomes the library.
    const QString incoming = library + QStringLiteral(".restore");
    // Each refusal before the release leaves the library untouched, removes the private copy with
    // its companions, and names only the chosen file.
    const auto refuse = [&](const QString& problem) {
        UserDataFile::removeWithCompanions(incoming);
        return QStringLiteral("“%1”%2，资料没有改动").arg(QFileInfo(chosen).fileName(), problem);
    };
    if (!QFileInfo(chosen).isFile()) return refuse(QStringLiteral("文件不存在"));
    if (const auto problem = UserDataFile::privateCopy(chosen, incoming)) return refuse(*problem);
    // A stage check that fails returns "stopped" at once with no clean-up, as if the program had
    // died there.
    if (!proceed(Stage::Copied)) return QStringLiteral("stopped");
    if (const auto problem = UserFileCheck::makeCurrent(incoming)) return refuse(*problem);
    if (!proceed(Stage::Checked)) return QStringLiteral("stopped");
    // Connections are closed before the log is folded, since foldLog reports the file in use while
    // a log remains.
    if (hooks_.releaseLibrary) hooks_.releaseLibrary();
    if (!proceed(Stage::Released)) return QStringLiteral("stopped");
    if (const auto problem = UserDataFile::foldLog(library)) {
        UserDataFile::removeWithCompanions(incoming);
        return *problem;
    }

    // With no library yet, there is nothing to keep as a generation.
    if (QFileInfo::exists(library)) {
        if (const auto problem = UserDataFile::keepGeneration(library)) {
            UserDataFile::removeWithCompanions(incoming);
            return *problem;
        }
    }
    if (!proceed(Stage::OldKept)) return QStringLiteral("stopped");
    // One rename: the library is the old file or the new one, never neither.
    if (const auto problem = UserDataFile::replace(incoming, library)) return *problem;
    if (!proceed(Stage::Replaced)) return QStringLiteral("stopped");
    // The new library is reopened through the registry, and if that fails the learner is pointed
    // at the newest kept generation.
    if (!Databases::instance().database(QStringLiteral("User_Data")).isOpen())
        return QStringLiteral("恢复后的资料文件无法打开，原资料保留在“%1”")
            .arg(UserDataFile::generationName(library, 0));
    return std::nullopt;
}
