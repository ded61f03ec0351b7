#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <ctime>

// The longest gap between turns of the GUI event loop while it runs: wall time, and the GUI
// thread's own CPU time in that gap (on a loaded machine the first also holds the time other
// processes ran). A zero-interval timer beats on every turn.
class StallMeter {
  public:
    StallMeter() {
        heartbeat_.setObjectName(QStringLiteral("StallMeterHeartbeat"));
        heartbeat_.setInterval(0);
        QObject::connect(&heartbeat_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, beat_.nsecsElapsed() / 1e6);
            longestCpu_ = std::max(longestCpu_, threadCpuMs() - cpuAtBeat_);
            beat_.restart();
            cpuAtBeat_ = threadCpuMs();
        });
    }

    void start() {
        beat_.start();
        cpuAtBeat_ = threadCpuMs();
        heartbeat_.start();
    }
    void stop() { heartbeat_.stop(); }

    double longestMs() const { return longest_; }
    double longestCpuMs() const { return longestCpu_; }

    static double threadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }

  private:
    QTimer heartbeat_;
    QElapsedTimer beat_;
    double longest_ = 0, longestCpu_ = 0, cpuAtBeat_ = 0;
};
