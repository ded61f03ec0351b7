/*
 * A frameless tool-tip window with a bold title and a wrapped text. showAt sets the texts, sizes
 * the window, chooses whether the pointer sits on the top or the bottom edge, keeps the window
 * inside the screen's available area and starts the timer that hides it. outline builds the
 * rounded body with a triangular pointer at tipX_; reshape turns that into the window mask and
 * paintEvent draws the same path, so tipBelow_ and tipX_ are set before either runs. A click also
 * hides it.
 */
#include "widgets/BalloonHint.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kTip = 10;  // height of the pointer
}

BalloonHint::BalloonHint(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint),
      title_(new QLabel(this)),
      text_(new QLabel(this)) {
    setObjectName(QStringLiteral("BalloonHint"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    text_->setWordWrap(true);
    text_->setMaximumWidth(320);
    auto* layout = new QVBoxLayout(this);
    // The top margin holds kTip more, leaving the strip where the pointer is drawn.
    layout->setContentsMargins(12, 8 + kTip, 12, 10);
    layout->setSpacing(4);
    layout->addWidget(title_);
    layout->addWidget(text_);
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

void BalloonHint::showAt(const QPoint& globalPoint, const QString& text, const QString& title,
                         int timeoutMs) {
    title_->setText(title);
    text_->setText(text);
    // A wrapped label would otherwise shrink to its narrowest layout.
    const int natural = text_->fontMetrics().horizontalAdvance(text) + 4;
    // Capped at the 320-pixel maximum, so a long text still wraps.
    text_->setMinimumWidth(std::min(natural, text_->maximumWidth()));
    const QScreen* screen = QGuiApplication::screenAt(globalPoint);
    const QRect room = screen ? screen->availableGeometry() : QRect();
    tipBelow_ = false;
    // Reset on each call, as an earlier call may have moved the pointer strip to the bottom.
    layout()->setContentsMargins(12, 8 + kTip, 12, 10);
    adjustSize();
    // room.bottom() is the last pixel row of the screen; a balloon that would pass it goes above
    // the point.
    if (room.isValid() && globalPoint.y() + height() > room.bottom()) {
        tipBelow_ = true;
        layout()->setContentsMargins(12, 8, 12, 10 + kTip);
        adjustSize();
    }
    QPoint at(globalPoint.x() - 24, tipBelow_ ? globalPoint.y() - height() : globalPoint.y());
    if (room.isValid()) {
        // std::max keeps the upper bound at least the lower one when the balloon is wider or
        // taller than the screen, so clamp gets a valid range.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width() + 1)));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height() + 1)));
    }
    // A point at x 500 with the balloon at 476 puts the pointer at 24; it stays 18 pixels from
    // either edge, even when the balloon was pushed along the screen edge.
    tipX_ = std::clamp(globalPoint.x() - at.x(), 18, std::max(18, width() - 18));
    move(at);
    reshape();  // the pointer may have moved without a resize
    update();
    show();
    raise();
    hideTimer_.start(timeoutMs);
}

void BalloonHint::showBelow(QWidget* anchor, const QString& text) {
    showAt(anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height())), text);
}

QPainterPath BalloonHint::outline() const {
    const qreal top = tipBelow_ ? 0.5 : kTip + 0.5;
    QPainterPath path;
    // The body leaves out the kTip strip on the pointer's side.
    path.addRoundedRect(QRectF(0.5, top, width() - 1, height() - kTip - 1), 6, 6);
    const qreal base = tipBelow_ ? height() - kTip - 1 : kTip + 1;
    const qreal point = tipBelow_ ? height() - 0.5 : 0.5;
    QPainterPath tip;
    // The triangle's base runs from 8 pixels left of tipX_ to 10 pixels right of it.
    tip.moveTo(tipX_ - 8, base);
    tip.lineTo(tipX_, point);
    tip.lineTo(tipX_ + 10, base);
    return path.united(tip);
}

void BalloonHint::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    reshape();
}

void BalloonHint::reshape() {
    // Shaped by a mask: translucent windows need a compositor, which a desktop may not run.
    setMask(QRegion(outline().toFillPolygon().toPolygon())
                .united(QRect(0, tipBelow_ ? 6 : kTip + 6, width(), height() - kTip - 12)));
}

void BalloonHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outline();
    p.setPen(QColor(0x76, 0x76, 0x76));
    p.setBrush(QColor(0xFF, 0xFF, 0xE1));
    p.drawPath(path);
}

void BalloonHint::mousePressEvent(QMouseEvent*) {
    hide();
}
