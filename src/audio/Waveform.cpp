/*
 * Reduces a PCM sound to per-column minimum and maximum sample values, then renders those columns
 * into an image of any size. analyse must run first; picture merges or repeats its columns to fit
 * the pixel width.
 */
#include "audio/Waveform.h"

#include <algorithm>
#include <cmath>

Waveform Waveform::analyse(const Pcm& pcm, int columns) {
    Waveform w;
    const qint64 frames = pcm.frames();
    if (columns <= 0 || frames == 0) return w;
    w.low_.assign(size_t(columns), 0.0f);
    w.high_.assign(size_t(columns), 0.0f);
    for (int c = 0; c < columns; ++c) {
        // Column c covers frames from frames×c/columns to frames×(c+1)/columns, with at least one
        // frame. Example: 3 frames over 6 columns puts frame 0 in both columns 0 and 1.
        const qint64 from = frames * c / columns;
        const qint64 to = std::max(from + 1, frames * (c + 1) / columns);
        float lo = 1.0f, hi = -1.0f;
        // Samples are interleaved, so every channel of the frames is scanned together.
        for (qint64 i = from * pcm.channels; i < std::min(to, frames) * pcm.channels; ++i) {
            lo = std::min(lo, pcm.samples[size_t(i)]);
            hi = std::max(hi, pcm.samples[size_t(i)]);
        }
        w.low_[size_t(c)] = std::clamp(lo, -1.0f, 1.0f);
        w.high_[size_t(c)] = std::clamp(hi, -1.0f, 1.0f);
    }
    return w;
}

QImage Waveform::picture(int width, int height, const QColor& background,
                         const QColor& line) const {
    if (width <= 0 || height <= 0) return {};
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    const QRgb ink = line.rgb();
    // Maps 1 to row 0, -1 to the bottom row and 0 to the middle row.
    const auto toY = [height](float v) {
        return std::clamp(int(std::lround((1.0f - v) * 0.5f * float(height - 1))), 0, height - 1);
    };
    const int n = columns();
    for (int x = 0; x < width; ++x) {
        // With no columns, lo = hi = 0 draws one middle pixel per x, which forms the middle line.
        float lo = 0, hi = 0;
        if (n > 0) {
            // Several columns per pixel merge by min and max; fewer repeat the same column.
            const int from = int(qint64(n) * x / width);
            const int to = std::max(from + 1, int(qint64(n) * (x + 1) / width));
            lo = low_[size_t(from)];
            hi = high_[size_t(from)];
            for (int c = from + 1; c < std::min(to, n); ++c) {
                lo = std::min(lo, low_[size_t(c)]);
                hi = std::max(hi, high_[size_t(c)]);
            }
        }
        for (int y = toY(hi); y <= toY(lo); ++y) image.setPixel(x, y, ink);
    }
    return image;
}
