#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ClipDecoder;

// One thread decoding the rest of loaded clips ahead of playback, the newest clip first (it
// is the one about to be heard). A cancelled clip is dropped at its next block. onComplete
// runs on the worker thread each time a clip has been decoded to its end.
class DecodeWorker {
  public:
    explicit DecodeWorker(std::function<void()> onComplete);
    ~DecodeWorker();
    DecodeWorker(const DecodeWorker&) = delete;
    DecodeWorker& operator=(const DecodeWorker&) = delete;

    void add(std::unique_ptr<ClipDecoder> decoder);
    // Blocks until every clip handed over is decoded or dropped.
    void waitIdle();

  private:
    void run();

    std::function<void()> onComplete_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<std::unique_ptr<ClipDecoder>> jobs_;  // under mutex_
    bool busy_ = false;                               // under mutex_: a job is in hand
    bool stop_ = false;                               // under mutex_
    std::thread thread_;
};
