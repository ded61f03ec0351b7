/*
 * Draws the lines between linked rows of the two columns, keeping only weak pointers to the rows
 * and working out each line's position again at every paint.
 */
#include "frames/games/LinkCanvas.h"

#include <QPainter>

LinkCanvas::LinkCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image1"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void LinkCanvas::setLinks(const QList<QPair<QWidget*, QWidget*>>& links) {
    links_.clear();
    for (const auto& [left, right] : links)
        links_ << qMakePair(QPointer<QWidget>(left), QPointer<QWidget>(right));
    update();
}

QLineF LinkCanvas::lineOf(int index) const {
    const auto& [left, right] = links_.at(index);
    if (!left || !right) return {};
    const auto middle = [this](QWidget* row) {
        // The row's centre and the canvas's top are both mapped into window coordinates, so their
        // difference is the row's middle in the canvas even when the rows are not siblings of the
        // canvas.
        return row->mapTo(window(), row->rect().center()).y() - mapTo(window(), QPoint()).y();
    };
    return QLineF(0, middle(left), width(), middle(right));
}

void LinkCanvas::paintEvent(QPaintEvent*) {
    if (links_.isEmpty()) return;
    QPainter p(this);
    // The white fill is painted only while links exist; with none the canvas stays see-through.
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 255), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(0, 0, 255));
    for (int i = 0; i < linkCount(); ++i) {
        const QLineF line = lineOf(i);
        if (line.isNull()) continue;
        p.drawLine(line);
        p.drawEllipse(line.p1() + QPointF(3, 0), 3, 3);
        p.drawEllipse(line.p2() - QPointF(3, 0), 3, 3);
    }
}
