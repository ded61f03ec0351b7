#pragma once

#include "audio/Pcm.h"

#include <QColor>
#include <QImage>
#include <vector>

// The outline of a sound: the lowest and highest sample (all channels) of each of a number
// of equal columns, and pictures of it for the recording comparison panels.
class Waveform {
  public:
    Waveform() = default;
    static Waveform analyse(const Pcm& pcm, int columns);

    int columns() const { return int(high_.size()); }
    bool isEmpty() const { return high_.empty(); }
    float low(int column) const { return low_[size_t(column)]; }
    float high(int column) const { return high_[size_t(column)]; }

    // The outline stretched or squeezed to width columns, drawn as vertical strokes around
    // the middle line; an empty outline gives the background with the middle line.
    QImage picture(int width, int height, const QColor& background, const QColor& line) const;

  private:
    std::vector<float> low_;
    std::vector<float> high_;
};
