#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

// Writes a learner-visible file so that a crash, a kill or a full disk never leaves half of
// it: the bytes go to a temporary file beside the target ("<name>.<6 letters>.vtmp"), are
// flushed to the disk, and the temporary is renamed over the target. Until commit() the
// target is untouched; a failed commit or a discard removes the temporary. A process killed
// mid-write leaves only the temporary, which the next start removes (removeStale).
class AtomicFile {
  public:
    explicit AtomicFile(QString target);
    ~AtomicFile();  // discards unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary; false when the folder cannot be written.
    bool open();
    bool isOpen() const { return file_ != nullptr; }
    // The temporary, open for writing (unbuffered); it may be seeked (an MP3's header is
    // written last). A write that wrote less than asked fails and makes commit() fail.
    QFile& device();
    bool write(const QByteArray& bytes);

    // Flush, fsync, rename over the target, fsync the folder. False when anything failed on the
    // way (a write before, too): the target is then as it was and the temporary is gone.
    // Folder::ByCaller leaves the folder's sync to a commit right after it in the same folder
    // (one sync records both renames) or to syncFolderOf().
    enum class Folder { Synced, ByCaller };
    bool commit(Folder folder = Folder::Synced);
    static void syncFolderOf(const QString& path);
    void discard();

    const QString& target() const { return target_; }
    const QString& temporaryPath() const { return temporary_; }
    // Why open() or commit() failed, in the system's words.
    const QString& errorString() const { return error_; }

    // For writers that write the temporary themselves (SQLite): a fresh temporary name beside
    // target, and the commit of such a file: fsync, rename over target. False on failure
    // (the temporary is then removed).
    static QString temporaryNameFor(const QString& target);
    static bool replace(const QString& temporary, const QString& target, QString* error = nullptr);

    // "<anything>.<6 letters>.vtmp": a temporary of this writer (also SQLite's "-journal" of
    // one, when a database was written under such a name).
    static bool isTemporaryName(const QString& fileName);
    // Removes this writer's temporaries in folder (not its sub-folders) untouched for
    // minAgeSeconds; a younger one may belong to another running copy. Returns those removed.
    static QStringList removeStale(const QString& folder, int minAgeSeconds = 10);

  private:
    class Checked;
    QString target_;
    QString temporary_;
    QString error_;
    std::unique_ptr<Checked> file_;
    bool failed_ = false;
};

// The whole-file forms: false on failure, with the system's words for it in error.
bool writeFileAtomically(const QString& target, const QByteArray& bytes, QString* error = nullptr);
// Copies source's bytes to target the same way (the source is only read).
bool copyFileAtomically(const QString& source, const QString& target, QString* error = nullptr);
