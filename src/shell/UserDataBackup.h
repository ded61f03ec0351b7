#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class Dialogs;
class Settings;

// "备份" and "恢复" of the status bar: the learner's library (data\u_Data.dat) copied to a backup
// file and a backup copied back. Only that file is touched.
class UserDataBackup {
  public:
    // Where a restore has got to; a test stops it there as if the program had died.
    enum class Stage { Copied, Checked, Released, OldKept, Replaced };

    struct Hooks {
        // Closes every connection to the library (frames, catalogue workers, mini window).
        std::function<void()> releaseLibrary;
        std::function<QDate()> today;
        // False: the program "dies" at this stage (tests only).
        std::function<bool(Stage)> proceed;
    };

    UserDataBackup(Settings& settings, Dialogs& dialogs, Hooks hooks);

    // "Vocalo西班牙语资料备份(yyyymmdd).dat"
    static QString defaultName(const QDate& day);
    // "name (2).dat", "name (3).dat", …: the first that does not exist.
    static QString freeName(const QString& path);
    // SystemSet/BackupPath, default the program's Backup folder.
    QString backupFolder() const;
    static QString backupFolderOf(const Settings& settings);
    // The library file as the program opens it.
    static QString libraryFile();

    // The dialogs and the copy; the outcome is told to the learner.
    void backup();
    void restore();

    // The restore of a chosen file without dialogs: nothing on success, else the reason. Only a
    // file whose schema is the one this program makes is taken (an older one is upgraded, a
    // newer one refused). The library stays whole at every step: the chosen file is copied
    // beside it, checked there and renamed over it; the replaced library is kept as
    // "u_Data.dat.bak", earlier ones as ".bak.1" … ".bak.4".
    std::optional<QString> restoreFrom(const QString& chosen);

  private:
    bool proceed(Stage stage) const { return !hooks_.proceed || hooks_.proceed(stage); }

    Settings& settings_;
    Dialogs& dialogs_;
    Hooks hooks_;
};
