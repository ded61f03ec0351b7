/*
 * Turns the newest samples into band levels. bands() takes the largest power-of-two block of at
 * least 64 that the input fills, applies a Hann window, and transforms it with fft(). For each of
 * bandCount log-spaced bands from 50 Hz (or a quarter of the rate, if lower) to Nyquist, it takes
 * the peak bin magnitude and maps -80..0 dB, relative to a full-scale sine, onto 0..1.
 */
#include "audio/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace spectrum {

// In-place iterative radix-2 FFT; the size must be a power of two, as it always is from bands().
// The first loop puts the elements in bit-reversed index order.
void fft(std::vector<std::complex<float>>& data) {
    const size_t n = data.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    // Butterfly passes over blocks of length 2, 4, ... n, with w stepping through the twiddle
    // factors.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * std::numbers::pi / double(len);
        const std::complex<float> step(float(std::cos(angle)), float(std::sin(angle)));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> w(1.0f, 0.0f);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<float> a = data[i + k];
                const std::complex<float> b = data[i + k + len / 2] * w;
                data[i + k] = a + b;
                data[i + k + len / 2] = a - b;
                w *= step;
            }
        }
    }
}

std::vector<float> bands(const std::vector<float>& samples, int rate, int bandCount) {
    std::vector<float> levels(size_t(std::max(bandCount, 0)), 0.0f);
    if (bandCount <= 0 || rate <= 0) return levels;
    size_t n = 64;
    while (n * 2 <= samples.size()) n *= 2;
    std::vector<std::complex<float>> data(n);
    // When the input is longer than n, the window covers its newest n samples.
    const size_t offset = samples.size() > n ? samples.size() - n : 0;  // the newest samples
    for (size_t i = 0; i < n && offset + i < samples.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n - 1));
        data[i] = float(samples[offset + i] * hann);
    }
    fft(data);
    const double nyquist = rate / 2.0;
    const double low = std::min(50.0, nyquist / 2);
    const double binHz = double(rate) / double(n);
    // A sine of amplitude 1 gives a bin of n/2 with no window; Hann halves it.
    const float fullScale = float(n) / 4.0f;  // magnitude of a full-scale sine under Hann
    for (int b = 0; b < bandCount; ++b) {
        // At 44100 Hz with 8 bands, low is 50 Hz and each band spans a factor of 441^(1/8) ≈ 2.14,
        // so band 0 covers 50..107 Hz.
        const double f0 = low * std::pow(nyquist / low, double(b) / bandCount);
        const double f1 = low * std::pow(nyquist / low, double(b + 1) / bandCount);
        const auto first = std::min(n / 2 - 1, size_t(f0 / binHz));
        // last is never below first, so a band narrower than a bin still reads one bin.
        const auto last = std::clamp(size_t(f1 / binHz), first, n / 2 - 1);
        float magnitude = 0;
        for (size_t k = first; k <= last; ++k) magnitude = std::max(magnitude, std::abs(data[k]));
        const float db = 20.0f * std::log10(std::max(magnitude / fullScale, 1e-6f));
        // -80 dB maps to 0, 0 dB to 1, and -40 dB to 0.5.
        levels[size_t(b)] = std::clamp((db + 80.0f) / 80.0f, 0.0f, 1.0f);
    }
    return levels;
}

}  // namespace spectrum
