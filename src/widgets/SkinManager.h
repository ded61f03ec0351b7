#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>

// The colour schemes of the whole program: the application palette is made from one base skin
// shifted in hue and raised in saturation. Scheme 0 is the plain skin; 1..4 are the four
// coloured ones of the status bar.
class SkinManager : public QObject {
    Q_OBJECT
  public:
    static constexpr int kSchemes = 5;

    static SkinManager& instance();

    // Applies a scheme (values outside 0..4 give scheme 0) to the application palette.
    void apply(int scheme);
    int scheme() const { return scheme_; }

    // Saturation (0..100) and hue offset (degrees) of a scheme.
    static int saturation(int scheme);
    static int hueOffset(int scheme);
    // The shadow colour of the first page's title for a scheme.
    static QColor titleShadowColor(int scheme);
    // A colour of the base skin as the scheme shows it.
    static QColor tint(const QColor& base, int scheme);

    QColor titleShadowColor() const { return titleShadowColor(scheme_); }
    QColor windowColor() const;
    QColor shadowColor() const;  // lines drawn by frames (waveforms, spectrum)
    QColor borderColor() const;

    static QPalette palette(int scheme);

  signals:
    void changed(int scheme);

  private:
    SkinManager() = default;
    int scheme_ = 0;
    bool applied_ = false;
};
