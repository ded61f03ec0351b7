#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The memory model of the daily review: FSRS-6 with its published default parameters, the
// learning steps of the reference scheduler and its interval fuzz. Times are Unix seconds UTC.
// Every rounding step follows the reference (ts-fsrs) so replayed histories agree with it.
namespace review {

enum class CardState { New = 0, Learning = 1, Review = 2, Relearning = 3 };
enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

struct FsrsParams {
    static constexpr std::array<double, 21> kDefaultWeights = {
        0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
        1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    static constexpr double kMinRetention = 0.70;
    static constexpr double kMaxRetention = 0.97;

    std::array<double, 21> w = kDefaultWeights;
    double retention = 0.90;
    int maximumInterval = 36500;
    bool fuzz = true;
    std::vector<int> learningMinutes{1, 10};
    std::vector<int> relearningMinutes{10};
};

// A card's memory and where it stands in its steps.
struct CardMemory {
    CardState state = CardState::New;
    std::int64_t due = 0;
    double stability = 0;
    double difficulty = 0;
    int reps = 0;
    int lapses = 0;
    int step = 0;
    std::optional<std::int64_t> lastReview;
    int scheduledDays = 0;  // days this review scheduled (0 while in a learning step)
};

class Fsrs {
  public:
    explicit Fsrs(FsrsParams params = {});

    // The card after grading it at `now`.
    CardMemory next(const CardMemory& card, std::int64_t now, Grade grade) const;

    // Probability of recall at `now` (0 for a new card).
    double retrievability(const CardMemory& card, std::int64_t now) const;

    const FsrsParams& params() const { return params_; }

  private:
    struct Memory {
        double difficulty;
        double stability;
    };
    struct StepInfo {
        int minutes = 0;
        int nextStep = 0;
    };

    double forgettingCurve(double elapsedDays, double stability) const;
    Memory nextMemory(Memory m, int elapsedDays, Grade g, std::optional<double> r) const;
    int nextInterval(double stability, int elapsedDays, const std::string& seed) const;
    StepInfo stepFor(CardState state, int step, Grade g) const;
    void applySteps(CardMemory& next, const CardMemory& current, Grade g, CardState toState,
                    std::int64_t now, int elapsedDays, const std::string& seed) const;

    FsrsParams params_;
    double decay_;
    double factor_;
    double intervalModifier_;
};

// JavaScript's Math.round, and rounding to a number of decimals the way the reference does.
double jsRound(double x);
double roundTo(double x, int decimals);

// The reference's fuzz generator (Alea), seeded from a text; first draw in [0, 1).
double aleaFirst(const std::string& seed);

}  // namespace review
