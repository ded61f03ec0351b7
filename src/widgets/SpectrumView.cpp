/*
 * Keeps per-band bar levels and peak marks in two parallel vectors, which setLevels updates and
 * paintEvent draws. A timer runs only while the view is active and shown, and calls tick. tick
 * asks the source for bandCount() levels. showEvent, hideEvent and setActive each decide again
 * whether the timer runs.
 */
#include "widgets/SpectrumView.h"

#include <QPainter>
#include <algorithm>

namespace {
// Per poll: how far a bar and a peak mark may fall (of the full height).
constexpr float kBarFall = 0.08f;
// Peaks fall more than five times slower than bars, so a mark lingers above a dropping bar.
constexpr float kPeakFall = 0.015f;
}  // namespace

SpectrumView::SpectrumView(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rectangle first, so Qt need not erase the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(60, 30);
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, &SpectrumView::tick);
}

void SpectrumView::setColors(const QColor& background, const QColor& bar, const QColor& peak) {
    background_ = background;
    bar_ = bar;
    peak_ = peak;
    update();
}

void SpectrumView::setBandCount(int bands) {
    bands_ = std::max(0, bands);
    levels_.clear();
    peaks_.clear();
    update();
}

int SpectrumView::bandCount() const {
    // Automatic count: 300 px wide gives 25 bands, 120 px gives 10 raised to 16, and 1000 px gives
    // 83 cut to 64.
    return bands_ > 0 ? bands_ : std::clamp(width() / 12, 16, 64);
}

void SpectrumView::setActive(bool on) {
    active_ = on;
    if (!on) {
        levels_.clear();
        peaks_.clear();
        update();
    }
    updatePolling();
}

void SpectrumView::updatePolling() {
    if (active_ && isVisible())
        timer_.start();
    else
        timer_.stop();
}

void SpectrumView::setLevels(const std::vector<float>& levels) {
    if (levels_.size() != levels.size()) {  // a new band count starts from nothing
        levels_.assign(levels.size(), 0.0f);
        peaks_.assign(levels.size(), 0.0f);
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        const float level = std::clamp(levels[i], 0.0f, 1.0f);
        // A bar rises at once but drops at most 0.08 per call: at 0.9 with a new level of 0.2 it
        // becomes 0.82.
        levels_[i] = std::max(level, levels_[i] - kBarFall);
        peaks_[i] = std::max(levels_[i], peaks_[i] - kPeakFall);
    }
    update();
}

void SpectrumView::tick() {
    if (!active_ || !source_) return;
    setLevels(source_(bandCount()));
}

void SpectrumView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updatePolling();
}

void SpectrumView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updatePolling();
}

void SpectrumView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background_);
    const int n = int(levels_.size());
    if (n == 0) return;
    const QRectF area = QRectF(rect()).adjusted(3, 3, -3, -3);
    // Each band gets an equal slot, with a 1 px gap once slots are 4 px or wider; 214 px over 25
    // bands gives slots of 8.56.
    const qreal slot = area.width() / n;
    const qreal gap = slot >= 4 ? 1.0 : 0.0;
    QColor faded = bar_;
    faded.setAlphaF(0.55f);
    for (int i = 0; i < n; ++i) {
        const qreal x = area.left() + i * slot;
        const qreal h = area.height() * levels_[size_t(i)];
        if (h > 0.5) {
            QLinearGradient g(0, area.bottom(), 0, area.bottom() - h);
            g.setColorAt(0, faded);
            g.setColorAt(1, bar_);
            p.fillRect(QRectF(x, area.bottom() - h, slot - gap, h), g);
        }
        const qreal peakY = area.bottom() - area.height() * peaks_[size_t(i)];
        // Marks are 2 px tall and are skipped once the peak has fallen to 0.01 or less.
        if (peaks_[size_t(i)] > 0.01f) p.fillRect(QRectF(x, peakY - 2, slot - gap, 2), peak_);
    }
}
