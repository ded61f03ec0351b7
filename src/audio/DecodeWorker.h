#pragma once

#include "audio/SpscRing.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class ClipDecoder;

// One thread decoding the rest of loaded clips ahead of playback, the newest clip first (it
// is the one about to be heard). A cancelled clip is dropped at its next block. onComplete
// runs on the worker thread each time a clip has been decoded to its end. Clips are handed
// over through a lock-free ring, so a load never waits for the worker, which runs at a lower
// priority than the GUI.
class DecodeWorker {
  public:
    explicit DecodeWorker(std::function<void()> onComplete);
    ~DecodeWorker();
    DecodeWorker(const DecodeWorker&) = delete;
    DecodeWorker& operator=(const DecodeWorker&) = delete;

    void add(std::unique_ptr<ClipDecoder> decoder);  // one thread only (the GUI)
    // Blocks until every clip handed over is decoded or dropped.
    void waitIdle();

  private:
    void run();

    std::function<void()> onComplete_;
    SpscRing<ClipDecoder*> incoming_;
    std::atomic<unsigned> signal_{0};  // bumped on every hand-over and on stop
    std::atomic<int> pending_{0};      // clips handed over and not yet done
    std::atomic<bool> stop_{false};
    std::vector<std::unique_ptr<ClipDecoder>> jobs_;  // worker thread only
    std::thread thread_;
};
