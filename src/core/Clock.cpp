/*
 * Supplies the steady default clock and a single slot for an installed clock, which instance()
 * prefers. ManualClock saves the clock it replaces and reinstates it in its destructor, so nested
 * manual clocks unwind in reverse order.
 */
#include "core/Clock.h"

#include <QElapsedTimer>

namespace {

class SteadyClock final : public Clock {
  public:
    SteadyClock() { timer_.start(); }
    qint64 elapsedMs() const override { return timer_.elapsed(); }

  private:
    QElapsedTimer timer_;  // monotonic where the platform has such a clock
};

// A function-local static, so the slot exists on first use, even from a ManualClock constructed
// during static initialisation.
const Clock*& installed() {
    static const Clock* clock = nullptr;
    return clock;
}

}  // namespace

const Clock& Clock::instance() {
    static const SteadyClock steady;
    return installed() ? *installed() : steady;
}

void Clock::install(const Clock* clock) {
    installed() = clock;
}

ManualClock::ManualClock() : previous_(installed()) {
    install(this);
}

ManualClock::~ManualClock() {
    install(previous_);
}
