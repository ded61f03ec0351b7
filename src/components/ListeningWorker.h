#pragma once

#include "components/ListeningJob.h"

#include <QObject>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Runs a ListeningJob off the GUI thread. The clips are fetched on the worker's own thread
// (the lesson's working table lives there), one at a time as the job asks for them; progress
// and the end come back as signals. stop() takes effect after the block being written.
class ListeningWorker : public QObject {
    Q_OBJECT
  public:
    using Fetch = std::function<QByteArray(int item, Voice voice)>;

    explicit ListeningWorker(QObject* parent = nullptr);
    ~ListeningWorker() override;

    // False while a run is going on.
    bool start(ListeningRequest request, std::vector<ListeningItem> items, Fetch fetch);
    void stop();
    bool isRunning() const { return running_; }

  signals:
    void itemStarted(int index);
    void finished(const ListeningOutcome& outcome);

  private:
    class Feed;
    void deliver(int item, Voice voice);
    void ended(const ListeningOutcome& outcome);
    void join();

    Fetch fetch_;
    std::unique_ptr<Feed> feed_;
    std::thread thread_;
    std::atomic<bool> cancel_{false};
    bool running_ = false;
};
