/*
 * Draws a 40 × 40 verdict pixmap on a transparent ground: a filled circle inset by 2 pixels, then
 * a white round-capped tick for right or two crossing strokes for wrong.
 */
#include "frames/words/AnswerPictures.h"

#include <QPainter>

QPixmap answerPicture(bool right) {
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(right ? QColor(0x2E, 0xA0, 0x4F) : QColor(0xD0, 0x3B, 0x32));
    p.drawEllipse(2, 2, 36, 36);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (right) {
        p.drawPolyline(QPolygon({QPoint(11, 21), QPoint(18, 28), QPoint(30, 13)}));
    } else {
        p.drawLine(13, 13, 27, 27);
        p.drawLine(27, 13, 13, 27);
    }
    return pm;
}
