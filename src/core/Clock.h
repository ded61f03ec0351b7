#pragma once

#include <QtGlobal>

// A monotonic clock in milliseconds from an arbitrary origin. The program reads the steady
// clock; a test installs a ManualClock and moves time on by hand, so countdowns can be checked
// without waiting.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual qint64 elapsedMs() const = 0;

    // The installed clock, or the steady clock when none is.
    static const Clock& instance();
    static void install(const Clock* clock);  // nullptr: back to the steady clock
    static qint64 nowMs() { return instance().elapsedMs(); }
};

// Installs itself while it lives; time stands still until advanced.
class ManualClock final : public Clock {
  public:
    ManualClock();
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    qint64 elapsedMs() const override { return now_; }
    void advance(qint64 ms) { now_ += ms; }

  private:
    const Clock* previous_;
    qint64 now_ = 0;
};
