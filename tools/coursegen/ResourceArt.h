#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>

// The pictures of the word games, drawn with QPainter: small icons that mark a word and its
// meaning, and the background pictures a finished board uncovers.
namespace coursegen::art {

inline constexpr int kIconSize = 32;
inline constexpr int kPictureWidth = 800;
inline constexpr int kPictureHeight = 600;

int iconCount();
QImage icon(int index);          // kIconSize square, transparent background
QByteArray iconFile(int index);  // the icon as an .ico file

int pictureCount();
QImage picture(int index);          // kPictureWidth x kPictureHeight
QByteArray pictureFile(int index);  // the picture as a JPEG file

// A small deterministic generator, so every build draws the same pictures.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double next() {  // [0, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return double(state_ >> 11) / double(1ull << 53);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

  private:
    uint64_t state_;
};

}  // namespace coursegen::art
