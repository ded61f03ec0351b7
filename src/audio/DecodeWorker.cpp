#include "audio/DecodeWorker.h"

#include "audio/DecodedClip.h"

namespace {
constexpr qint64 kStepFrames = 16384;  // source frames per turn: the queue is seen often
}

DecodeWorker::DecodeWorker(std::function<void()> onComplete)
    : onComplete_(std::move(onComplete)), thread_([this] { run(); }) {}

DecodeWorker::~DecodeWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DecodeWorker::add(std::unique_ptr<ClipDecoder> decoder) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(decoder));
    }
    wake_.notify_all();
}

void DecodeWorker::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void DecodeWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        std::unique_ptr<ClipDecoder> job = std::move(jobs_.back());
        jobs_.pop_back();
        const size_t older = jobs_.size();
        busy_ = true;
        lock.unlock();
        const bool wanted = !job->clip()->cancelled();
        const bool more = wanted && job->step(kStepFrames);
        if (!more) {
            job.reset();  // a cancelled clip is marked complete here
            if (wanted) onComplete_();
        }
        lock.lock();
        // Clips added meanwhile are newer: they go first.
        if (more) jobs_.insert(jobs_.begin() + qsizetype(older), std::move(job));
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}
