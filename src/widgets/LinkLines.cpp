/*
 * Draws lines each made of a plain caption followed by an underlined link text, centred as a whole
 * and stacked at the font height plus gap_. The link rectangles come from the same metrics and
 * serve to change the cursor and to find clicks; a left press on a link and a release over the
 * same link emit linkActivated with that line's target.
 */
#include "widgets/LinkLines.h"

#include <QMouseEvent>
#include <QPainter>
#include <utility>

LinkLines::LinkLines(QList<Line> lines, int gap, QWidget* parent)
    : QWidget(parent), lines_(std::move(lines)), gap_(gap) {
    setMouseTracking(true);  // the hand over a link
}

int LinkLines::lineTop(int line) const {
    return line * (fontMetrics().height() + gap_);
}

qreal LinkLines::captionLeft(int line) const {
    const QFontMetrics fm = fontMetrics();
    const Line& l = lines_[line];
    const int width = fm.horizontalAdvance(l.caption) + fm.horizontalAdvance(l.text);
    // Half pixels as a text document centres its lines.
    return (this->width() - width) / 2.0;
}

QRect LinkLines::linkRect(int line) const {
    if (line < 0 || line >= lines_.size()) return {};
    const QFontMetrics fm = fontMetrics();
    const Line& l = lines_[line];
    // The caption's left edge is rounded, so the rectangle may sit half a pixel from the drawn
    // link.
    return {qRound(captionLeft(line)) + fm.horizontalAdvance(l.caption), lineTop(line),
            fm.horizontalAdvance(l.text), fm.height()};
}

int LinkLines::lineAt(const QPoint& pos) const {
    for (int i = 0; i < lines_.size(); ++i)
        if (linkRect(i).contains(pos)) return i;
    // -1 over a caption, between lines or below the last one.
    return -1;
}

void LinkLines::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    QFont underlined = font();
    underlined.setUnderline(true);
    for (int i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        const qreal left = captionLeft(i);
        const int baseline = lineTop(i) + fm.ascent();
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QPointF(left, baseline), l.caption);
        p.setFont(underlined);
        p.setPen(palette().color(QPalette::Link));
        p.drawText(QPointF(left + fm.horizontalAdvance(l.caption), baseline), l.text);
    }
}

void LinkLines::mouseMoveEvent(QMouseEvent* event) {
    if (lineAt(event->position().toPoint()) >= 0) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

void LinkLines::leaveEvent(QEvent*) {
    unsetCursor();
}

void LinkLines::mousePressEvent(QMouseEvent* event) {
    // A press of any other button clears the pressed link.
    pressed_ = event->button() == Qt::LeftButton ? lineAt(event->position().toPoint()) : -1;
}

void LinkLines::mouseReleaseEvent(QMouseEvent* event) {
    // pressed_ is cleared first, so each release ends the press whether or not a link is followed.
    const int line = std::exchange(pressed_, -1);
    // A link is followed when the button comes up over the link it went down on.
    if (line >= 0 && event->button() == Qt::LeftButton &&
        lineAt(event->position().toPoint()) == line)
        emit linkActivated(lines_[line].target);
}
