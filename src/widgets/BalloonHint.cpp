#include "widgets/BalloonHint.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kTip = 10;  // height of the pointer at the top edge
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
    text_->setMinimumWidth(std::min(natural, text_->maximumWidth()));
    adjustSize();
    move(globalPoint.x() - 24, globalPoint.y());
    show();
    raise();
    hideTimer_.start(timeoutMs);
}

void BalloonHint::showBelow(QWidget* anchor, const QString& text) {
    showAt(anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height())), text);
}

QPainterPath BalloonHint::outline() const {
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, kTip + 0.5, width() - 1, height() - kTip - 1), 6, 6);
    QPainterPath tip;
    tip.moveTo(16, kTip + 1);
    tip.lineTo(24, 0.5);
    tip.lineTo(34, kTip + 1);
    return path.united(tip);
}

void BalloonHint::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Shaped by a mask: translucent windows need a compositor, which a desktop may not run.
    setMask(QRegion(outline().toFillPolygon().toPolygon())
                .united(QRect(0, kTip + 6, width(), height() - kTip - 12)));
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
