#pragma once

#include <complex>
#include <vector>

// Levels for a live spectrum display, from the most recent samples of one channel.
namespace spectrum {

// In-place radix-2 FFT; the size must be a power of two.
void fft(std::vector<std::complex<float>>& data);

// Levels 0..1 (-80 dB .. 0 dB of a full-scale sine) of bandCount bands spaced evenly on a
// log scale from 50 Hz to half the sample rate. The samples are windowed (Hann) and cut or
// zero-padded to the largest power of two not above their count (at least 64).
std::vector<float> bands(const std::vector<float>& samples, int rate, int bandCount);

}  // namespace spectrum
