/*
 * Converts interleaved float frames between two rates with a windowed-sinc filter read from a
 * precomputed table. The constructor builds the kernel table and primes history_ with halfWidth_
 * silent frames. process() appends input to history_, and produce() emits each output frame whose
 * whole kernel window has arrived, counting frames by absolute index so block boundaries do not
 * matter. flush() then emits the rest up to round(input * outRate / inRate), counting frames not
 * received as zero. Equal rates skip the filter.
 */
#include "audio/Resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Kernel samples per input frame; tap() interpolates linearly between them.
constexpr int kTableResolution = 256;
constexpr int kZeroCrossings = 24;  // per side, at the output rate when downsampling
}  // namespace

Resampler::Resampler(int inRate, int outRate, int channels)
    : inRate_(inRate), outRate_(outRate), channels_(channels) {
    // For 48000 to 44100: step 1.088, band 0.91875, cutoff 0.873, halfWidth ceil(26.12) = 27. When
    // upsampling, band is 1, cutoff 0.95 and halfWidth 24.
    step_ = double(inRate_) / double(outRate_);
    const double band = std::min(1.0, double(outRate_) / double(inRate_));
    cutoff_ = 0.95 * band;
    halfWidth_ = int(std::ceil(kZeroCrossings / band));
    // The two extra entries let tap() read table_[i + 1] at the window edge.
    table_.resize(size_t(halfWidth_) * kTableResolution + 2);
    for (size_t i = 0; i < table_.size(); ++i) {
        const double x = double(i) / kTableResolution;
        const double sinc =
            x == 0 ? 1.0
                   : std::sin(std::numbers::pi * cutoff_ * x) / (std::numbers::pi * cutoff_ * x);
        // Blackman is 0 at w = 1, so the kernel reaches zero at halfWidth_.
        const double w = std::min(1.0, x / halfWidth_);  // 0 at the centre, 1 at the edge
        const double blackman =
            0.42 + 0.5 * std::cos(std::numbers::pi * w) + 0.08 * std::cos(2 * std::numbers::pi * w);
        // Scaled by cutoff_ to keep the kernel's gain near 1; produce() also divides each output
        // by its summed weights.
        table_[i] = float(cutoff_ * sinc * blackman);
    }
    // Silence before the first frame lets the first outputs see a full kernel.
    history_.assign(size_t(halfWidth_) * channels_, 0.0f);
    // Absolute index of history_'s first frame; negative to cover the silent padding.
    historyStart_ = -halfWidth_;
    weights_.resize(size_t(2 * halfWidth_ + 2));
}

float Resampler::tap(double distance) const {
    const double pos = std::fabs(distance) * kTableResolution;
    const auto i = size_t(pos);
    // Beyond the table the kernel counts as zero.
    if (i + 1 >= table_.size()) return 0.0f;
    const float frac = float(pos - double(i));
    return table_[i] + (table_[i + 1] - table_[i]) * frac;
}

void Resampler::process(const float* in, int64_t frames, std::vector<float>& out) {
    if (frames <= 0) return;
    if (inRate_ == outRate_) {
        out.insert(out.end(), in, in + frames * channels_);
        inputFrames_ += frames;
        outputFrames_ += frames;
        return;
    }
    history_.insert(history_.end(), in, in + frames * channels_);
    inputFrames_ += frames;
    // With no output limit, produce() stops only when the input runs out.
    produce(out, INT64_MAX, false);
}

void Resampler::flush(std::vector<float>& out) {
    if (inRate_ == outRate_) return;
    // For example, 1000 input frames at 48000 to 44100 give llround(918.75) = 919 output frames.
    const auto expected = int64_t(std::llround(double(inputFrames_) * outRate_ / inRate_));
    produce(out, expected, true);
}

void Resampler::produce(std::vector<float>& out, int64_t limit, bool padWithZeros) {
    const int64_t available = historyStart_ + int64_t(history_.size()) / channels_;
    while (outputFrames_ < limit) {
        const double t = double(outputFrames_) * step_;
        const auto centre = int64_t(std::floor(t));
        const int64_t first = centre - halfWidth_ + 1;
        const int64_t last = centre + halfWidth_;
        // Without padding, wait until the last frame of the window has arrived.
        if (!padWithZeros && last >= available) break;
        float sum = 0;
        for (int64_t j = first; j <= last; ++j) {
            const float w = tap(t - double(j));
            weights_[size_t(j - first)] = w;
            sum += w;
        }
        // Makes the weights sum to 1 over the window; a zero sum gives silence.
        const float norm = sum != 0 ? 1.0f / sum : 0.0f;
        const size_t base = out.size();
        out.resize(base + size_t(channels_), 0.0f);
        for (int64_t j = first; j <= last; ++j) {
            // Only reached when flushing: frames not received count as zero.
            if (j >= available) break;
            const float w = weights_[size_t(j - first)] * norm;
            const float* frame = &history_[size_t(j - historyStart_) * channels_];
            for (int c = 0; c < channels_; ++c) out[base + size_t(c)] += frame[c] * w;
        }
        ++outputFrames_;
    }
    // Forget input that no future output can reach.
    const auto keepFrom = int64_t(std::floor(double(outputFrames_) * step_)) - halfWidth_;
    const int64_t drop =
        std::clamp<int64_t>(keepFrom - historyStart_, 0, int64_t(history_.size()) / channels_);
    // Erasing only once more than 4096 frames are dead avoids shifting the vector for every block.
    if (drop > 4096) {
        history_.erase(history_.begin(), history_.begin() + drop * channels_);
        historyStart_ += drop;
    }
}
