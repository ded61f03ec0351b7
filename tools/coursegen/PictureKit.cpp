/*
 * Paints onto a QPainter covering a W by H picture: scene pieces (gradient skies, glowing discs,
 * hill lines, clouds, stars, trees) and five whole pattern pictures. Randomness comes only from
 * the Rng passed in, so the same seed and call order give the same drawing. Shapes are painted in
 * call order, later ones over earlier ones. Helpers that draw shapes set the pen and brush they
 * need and leave them set. The pattern functions ignore their variant.
 */
#include "PictureKit.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>
#include <vector>

namespace coursegen::art::kit {

// Blends every channel, alpha included, linearly: t=0 gives a, t=1 gives b, and t=0.5 between
// black and white gives mid grey. t is not clamped here; mosaic clamps its own.
QColor mix(QColor a, QColor b, qreal t) {
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

void sky(QPainter& p, std::initializer_list<QColor> colors, qreal bottom) {
    QLinearGradient g(0, 0, 0, bottom);
    const int n = int(colors.size());
    int i = 0;
    // Stops are spaced evenly, so three colors land at 0, 0.5 and 1. A single color sits at 0,
    // which keeps n−1 out of the divisor.
    for (const QColor& c : colors) g.setColorAt(n > 1 ? qreal(i++) / (n - 1) : 0, c);
    p.fillRect(QRectF(0, 0, W, bottom), g);
}

void glowDisc(QPainter& p, QPointF c, qreal r, QColor core, QColor halo) {
    // The halo reaches 3.2 radii (32 units for r=10), with alpha 170 at the centre, 60 at 30 % of
    // that reach and 0 at its edge. The core goes on afterwards and covers the halo's middle.
    QRadialGradient g(c, r * 3.2);
    g.setColorAt(0, withAlpha(halo, 170));
    g.setColorAt(0.3, withAlpha(halo, 60));
    g.setColorAt(1, withAlpha(halo, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r * 3.2, r * 3.2);
    p.setBrush(core);
    p.drawEllipse(c, r, r);
}

QPainterPath ridge(Rng& rng, qreal base, qreal amplitude, int waves, qreal bottom) {
    qreal phase[3], freq[3];
    // Six draws from rng per call, so adding a ridge shifts every later random value. Harmonic i
    // makes about (i+1)·waves half-periods across the width, jittered by 0.7–1.3, with amplitude
    // divided by i+1.
    for (int i = 0; i < 3; ++i) {
        phase[i] = rng.range(0, 2 * M_PI);
        freq[i] = waves * (i + 1) * rng.range(0.7, 1.3);
    }
    QPainterPath path;
    path.moveTo(0, bottom);
    // Steps of 8 reach x=800 exactly, so the line ends at the right edge; subtracting the sine
    // makes peaks rise, since y grows downward.
    for (int x = 0; x <= int(W); x += 8) {
        qreal y = base;
        for (int i = 0; i < 3; ++i)
            y -= amplitude / (i + 1) * qSin(phase[i] + freq[i] * x / W * M_PI);
        path.lineTo(x, y);
    }
    path.lineTo(W, bottom);
    path.closeSubpath();
    return path;
}

void cloud(QPainter& p, QPointF at, qreal size, QColor color) {
    QPainterPath c;
    c.setFillRule(Qt::WindingFill);  // overlapping puffs make one shape
    c.addEllipse(at + QPointF(-size, 0), size * 0.8, size * 0.55);
    c.addEllipse(at + QPointF(0, -size * 0.35), size, size * 0.75);
    c.addEllipse(at + QPointF(size, 0), size * 0.85, size * 0.55);
    c.addRoundedRect(QRectF(at.x() - size * 1.6, at.y() - size * 0.1, size * 3.4, size * 0.6),
                     size * 0.3, size * 0.3);
    // Shaded from one size above the centre to half a size below, ending 35 % of the way to a
    // grey-blue.
    QLinearGradient g(0, at.y() - size, 0, at.y() + size * 0.5);
    g.setColorAt(0, color);
    g.setColorAt(1, mix(color, QColor(160, 170, 200), 0.35));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(c.simplified());
}

void stars(QPainter& p, Rng& rng, int count, qreal bottom) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // Each star takes four draws: radius, alpha, x, y.
        const qreal r = rng.range(0.6, 2.0);
        p.setBrush(QColor(255, 255, 240, int(rng.range(90, 255))));
        p.drawEllipse(QPointF(rng.range(0, W), rng.range(0, bottom)), r, r);
    }
}

void pine(QPainter& p, qreal x, qreal base, qreal height, QColor color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (int i = 0; i < 3; ++i) {
        // With height 100 the three triangle tops sit at base−100, −75 and −50, with half-widths
        // 22, 32 and 42; the lowest ends at base−5, and the trunk spans base−10 to base+2.
        const qreal top = base - height + i * height * 0.25, w = height * (0.22 + i * 0.1);
        p.drawPolygon(
            QPolygonF({{x, top}, {x + w, top + height * 0.45}, {x - w, top + height * 0.45}}));
    }
    p.drawRect(QRectF(x - height * 0.04, base - height * 0.1, height * 0.08, height * 0.12));
}

void roundTree(QPainter& p, qreal x, qreal base, qreal size, QColor leaves, QColor trunk) {
    p.setPen(Qt::NoPen);
    p.setBrush(trunk);
    p.drawRect(QRectF(x - size * 0.08, base - size * 0.9, size * 0.16, size * 0.9));
    QRadialGradient g(QPointF(x - size * 0.2, base - size * 1.3), size * 0.9);
    g.setColorAt(0, leaves.lighter(135));
    g.setColorAt(1, leaves.darker(115));
    p.setBrush(g);
    p.drawEllipse(QPointF(x, base - size * 1.15), size * 0.62, size * 0.55);
    p.drawEllipse(QPointF(x - size * 0.35, base - size * 0.95), size * 0.4, size * 0.35);
    p.drawEllipse(QPointF(x + size * 0.38, base - size * 0.95), size * 0.42, size * 0.36);
}

// Uses neither generator nor variant, so every call paints the same tiling of 100-unit tiles, 8
// across and 6 down. Neighbouring tiles each draw the disc at a shared corner.
void azulejo(QPainter& p, Rng&, int) {
    p.fillRect(QRectF(0, 0, W, H), QColor(250, 248, 240));
    const qreal s = 100;
    const QColor blue(30, 70, 160), light(110, 160, 220), gold(230, 170, 50);
    for (qreal y = 0; y < H; y += s) {
        for (qreal x = 0; x < W; x += s) {
            const QPointF c(x + s / 2, y + s / 2);
            p.setPen(Qt::NoPen);
            p.setBrush(light);
            for (int k = 0; k < 4; ++k)
                p.drawEllipse(c + QPointF(22 * qCos(k * M_PI / 2), 22 * qSin(k * M_PI / 2)), 20,
                              20);
            p.setBrush(blue);
            QPolygonF star;
            for (int k = 0; k < 16; ++k) {
                const qreal r = k % 2 ? 12 : 30, a = k * M_PI / 8;
                star << c + QPointF(r * qCos(a), r * qSin(a));
            }
            p.drawPolygon(star);
            p.setBrush(gold);
            p.drawEllipse(c, 7, 7);
            p.setBrush(blue);
            for (QPointF corner :
                 {QPointF(x, y), QPointF(x + s, y), QPointF(x, y + s), QPointF(x + s, y + s)})
                p.drawPie(QRectF(corner - QPointF(22, 22), QSizeF(44, 44)), 0, 360 * 16);
            p.setPen(QPen(QColor(200, 200, 200), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(x, y, s, s));
        }
    }
}

void bokeh(QPainter& p, Rng& rng, int) {
    sky(p, {QColor(30, 10, 50), QColor(10, 30, 60)});
    const QColor colors[] = {QColor(255, 120, 180), QColor(120, 200, 255), QColor(255, 210, 100),
                             QColor(170, 120, 255)};
    p.setPen(Qt::NoPen);
    // Each disc takes five draws: x, y, radius, color, alpha. int(range(0, 4)) yields 0 to 3,
    // since next() stays below 1.
    for (int i = 0; i < 70; ++i) {
        const QPointF c(rng.range(0, W), rng.range(0, H));
        const qreal r = rng.range(15, 70);
        QRadialGradient g(c, r);
        const QColor col = colors[int(rng.range(0, 4))];
        g.setColorAt(0, withAlpha(col, int(rng.range(40, 110))));
        g.setColorAt(0.85, withAlpha(col, 50));
        g.setColorAt(1, withAlpha(col, 0));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
}

void mosaic(QPainter& p, Rng& rng, int) {
    const int cols = 16, rows = 12;
    std::vector<QPointF> pts;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            // A 17×13 lattice; only interior points are jittered, by up to 15, so the border stays
            // straight and the triangles cover the whole picture.
            const bool edge = i == 0 || j == 0 || i == cols || j == rows;
            pts.emplace_back(W * i / cols + (edge ? 0 : rng.range(-15, 15)),
                             H * j / rows + (edge ? 0 : rng.range(-15, 15)));
        }
    auto at = [&](int i, int j) { return pts[size_t(j * (cols + 1) + i)]; };
    const QColor a(20, 120, 170), b(250, 190, 80);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            // Color runs diagonally: t is 0 in the top-left cell and (15/16+11/12)/2 ≈ 0.93 in the
            // bottom-right, then jittered by 0.08 and clamped.
            const qreal t = (qreal(i) / cols + qreal(j) / rows) / 2;
            for (int half = 0; half < 2; ++half) {
                p.setBrush(mix(a, b, qBound(0.0, t + rng.range(-0.08, 0.08), 1.0))
                               .lighter(half ? 108 : 96));
                if (half == 0)
                    p.drawPolygon(QPolygonF({at(i, j), at(i + 1, j), at(i, j + 1)}));
                else
                    p.drawPolygon(QPolygonF({at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}));
            }
        }
}

void waves(QPainter& p, Rng& rng, int) {
    const QColor top(255, 220, 170), bottom(40, 60, 130);
    p.fillRect(QRectF(0, 0, W, H), top);
    // Twelve bands with bases from 60 down to 588, each over the one before; band i is (i+1)/12 of
    // the way to the bottom color, and the wave count cycles 2, 3, 4.
    for (int i = 0; i < 12; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(mix(top, bottom, (i + 1) / 12.0));
        p.drawPath(ridge(rng, H * (0.1 + i * 0.08), 18, 2 + i % 3));
    }
}

void sunburst(QPainter& p, Rng&, int) {
    // The centre lies below the bottom edge at y 630. Slices of 10° (Qt counts sixteenths of a
    // degree) and radius 1200 cover the whole picture.
    const QPointF c(W / 2, H * 1.05);
    const QColor a(250, 200, 60), b(240, 120, 50);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 36; ++i) {
        p.setBrush(i % 2 ? a : b);
        p.drawPie(QRectF(c - QPointF(1200, 1200), QSizeF(2400, 2400)), i * 10 * 16, 10 * 16);
    }
    // Largest disc first, so the smaller ones stay visible: radius 300 is 5/6 of the way to cream,
    // radius 60 only 1/6.
    for (int r = 5; r >= 1; --r) {
        p.setBrush(mix(QColor(200, 40, 60), QColor(255, 240, 200), r / 6.0));
        p.drawEllipse(c, r * 60.0, r * 60.0);
    }
}

}  // namespace coursegen::art::kit
