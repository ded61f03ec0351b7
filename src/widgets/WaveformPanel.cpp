/*
 * Holds an image, an x offset, a caption and a background, and repaints on any change. It draws
 * the image clipped to the contents when there is one, and otherwise the caption.
 */
#include "widgets/WaveformPanel.h"

#include <QPainter>

WaveformPanel::WaveformPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(60, 30);
}

void WaveformPanel::setPicture(const QImage& picture, int x) {
    picture_ = picture;
    x_ = x;
    update();
}

void WaveformPanel::refresh() {
    picture_ = QImage();
    x_ = 0;
    update();
}

void WaveformPanel::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void WaveformPanel::setBackground(const QColor& color) {
    background_ = color;
    update();
}

void WaveformPanel::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        // An unset background uses the palette's window colour.
        p.fillRect(contentsRect(),
                   background_.isValid() ? background_ : palette().color(QPalette::Window));
        if (!picture_.isNull()) {
            // The picture sits at the panel's own top-left plus x, inside the frame.
            p.setClipRect(contentsRect());
            p.drawImage(QPoint(contentsRect().left() + x_, contentsRect().top()), picture_);
        } else if (!caption_.isEmpty()) {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(contentsRect(), Qt::AlignCenter, caption_);
        }
    }
    QFrame::paintEvent(event);
}
