#pragma once

#include <QList>
#include <QString>
#include <optional>

class Dialogs;
class Settings;
class WorkingTable;

// The progress store of the word learning and word review frames: a drill left unfinished keeps
// its working table in "UnFinishedDB" and a few keys in the frame's section, and the next start
// offers to continue it.
class WordProgress {
  public:
    enum class Frame { Learning, Review };

    WordProgress(Frame frame, Settings& settings, Dialogs& dialogs);

    const QString& section() const { return section_; }
    const QString& savedTable() const { return savedTable_; }

    struct Resume {
        bool resumed = false;
        int recordWZ = 0;  // learning frame, follow-read: the record to show
        int count = 0;     // words restored
    };
    // The resume check at the start of a load in mode (1-based, as UnfinishedWZ). Asks the
    // learner when the saved drill is worth continuing; on Yes restores the working table.
    // A saved table that is missing or damaged counts as no progress.
    Resume check(int mode, WorkingTable& table);

    // Saves on closing the frame in mode. queue: the review frame's remaining listen-choose
    // questions (record numbers), written to data\WZStrList.dat.
    void save(int mode, const WorkingTable& table, const QList<int>* queue = nullptr);

    // data\WZStrList.dat: one decimal record number per line, CR LF after each.
    static bool writeQueue(const QList<int>& queue);
    // Nothing when the file is missing or holds anything but record numbers.
    static std::optional<QList<int>> readQueue();

  private:
    void reset(bool recordToo);

    Frame frame_;
    Settings& settings_;
    Dialogs& dialogs_;
    QString section_;
    QString savedTable_;
};
