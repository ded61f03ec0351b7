#pragma once

#include "store/StoreKeys.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>

// Says the learner's own words and sentences: on a thread of its own it finds the entries of
// both libraries whose clips are missing or were made from another text, has them said by the
// course's voices and stores the clips beside the entries. Saving or importing only wakes it,
// so neither typing nor an import ever waits for speech; a lesson plays a clip once it is
// stored and says nothing for an entry still waiting.
class UserClipMaker : public QObject {
    Q_OBJECT
  public:
    // The clip of a shown text, Spanish or Chinese; empty when there is nothing to say. Called
    // on the maker's thread.
    using Speaker = std::function<QByteArray(bool chinese, const QString& text)>;

    // speaker: the course's voices when none is given (and nothing is made without them).
    UserClipMaker(QString alias, StoreKeys::FieldKeys keys, Speaker speaker = {},
                  QObject* parent = nullptr);
    ~UserClipMaker() override;

    // Looks for waiting entries and makes their clips; a call during a run makes it look again
    // when it ends.
    void wake();
    // Stops after the entry being said and waits (the library file is about to be replaced);
    // the next wake() starts again.
    void stop();
    // Waits until no run is going on (tests, benchmarks, shutdown).
    void waitForIdle();

  signals:
    // Entries done of the entries waiting when the run began; (0, 0) when it ended.
    void progress(int done, int total);

  private:
    void run();

    QString alias_;
    StoreKeys::FieldKeys keys_;
    Speaker speaker_;
    // A thread of its own: a long run never holds up the shared pool's short jobs.
    QThreadPool pool_;
    QFutureWatcher<void> watcher_;
    std::atomic<bool> again_{false};
    std::atomic<bool> stop_{false};
};
