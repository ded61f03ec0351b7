#pragma once

#include <cstdint>
#include <vector>

// Streaming sample-rate converter (windowed sinc, Blackman window) for interleaved float
// frames. Feed blocks of any size; the output has exactly round(input * outRate / inRate)
// frames once flush() has been called. Equal rates pass samples through untouched.
class Resampler {
  public:
    Resampler(int inRate, int outRate, int channels);

    int inRate() const { return inRate_; }
    int outRate() const { return outRate_; }
    int channels() const { return channels_; }

    // Appends the output that the given input frames make available.
    void process(const float* in, int64_t frames, std::vector<float>& out);
    // Appends the remaining output; the resampler is spent afterwards.
    void flush(std::vector<float>& out);

  private:
    void produce(std::vector<float>& out, int64_t limit, bool padWithZeros);
    float tap(double distance) const;

    int inRate_;
    int outRate_;
    int channels_;
    double step_;                 // input frames per output frame
    double cutoff_;               // normalised to the input Nyquist frequency
    int halfWidth_;               // input frames each side of an output instant
    std::vector<float> table_;    // kernel sampled at kTableResolution points per input frame
    std::vector<float> history_;  // input frames from absolute index historyStart_ on
    int64_t historyStart_ = 0;
    int64_t inputFrames_ = 0;
    int64_t outputFrames_ = 0;
    std::vector<float> weights_;
};
