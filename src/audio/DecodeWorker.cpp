#include "audio/DecodeWorker.h"

#include "audio/DecodedClip.h"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {
constexpr qint64 kStepFrames = 16384;  // source frames per turn: new clips are seen often
constexpr size_t kIncoming = 256;
}  // namespace

DecodeWorker::DecodeWorker(std::function<void()> onComplete)
    : onComplete_(std::move(onComplete)), incoming_(kIncoming), thread_([this] { run(); }) {}

DecodeWorker::~DecodeWorker() {
    stop_.store(true);
    signal_.fetch_add(1);
    signal_.notify_one();
    thread_.join();
    ClipDecoder* left = nullptr;
    while (incoming_.read(&left, 1) == 1) delete left;
}

void DecodeWorker::add(std::unique_ptr<ClipDecoder> decoder) {
    pending_.fetch_add(1);
    ClipDecoder* raw = decoder.release();
    while (incoming_.write(&raw, 1) == 0) std::this_thread::yield();  // 256 waiting: never
    signal_.fetch_add(1);
    signal_.notify_one();
}

void DecodeWorker::waitIdle() {
    for (int n = pending_.load(); n != 0; n = pending_.load()) pending_.wait(n);
}

void DecodeWorker::run() {
#ifdef __linux__
    // Background work, far ahead of playback: the GUI and the audio service go first.
    setpriority(PRIO_PROCESS, id_t(gettid()), 5);
#endif
    for (;;) {
        const unsigned seen = signal_.load();
        ClipDecoder* raw = nullptr;
        while (incoming_.read(&raw, 1) == 1) jobs_.emplace_back(raw);
        if (stop_.load()) return;
        if (jobs_.empty()) {
            signal_.wait(seen);
            continue;
        }
        std::unique_ptr<ClipDecoder>& job = jobs_.back();  // the newest
        const bool wanted = !job->clip()->cancelled();
        if (wanted && job->step(kStepFrames)) continue;
        jobs_.pop_back();  // a cancelled clip is marked complete here
        if (wanted) onComplete_();
        pending_.fetch_sub(1);
        pending_.notify_all();
    }
}
