/*
 * Schedules a review card. next() takes the card, the review time in seconds and a grade, updates
 * difficulty and stability through nextMemory, then either keeps the card on a learning step
 * counted in minutes or gives it a day interval. Intervals from 2.5 days are fuzzed by a draw from
 * aleaFirst, seeded from the review, so equal inputs give equal dates. Values pass through roundTo
 * and jsRound to follow JavaScript's number rules.
 */
#include "review/Fsrs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace review {

namespace {

// Stabilities from a repeated rating are clamped to 0.001..36500 days.
constexpr double kMinStability = 0.001;
constexpr double kMaxStability = 36500;
constexpr std::int64_t kDay = 86400;

// Counts UTC calendar days with floor division, so 86399 to 86400 is 1 day, and -1 falls in day
// -1, not day 0.
int utcDayDiff(std::int64_t from, std::int64_t to) {
    auto dayOf = [](std::int64_t t) { return t >= 0 ? t / kDay : -((-t + kDay - 1) / kDay); };
    return static_cast<int>(dayOf(to) - dayOf(from));
}

// A double as JavaScript's String() writes it in the range the seed uses (no exponent).
std::string jsNumber(double v) {
    // Fixed notation with the shortest digits that read back the same: 2.5 gives "2.5" and 0 gives
    // "0".
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

// Truncates, then wraps into the unsigned 32-bit range: -1 gives 4294967295.
std::uint32_t toUint32(double x) {
    const double t = std::trunc(x);
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<std::uint32_t>(m);
}

}  // namespace

// Halves round toward +∞: 2.5 gives 3 and -2.5 gives -2, where std::round gives -3.
double jsRound(double x) {
    const double f = std::floor(x);
    return x - f >= 0.5 ? f + 1 : f;
}

double roundTo(double x, int decimals) {
    const double factor = std::pow(10.0, decimals);
    return jsRound(x * factor) / factor;
}

// Hashes three blanks and then the seed into one state word, and returns the generator's first
// draw, in [0, 1).
double aleaFirst(const std::string& seed) {
    double n = 4022871197.0;
    auto mash = [&n](const std::string& data) {
        for (unsigned char c : data) {
            n += c;
            double h = 0.02519603282416938 * n;
            n = toUint32(h);
            h -= n;
            h *= n;
            n = toUint32(h);
            h -= n;
            n += h * 4294967296.0;
        }
        return toUint32(n) * 2.3283064365386963e-10;
    };
    // The generator's first draw only needs its first state word; the other two mashes of the
    // blank still advance the hash as the reference does.
    double s0 = mash(" ");
    mash(" ");
    mash(" ");
    s0 -= mash(seed);
    if (s0 < 0) s0 += 1;
    const double t = 2091639 * s0 + 2.3283064365386963e-10;
    // t stays below 2091640, so the int32 cast is its integer part and the result is its fraction.
    return t - static_cast<double>(static_cast<std::int32_t>(t));
}

Fsrs::Fsrs(FsrsParams params) : params_(std::move(params)) {
    decay_ = -params_.w[20];
    // factor_ solves (1 + factor_)^decay_ = 0.9, so the curve gives 0.9 when elapsed days equal
    // stability. intervalModifier_ is the days per unit of stability at which it reaches
    // params_.retention.
    factor_ = roundTo(std::exp(std::pow(decay_, -1) * std::log(0.9)) - 1, 8);
    intervalModifier_ = roundTo((std::pow(params_.retention, 1 / decay_) - 1) / factor_, 8);
}

double Fsrs::forgettingCurve(double elapsedDays, double stability) const {
    return roundTo(std::pow(1 + factor_ * elapsedDays / stability, decay_), 8);
}

// New or never-reviewed cards give 0. Elapsed time is floored to whole days and is never negative.
double Fsrs::retrievability(const CardMemory& card, std::int64_t now) const {
    if (card.state == CardState::New || !card.lastReview) return 0;
    const double t = std::max<double>(std::floor(double(now - *card.lastReview) / kDay), 0);
    return forgettingCurve(t, roundTo(card.stability, 8));
}

Fsrs::Memory Fsrs::nextMemory(Memory m, int elapsedDays, Grade g, std::optional<double> r) const {
    const auto& w = params_.w;
    const int gi = static_cast<int>(g);
    auto initDifficulty = [&w](int grade) {
        return roundTo(w[4] - std::exp((grade - 1) * w[5]) + 1, 8);
    };
    // Difficulty and stability both 0 mark a first rating: stability is w[gi-1], at least 0.1.
    if (m.difficulty == 0 && m.stability == 0)
        return {std::clamp(initDifficulty(gi), 1.0, 10.0), std::max(w[gi - 1], 0.1)};

    const double d = m.difficulty;
    const double s = m.stability;
    const double retr = r ? *r : forgettingCurve(elapsedDays, s);
    double next;
    if (elapsedDays == 0) {
        // Same-day repeat: the short-term stability.
        const double sinc = std::pow(s, -w[19]) * std::exp(w[17] * (gi - 3 + w[18]));
        // Grades of value 2 and up never lower stability on a same-day repeat.
        const double masked = gi >= 2 ? std::max(sinc, 1.0) : sinc;
        next = roundTo(std::clamp(s * masked, kMinStability, kMaxStability), 8);
    } else if (g == Grade::Again) {
        const double afterFail =
            roundTo(std::clamp(w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) *
                                   std::exp((1 - retr) * w[14]),
                               kMinStability, kMaxStability),
                    8);
        // The result is the smaller of the failure formula and max(this bound, 0.001), so a lapse
        // never gives more.
        const double floor = roundTo(s / std::exp(w[17] * w[18]), 8);
        next = std::min(std::max(floor, kMinStability), afterFail);
    } else {
        // Growth is larger at low difficulty, stability and retrievability; Hard scales it by
        // w[15], Easy by w[16].
        const double hardPenalty = g == Grade::Hard ? w[15] : 1;
        const double easyBonus = g == Grade::Easy ? w[16] : 1;
        next = roundTo(
            std::clamp(s * (1 + std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) *
                                    (std::exp((1 - retr) * w[10]) - 1) * hardPenalty * easyBonus),
                       kMinStability, kMaxStability),
            8);
    }
    // Grade value 3 leaves difficulty unchanged before reversion. The change shrinks as d nears
    // 10, and w[7] pulls the result toward the value-4 initial difficulty.
    const double delta = -w[6] * (gi - 3);
    const double damped = d + roundTo(delta * (10 - d) / 9, 8);
    const double reverted = roundTo(w[7] * initDifficulty(4) + (1 - w[7]) * damped, 8);
    return {std::clamp(reverted, 1.0, 10.0), next};
}

int Fsrs::nextInterval(double stability, int elapsedDays, const std::string& seed) const {
    // Example with fuzz and a large maximumInterval: 10 days makes delta 1 + 0.15×4.5 + 0.1×3 =
    // 1.975, so the draw is floor(u×5 + 8), between 8 and 12.
    const double ivl = std::min<double>(std::max(1.0, jsRound(stability * intervalModifier_)),
                                        params_.maximumInterval);
    if (!params_.fuzz || ivl < 2.5) return static_cast<int>(jsRound(ivl));
    // The reference's fuzz ranges: ±15% from 2.5 to 7 days, ±10% to 20, ±5% beyond.
    struct Range {
        double start, end, factor;
    };
    static constexpr Range kRanges[] = {{2.5, 7, 0.15}, {7, 20, 0.1}, {20, 1e300, 0.05}};
    double delta = 1;
    for (const Range& r : kRanges)
        delta += r.factor * std::max(std::min(ivl, r.end) - r.start, 0.0);
    const double capped = std::min<double>(ivl, params_.maximumInterval);
    double minIvl = std::max(2.0, jsRound(capped - delta));
    const double maxIvl = std::min<double>(jsRound(capped + delta), params_.maximumInterval);
    // An interval longer than the days already elapsed lands at least one day past them; the next
    // min keeps the range non-empty.
    if (capped > elapsedDays) minIvl = std::max<double>(minIvl, elapsedDays + 1);
    minIvl = std::min(minIvl, maxIvl);
    return static_cast<int>(std::floor(aleaFirst(seed) * (maxIvl - minIvl + 1) + minIvl));
}

Fsrs::StepInfo Fsrs::stepFor(CardState state, int step, Grade g) const {
    // A failed Review card starts the relearning steps, so Review uses them as Relearning does.
    const bool relearning = state == CardState::Relearning || state == CardState::Review;
    const std::vector<int>& steps =
        relearning ? params_.relearningMinutes : params_.learningMinutes;
    const int count = static_cast<int>(steps.size());
    if (count == 0 || step >= count) return {};
    if (state == CardState::Review)
        return g == Grade::Again ? StepInfo{steps[std::max(0, step)], 0} : StepInfo{};
    switch (g) {
        case Grade::Again:
            return {steps[0], 0};
        case Grade::Hard:
            // Example: steps {10} give 15 minutes, and steps {1, 10} give jsRound(5.5) = 6; the
            // step stays.
            return {static_cast<int>(count == 1 ? jsRound(steps[0] * 1.5)
                                                : jsRound((steps[0] + steps[1]) / 2.0)),
                    step};
        case Grade::Good:
            // Good moves to a next step that exists and is non-zero; otherwise, like Easy, it
            // leaves the steps.
            if (step + 1 < count && steps[step + 1] != 0) return {steps[step + 1], step + 1};
            return {};
        case Grade::Easy:
            return {};
    }
    return {};
}

void Fsrs::applySteps(CardMemory& next, const CardMemory& current, Grade g, CardState toState,
                      std::int64_t now, int elapsedDays, const std::string& seed) const {
    const StepInfo info = stepFor(current.state, current.step, g);
    const int minutes = std::max(0, info.minutes);
    // Example: a 10-minute step keeps toState, due in 600 s. A 2880-minute step moves to Review
    // with 2 days. 0 minutes gives Review with a fuzzed interval.
    if (minutes > 0 && minutes < 1440) {
        next.step = info.nextStep;
        next.scheduledDays = 0;
        next.state = toState;
        next.due = now + std::int64_t(minutes) * 60;
        return;
    }
    next.state = CardState::Review;
    if (minutes >= 1440) {
        next.step = info.nextStep;
        next.due = now + std::int64_t(minutes) * 60;
        next.scheduledDays = minutes / 1440;
    } else {
        next.step = 0;
        const int interval = nextInterval(next.stability, elapsedDays, seed);
        next.scheduledDays = interval;
        next.due = now + std::int64_t(interval) * kDay;
    }
}

CardMemory Fsrs::next(const CardMemory& card, std::int64_t now, Grade grade) const {
    // A review dated before the last one (the clock was set back) counts as the same day.
    const int elapsed = card.state != CardState::New && card.lastReview
                            ? std::max(0, utcDayDiff(*card.lastReview, now))
                            : 0;
    CardMemory next = card;
    next.lastReview = now;
    next.reps = card.reps + 1;
    // Seeded as the reference seeds it: review time in ms, reps, difficulty × stability.
    const std::string seed = std::to_string(now * 1000) + "_" + std::to_string(next.reps) + "_" +
                             jsNumber(card.difficulty * card.stability);
    const Memory before{card.difficulty, card.stability};

    if (card.state != CardState::Review) {
        const Memory m = nextMemory(before, elapsed, grade, std::nullopt);
        next.difficulty = m.difficulty;
        next.stability = m.stability;
        // New cards enter Learning, while Learning and Relearning cards keep their state on a
        // step.
        const CardState toState = card.state == CardState::New ? CardState::Learning : card.state;
        applySteps(next, card, grade, toState, now, elapsed, seed);
        return next;
    }

    const double r = forgettingCurve(elapsed, card.stability);
    if (grade == Grade::Again) {
        const Memory m = nextMemory(before, elapsed, Grade::Again, r);
        next.difficulty = m.difficulty;
        next.stability = m.stability;
        applySteps(next, card, grade, CardState::Relearning, now, elapsed, seed);
        next.lapses = card.lapses + 1;
        return next;
    }
    const Memory hard = nextMemory(before, elapsed, Grade::Hard, r);
    const Memory good = nextMemory(before, elapsed, Grade::Good, r);
    const Memory easy = nextMemory(before, elapsed, Grade::Easy, r);
    // All three draws share one seed, and the adjustments keep them strictly ordered: 5, 5, 5
    // become 5, 6, 7.
    int hardIvl = nextInterval(hard.stability, elapsed, seed);
    int goodIvl = nextInterval(good.stability, elapsed, seed);
    hardIvl = std::min(hardIvl, goodIvl);
    goodIvl = std::max(goodIvl, hardIvl + 1);
    const int easyIvl = std::max(nextInterval(easy.stability, elapsed, seed), goodIvl + 1);
    const Memory& chosen = grade == Grade::Hard ? hard : grade == Grade::Good ? good : easy;
    const int interval = grade == Grade::Hard ? hardIvl : grade == Grade::Good ? goodIvl : easyIvl;
    next.difficulty = chosen.difficulty;
    next.stability = chosen.stability;
    next.state = CardState::Review;
    next.step = 0;
    next.scheduledDays = interval;
    next.due = now + std::int64_t(interval) * kDay;
    return next;
}

}  // namespace review
