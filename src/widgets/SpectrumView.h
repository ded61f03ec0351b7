#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

// A live spectrum display: bars of band levels (0..1) with slowly falling peak marks. While it is
// on and visible it asks its source for new levels on a timer; switched off it shows only its
// background. The source is a plain function, so the widget knows nothing of the audio layer.
class SpectrumView : public QWidget {
    Q_OBJECT
  public:
    using Source = std::function<std::vector<float>(int bands)>;

    explicit SpectrumView(QWidget* parent = nullptr);

    void setSource(Source source) { source_ = std::move(source); }
    // Background, bar and peak-mark colours.
    void setColors(const QColor& background, const QColor& bar, const QColor& peak);
    QColor backgroundColor() const { return background_; }
    QColor barColor() const { return bar_; }
    QColor peakColor() const { return peak_; }

    // A fixed number of bands, or 0 (the default): about one band per 12 pixels, 16..64.
    void setBandCount(int bands);
    int bandCount() const;
    void setIntervalMs(int ms) { timer_.setInterval(ms); }

    // On: polls the source while visible. Off: stops polling and clears the bars.
    void setActive(bool on);
    bool isActive() const { return active_; }
    bool isPolling() const { return timer_.isActive(); }

    // Takes new levels: bars jump up at once and fall back gradually.
    void setLevels(const std::vector<float>& levels);
    const std::vector<float>& levels() const { return levels_; }
    // One poll of the source (what the timer does).
    void tick();

    QSize sizeHint() const override { return {220, 90}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void updatePolling();

    Source source_;
    QTimer timer_;
    QColor background_{Qt::black};
    QColor bar_{Qt::green};
    QColor peak_{Qt::white};
    int bands_ = 0;
    bool active_ = false;
    std::vector<float> levels_;
    std::vector<float> peaks_;
};
