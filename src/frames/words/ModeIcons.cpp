/*
 * Paints the three 36 × 36 mode-button icons on a shared base circle: plain, with a white play
 * triangle for the current mode, or with a white tick for a finished one.
 */
#include "frames/words/ModeIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Each call paints a new pixmap: a circle inset 3 pixels, outlined in a darker shade of its fill.
QPixmap base(const QColor& colour) {
    QPixmap pm(36, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(130));
    p.setBrush(colour);
    p.drawEllipse(3, 3, 30, 30);
    return pm;
}

}  // namespace

namespace ModeIcons {

QIcon normal() {
    return QIcon(base(QColor(0xB8, 0xC4, 0xD2)));
}

QIcon current() {
    QPixmap pm = base(QColor(0x2F, 0x6D, 0xB5));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(14, 10), QPoint(26, 18), QPoint(14, 26)}));
    return QIcon(pm);
}

QIcon finished() {
    QPixmap pm = base(QColor(0x2E, 0xA0, 0x4F));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygon({QPoint(10, 18), QPoint(16, 24), QPoint(26, 12)}));
    return QIcon(pm);
}

}  // namespace ModeIcons
