#include "audio/Similarity.h"

#include "audio/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace similarity {

namespace {

constexpr int kHopMs = 10;
constexpr int kWindow = 1024;  // spectrum window around each frame, ~23 ms at 44.1 kHz
constexpr int kBands = 8;
constexpr float kRangeDb = 40;       // level 0 this far under the peak
constexpr float kShapeDb = 40;       // band shape 0 this far under the frame's loudest band
constexpr float kAudible = 0.25f;    // level of the first and last kept frame: 30 dB under peak
constexpr double kSilentRms = 1e-3;  // about -60 dBFS: nothing was heard at all
// Mean aligned distance at which the figure reaches 0; unrelated speech lands near it.
constexpr double kZeroAt = 0.35;
// Weight of the spectral shape against loudness: a hiss where a vowel belongs is as wrong as
// a pause where a syllable belongs.
constexpr float kShapeWeight = 2.0f;

std::vector<float> mono(const Pcm& pcm) {
    const qint64 frames = pcm.frames();
    std::vector<float> out(size_t(std::max<qint64>(0, frames)));
    for (qint64 f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < pcm.channels; ++c) sum += pcm.samples[size_t(f * pcm.channels + c)];
        out[size_t(f)] = sum / float(pcm.channels);
    }
    return out;
}

std::vector<float> shapeAround(const std::vector<float>& m, qint64 centre, int rate) {
    std::vector<float> window(kWindow, 0.0f);
    const qint64 start = centre - kWindow / 2;
    for (int i = 0; i < kWindow; ++i) {
        const qint64 at = start + i;
        if (at >= 0 && at < qint64(m.size())) window[size_t(i)] = m[size_t(at)];
    }
    std::vector<float> levels = spectrum::bands(window, rate, kBands);
    const float top = *std::max_element(levels.begin(), levels.end());
    // Band levels span 80 dB over 0..1; keep the upper kShapeDb of them, relative to the top.
    for (float& l : levels) l = std::clamp(1.0f - (top - l) * 80.0f / kShapeDb, 0.0f, 1.0f);
    return levels;
}

float distance(const Frame& a, const Frame& b) {
    float shape = 0;
    for (size_t k = 0; k < a.shape.size() && k < b.shape.size(); ++k)
        shape += std::abs(a.shape[k] - b.shape[k]);
    shape /= float(std::max<size_t>(1, a.shape.size()));
    // The spectrum of a quiet frame says little; weigh it by the quieter frame's level.
    return std::abs(a.level - b.level) + kShapeWeight * std::min(a.level, b.level) * shape;
}

// Symmetric DTW (diagonal steps count twice), normalised by the summed lengths.
double alignedDistance(const std::vector<Frame>& a, const std::vector<Frame>& b) {
    const size_t n = a.size(), m = b.size();
    constexpr double kFar = std::numeric_limits<double>::infinity();
    std::vector<double> prev(m + 1, kFar), cur(m + 1, kFar);
    prev[0] = 0;
    for (size_t i = 1; i <= n; ++i) {
        cur[0] = kFar;
        for (size_t j = 1; j <= m; ++j) {
            const double c = distance(a[i - 1], b[j - 1]);
            cur[j] = std::min({prev[j] + c, cur[j - 1] + c, prev[j - 1] + 2 * c});
        }
        std::swap(prev, cur);
    }
    return prev[m] / double(n + m);
}

}  // namespace

std::vector<Frame> envelope(const Pcm& pcm) {
    if (pcm.rate <= 0 || pcm.channels <= 0 || pcm.isEmpty()) return {};
    const std::vector<float> m = mono(pcm);
    const qint64 hop = std::max(1, pcm.rate * kHopMs / 1000);
    const qint64 count = qint64(m.size()) / hop;
    std::vector<double> rms(size_t(count), 0.0);
    for (qint64 i = 0; i < count; ++i) {
        double sum = 0;
        for (qint64 s = i * hop; s < (i + 1) * hop; ++s) sum += double(m[size_t(s)]) * m[size_t(s)];
        rms[size_t(i)] = std::sqrt(sum / double(hop));
    }
    const double peak = rms.empty() ? 0.0 : *std::max_element(rms.begin(), rms.end());
    if (peak < kSilentRms) return {};

    std::vector<float> levels(rms.size());
    for (size_t i = 0; i < rms.size(); ++i) {
        const double db = 20 * std::log10(std::max(rms[i], 1e-12) / peak);
        levels[i] = std::clamp(float((db + kRangeDb) / kRangeDb), 0.0f, 1.0f);
    }
    const auto audible = [](float l) { return l >= kAudible; };
    const auto first = std::find_if(levels.begin(), levels.end(), audible);
    const auto last = std::find_if(levels.rbegin(), levels.rend(), audible).base();

    std::vector<Frame> frames;
    for (auto it = first; it < last; ++it) {
        const qint64 i = it - levels.begin();
        frames.push_back({*it, shapeAround(m, i * hop + hop / 2, pcm.rate)});
    }
    return frames;
}

int score(const Pcm& model, const Pcm& voice) {
    const std::vector<Frame> a = envelope(model);
    const std::vector<Frame> b = envelope(voice);
    if (a.empty() || b.empty()) return 0;
    const double closeness = std::max(0.0, 1.0 - alignedDistance(a, b) / kZeroAt);
    // Warping hides any difference in length; half or double the model's length is still
    // fair, beyond that the figure falls with the ratio.
    const double ratio =
        double(std::min(a.size(), b.size())) / double(std::max(a.size(), b.size()));
    const double lengthFactor = std::min(1.0, 2 * ratio);
    return int(std::lround(100 * closeness * lengthFactor));
}

}  // namespace similarity
