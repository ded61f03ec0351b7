/*
 * Runs a ListeningJob on a std::thread and answers its clip requests on the worker object's
 * thread. Feed is the bridge between them. The job thread posts a queued deliver() and blocks
 * until provide() stores the answer, or until stop() wakes it or cancel_ is set. Progress and the
 * outcome are also posted back as queued calls. ended() joins the thread before it clears running_
 * and emits finished.
 */
#include "components/ListeningWorker.h"

#include <QMetaObject>

// The job's side waits here for the clip the worker's thread fetches.
class ListeningWorker::Feed : public ClipFeed {
  public:
    Feed(ListeningWorker& owner, const std::atomic<bool>& cancel)
        : owner_(owner), cancel_(cancel) {}

    std::optional<QByteArray> clip(int item, Voice voice) override {
        // The request is posted while the lock is held, and provide() needs the same lock, so the
        // reply cannot be stored before wait() releases it and is never missed.
        std::unique_lock lock(mutex_);
        answer_.reset();
        QMetaObject::invokeMethod(
            &owner_, [this, item, voice] { owner_.deliver(item, voice); }, Qt::QueuedConnection);
        ready_.wait(lock, [this] { return answer_.has_value() || cancel_.load() || closed_; });
        // A wake with no answer, from stop or cancel, returns nullopt, and the job then ends as
        // Stopped.
        if (!answer_) return std::nullopt;
        return std::exchange(answer_, std::nullopt);
    }

    void provide(QByteArray bytes) {
        {
            std::lock_guard lock(mutex_);
            answer_ = std::move(bytes);
        }
        ready_.notify_all();
    }

    // Used by stop(): setting the flag and notifying releases a job that is blocked in clip().
    void wake() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }

  private:
    ListeningWorker& owner_;
    const std::atomic<bool>& cancel_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::optional<QByteArray> answer_;
    bool closed_ = false;
};

ListeningWorker::ListeningWorker(QObject* parent) : QObject(parent) {}

// stop() comes before join(): a job blocked in clip() would otherwise keep join() waiting, because
// deliver() cannot run while the destructor holds this thread.
ListeningWorker::~ListeningWorker() {
    stop();
    join();
}

bool ListeningWorker::start(ListeningRequest request, std::vector<ListeningItem> items,
                            Fetch fetch) {
    // Assigning over a joinable std::thread would terminate the program, so a finished thread is
    // joined first.
    if (running_) return false;
    join();
    fetch_ = std::move(fetch);
    cancel_ = false;
    // Each run gets a fresh Feed; the old Feed's closed_ flag would end every wait at once.
    feed_ = std::make_unique<Feed>(*this, cancel_);
    running_ = true;
    thread_ = std::thread([this, request = std::move(request), items = std::move(items)]() mutable {
        ListeningJob job(std::move(request), std::move(items), *feed_);
        const ListeningOutcome outcome = job.run(cancel_, [this](int index) {
            // Progress is posted rather than emitted from the job thread, so itemStarted is
            // emitted on the worker's thread.
            QMetaObject::invokeMethod(
                this, [this, index] { emit itemStarted(index); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            this, [this, outcome] { ended(outcome); }, Qt::QueuedConnection);
    });
    return true;
}

void ListeningWorker::stop() {
    // cancel_ is set before the wake, so the woken wait sees it.
    cancel_ = true;
    if (feed_) feed_->wake();
}

void ListeningWorker::deliver(int item, Voice voice) {
    // After a stop the request is dropped, because wake() has already released the job.
    if (!feed_ || cancel_.load()) return;
    feed_->provide(fetch_ ? fetch_(item, voice) : QByteArray());
}

// Posted by the job thread as its last act, so join() only waits for that thread to leave its
// lambda.
void ListeningWorker::ended(const ListeningOutcome& outcome) {
    join();
    running_ = false;
    emit finished(outcome);
}

void ListeningWorker::join() {
    if (thread_.joinable()) thread_.join();
}
