/*
 * Paints the study frames' small pictures at run time. Each one starts as a coloured disc on a
 * transparent square from disc(), and then tick() or a painter of its own draws a white mark over
 * it. answer() gives 40-pixel verdict pixmaps, and the three mode functions give 36-pixel outlined
 * icons.
 */
#include "components/StudyIcons.h"

#include <QPainter>

namespace {

constexpr QColor kGreen(0x2E, 0xA0, 0x4F);
constexpr QColor kRed(0xD0, 0x3B, 0x32);

// A filled disc on a transparent square, with a painter ready for the mark on it.
QPixmap disc(int size, int inset, const QColor& colour, bool outlined) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(outlined ? QPen(colour.darker(130)) : QPen(Qt::NoPen));
    p.setBrush(colour);
    // The inset keeps the antialiased edge inside the square: at size 40 and inset 2, the disc is
    // drawn from 2 to 38, a 36-pixel diameter.
    p.drawEllipse(inset, inset, size - 2 * inset, size - 2 * inset);
    return pm;
}

void tick(QPixmap& pm, const QPolygon& line, qreal width) {
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(line);
}

}  // namespace

namespace StudyIcons {

QPixmap answer(bool right) {
    QPixmap pm = disc(40, 2, right ? kGreen : kRed, false);
    if (right) {
        // Three points make the tick: down from (11, 21) to (18, 28), then up to (30, 13). The
        // round cap and join soften the 4-pixel stroke.
        tick(pm, QPolygon({QPoint(11, 21), QPoint(18, 28), QPoint(30, 13)}), 4);
    } else {
        // Two crossing diagonals, each drawn by its own painter in tick(), make the cross.
        tick(pm, QPolygon({QPoint(13, 13), QPoint(27, 27)}), 4);
        tick(pm, QPolygon({QPoint(27, 13), QPoint(13, 27)}), 4);
    }
    return pm;
}

QIcon modeNormal() {
    return QIcon(disc(36, 3, QColor(0xB8, 0xC4, 0xD2), true));
}

QIcon modeCurrent() {
    QPixmap pm = disc(36, 3, QColor(0x2F, 0x6D, 0xB5), true);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A right-pointing triangle, filled white with no outline, is the play mark.
    p.drawPolygon(QPolygon({QPoint(14, 10), QPoint(26, 18), QPoint(14, 26)}));
    return QIcon(pm);
}

QIcon modeFinished() {
    QPixmap pm = disc(36, 3, kGreen, true);
    tick(pm, QPolygon({QPoint(10, 18), QPoint(16, 24), QPoint(26, 12)}), 3.5);
    return QIcon(pm);
}

}  // namespace StudyIcons
