/*
 * Paints a fixed, indexed catalogue of illustrated scenes with QPainter and hands them out as
 * images or JPEG bytes. Each scene function paints back to front onto one painter, taking its
 * random values from a shared Rng and reading a variant of 0 or 1 that picks palette and layout.
 * entries() builds the catalogue once: twelve local scenes in both variants, then five more in
 * variant 0 only, 29 entries in all. picture() prepares an antialiased RGB32 canvas, seeds Rng
 * from the index and runs the matching entry. pictureFile() encodes that image as JPEG.
 */
#include "ResourceArt.h"

#include "PictureKit.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>
#include <functional>
#include <vector>

namespace coursegen::art {
namespace {

using namespace kit;

// The variant v indexes two-element colour arrays, so it must be 0 or 1. The sun's x is
// W*(0.35+0.3v): 0.35W for v=0 and 0.65W for v=1.
void sunsetSea(QPainter& p, Rng& rng, int v) {
    const QColor top[] = {QColor(70, 50, 130), QColor(30, 70, 140)};
    const QColor mid[] = {QColor(235, 110, 110), QColor(250, 170, 90)};
    const QColor low[] = {QColor(255, 200, 120), QColor(255, 235, 170)};
    const qreal horizon = H * 0.6;
    sky(p, {top[v], mid[v], low[v]}, horizon);
    glowDisc(p, {W * (0.35 + 0.3 * v), horizon - 40}, 46, QColor(255, 240, 200), low[v]);
    QPainterPath left;  // distant islands on one side of the sun
    // The island clip sits on the side away from the sun: W*0.55..0.95 for v=0 and W*0.05..0.45
    // for v=1.
    left.addRect(v ? W * 0.05 : W * 0.55, 0, W * 0.4, H);
    p.setPen(Qt::NoPen);
    p.setBrush(mix(top[v], QColor(20, 20, 40), 0.4));
    p.drawPath(ridge(rng, horizon + 4, 22, 3, horizon + 2).intersected(left));
    QLinearGradient sea(0, horizon, 0, H);
    sea.setColorAt(0, mix(mid[v], top[v], 0.4));
    sea.setColorAt(1, mix(top[v], QColor(10, 20, 50), 0.5));
    p.fillRect(QRectF(0, horizon, W, H - horizon), sea);
    p.setPen(Qt::NoPen);
    // Sun reflection streaks. Their spacing grows with i² (i=59 lies about 250 below the horizon)
    // and they widen by up to 2.77 times. Alpha falls from 200 to 23, so it never goes negative.
    for (int i = 0; i < 60; ++i) {
        const qreal y = horizon + 6 + i * i * 0.07;
        const qreal half = rng.range(20, 70) * (1 + i * 0.03);
        p.setBrush(withAlpha(low[v], int(200 - i * 3)));
        p.drawRoundedRect(QRectF(W * (0.35 + 0.3 * v) - half + rng.range(-20, 20), y, 2 * half, 3),
                          1.5, 1.5);
    }
}

void mountains(QPainter& p, Rng& rng, int v) {
    const QColor skyTop[] = {QColor(120, 180, 235), QColor(250, 200, 170)};
    const QColor skyLow[] = {QColor(225, 240, 250), QColor(255, 235, 210)};
    const QColor far[] = {QColor(150, 170, 200), QColor(200, 150, 170)};
    const QColor near[] = {QColor(40, 80, 70), QColor(70, 50, 80)};
    sky(p, {skyTop[v], skyLow[v]});
    glowDisc(p, {W * 0.72, H * 0.2}, 34, QColor(255, 252, 235), QColor(255, 240, 200));
    // Five ridges, back to front. t runs from 0 to 1, fading from the far colour to the near one,
    // while the base drops from H*0.45 to H*0.93 and the height term shrinks from 70 to 38.
    for (int layer = 0; layer < 5; ++layer) {
        const qreal t = layer / 4.0;
        const QPainterPath range = ridge(rng, H * (0.45 + 0.12 * layer), 70 - layer * 8, 2 + layer);
        p.setBrush(mix(far[v], near[v], t));
        p.drawPath(range);
        if (layer == 0) {  // a band of snow along the ridge of the highest peaks
            QPainterPath above;
            above.addRect(0, 0, W, H * 0.36);
            p.setBrush(QColor(255, 255, 255, 225));
            // Subtracting the ridge shifted down by 26 leaves a band 26 deep under its top edge.
            // Clipping to the top 36% keeps snow only on the peaks.
            p.drawPath(range.subtracted(range.translated(0, 26)).intersected(above));
        }
    }
    // The pen is set once for all birds. Each bird is two quadratic curves meeting at c, with wing
    // tips s*0.4 above it, stroked with no fill.
    p.setPen(QPen(QColor(50, 50, 60), 2.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        const QPointF c(rng.range(W * 0.1, W * 0.55), rng.range(H * 0.12, H * 0.3));
        const qreal s = rng.range(7, 12);
        QPainterPath bird;
        bird.moveTo(c + QPointF(-s, -s * 0.4));
        bird.quadTo(c + QPointF(-s * 0.4, -s * 0.6), c);
        bird.quadTo(c + QPointF(s * 0.4, -s * 0.6), c + QPointF(s, -s * 0.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bird);
    }
}

void nightForest(QPainter& p, Rng& rng, int v) {
    const QColor top[] = {QColor(8, 12, 40), QColor(20, 10, 45)};
    const QColor low[] = {QColor(40, 70, 130), QColor(90, 50, 120)};
    sky(p, {top[v], low[v]});
    stars(p, rng, 260, H * 0.7);
    // The moon sits at 0.25W or 0.75W, depending on the variant.
    glowDisc(p, {W * (0.25 + 0.5 * v), H * 0.22}, 40, QColor(250, 248, 225), QColor(200, 210, 255));
    p.setBrush(mix(low[v], QColor(0, 0, 0), 0.55));
    p.drawPath(ridge(rng, H * 0.75, 30, 2));
    const QColor tree = mix(top[v], QColor(0, 0, 0), 0.5);
    // Pines are drawn in the order they are generated, so a later tree covers an earlier one
    // wherever they overlap.
    for (int i = 0; i < 22; ++i) {
        const qreal x = rng.range(0, W), h = rng.range(90, 190);
        pine(p, x, H * 0.8 + rng.range(0, H * 0.2), h, tree);
    }
}

void meadow(QPainter& p, Rng& rng, int v) {
    const QColor hills[2][3] = {{QColor(150, 205, 110), QColor(100, 180, 80), QColor(60, 150, 60)},
                                {QColor(200, 210, 110), QColor(150, 190, 80), QColor(90, 160, 70)}};
    sky(p, {QColor(90, 160, 230), QColor(200, 230, 250)}, H * 0.7);
    for (int i = 0; i < 4; ++i)
        cloud(p, {rng.range(60, W - 60), rng.range(70, 200)}, rng.range(28, 48), Qt::white);
    // The hill colours darken from back to front, and each hill lies 0.13H lower than the one
    // before.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(hills[v][i]);
        p.drawPath(ridge(rng, H * (0.58 + 0.13 * i), 30, 1 + i));
    }
    roundTree(p, W * (0.7 - 0.4 * v), H * 0.72, 110, QColor(60, 140, 50), QColor(110, 75, 40));
    const QColor petals[] = {QColor(255, 90, 90), QColor(255, 220, 60), Qt::white,
                             QColor(200, 120, 240)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 220; ++i) {
        const qreal y = rng.range(H * 0.78, H);
        // Flower radius grows with depth: 2 at the top of the band (y = 0.78H) and 6 at the bottom
        // edge.
        const qreal r = 2 + (y - H * 0.78) / (H * 0.22) * 4;
        p.setBrush(petals[int(rng.range(0, 4))]);
        p.drawEllipse(QPointF(rng.range(0, W), y), r, r);
    }
}

void desert(QPainter& p, Rng& rng, int v) {
    const QColor top[] = {QColor(250, 160, 90), QColor(120, 170, 230)};
    const QColor low[] = {QColor(255, 225, 160), QColor(250, 230, 200)};
    const QColor sand[] = {QColor(235, 170, 90), QColor(225, 185, 120)};
    sky(p, {top[v], low[v]}, H * 0.65);
    glowDisc(p, {W * 0.3, H * 0.3}, 60, QColor(255, 245, 210), QColor(255, 220, 150));
    // Four dunes, each lower than the last. The lighter() and darker() factors shift by layer, and
    // the last ridge argument alternates between 1 and 2.
    for (int i = 0; i < 4; ++i) {
        QLinearGradient g(0, H * (0.55 + 0.1 * i), 0, H);
        g.setColorAt(0, sand[v].lighter(115 - i * 5));
        g.setColorAt(1, sand[v].darker(110 + i * 8));
        p.setBrush(g);
        p.drawPath(ridge(rng, H * (0.62 + 0.1 * i), 35, 1 + i % 2));
    }
    const QColor cactus(60, 120, 70);
    p.setPen(QPen(cactus, 18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (qreal x : {W * 0.68, W * 0.86}) {
        // The cactus at 0.86W is the taller one (150); the one at 0.68W is 110. The left arm
        // leaves at 45% of the height and the right at 60%, and each then turns upward.
        const qreal base = H * 0.88, h = x > W * 0.8 ? 150 : 110;
        p.drawLine(QPointF(x, base), QPointF(x, base - h));
        QPainterPath arms;
        arms.moveTo(x, base - h * 0.45);
        arms.lineTo(x - 30, base - h * 0.45);
        arms.lineTo(x - 30, base - h * 0.75);
        arms.moveTo(x, base - h * 0.6);
        arms.lineTo(x + 28, base - h * 0.6);
        arms.lineTo(x + 28, base - h * 0.85);
        p.setBrush(Qt::NoBrush);
        p.drawPath(arms);
    }
    // Leaves the painter with no pen, as the other scenes do after stroking.
    p.setPen(Qt::NoPen);
}

void beach(QPainter& p, Rng& rng, int v) {
    sky(p, {QColor(60, 150, 225), QColor(190, 230, 250)}, H * 0.5);
    cloud(p, {W * 0.25, H * 0.15}, 36, Qt::white);
    cloud(p, {W * 0.7, H * 0.22}, 26, Qt::white);
    QLinearGradient sea(0, H * 0.5, 0, H * 0.72);
    sea.setColorAt(0, v ? QColor(20, 110, 170) : QColor(20, 140, 170));
    sea.setColorAt(1, QColor(80, 210, 210));
    // The sea rectangle reaches 0.75H, past the gradient's end at 0.72H. The sand ridge at 0.74H
    // covers that lower part.
    p.fillRect(QRectF(0, H * 0.5, W, H * 0.25), sea);
    QLinearGradient sand(0, H * 0.68, 0, H);
    sand.setColorAt(0, QColor(250, 230, 180));
    sand.setColorAt(1, QColor(230, 195, 140));
    p.setBrush(sand);
    p.drawPath(ridge(rng, H * 0.74, 10, 2));
    p.setPen(QPen(QColor(255, 255, 255, 200), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // With no brush and a white pen, this ridge is only stroked, giving a surf line along the
    // shore.
    p.drawPath(ridge(rng, H * 0.72, 8, 3, H * 0.72));
    // A palm tree leaning over the sand.
    const QPointF root(W * (0.8 - 0.55 * v), H * 0.95), crown(W * (0.72 - 0.4 * v), H * 0.32);
    QPainterPath trunk;
    trunk.moveTo(root);
    // The trunk leans left to its crown for v=0 (root 0.8W, crown 0.72W) and right for v=1 (root
    // 0.25W, crown 0.32W). The control point bows it.
    trunk.quadTo(QPointF(root.x() + (v ? -10 : 30), H * 0.6), crown);
    p.setPen(QPen(QColor(130, 90, 50), 18, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(trunk);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 140, 60));
    for (int i = 0; i < 8; ++i) {
        // Fronds fan out and droop: a leaf shape bent below the line from crown to tip.
        const qreal a = M_PI * (0.02 + i * 0.137);
        // Angles run from about 0.02π to 0.98π. For i=0 the tip offset is about (155, 61),
        // drooping to the right. Near π/2 it is (0, -5), nearly straight up. Near π it droops to
        // the left.
        const QPointF tip = crown + QPointF(155 * qCos(a), -70 * qSin(a) + 65);
        // Lifting the midpoint by 45 arches each frond above the straight crown-to-tip line before
        // it falls to the tip.
        const QPointF mid = crown + (tip - crown) * 0.5 + QPointF(0, -45);
        const QPointF dir = tip - crown;
        // len is never zero here: it would need cos a = 0 and sin a = 65/70 at the same time.
        const qreal len = std::hypot(dir.x(), dir.y());
        // A unit perpendicular scaled to 16. The two quadratic curves go out on one side and back
        // on the other, which gives the leaf its width.
        const QPointF side(-dir.y() / len * 16, dir.x() / len * 16);
        QPainterPath frond;
        frond.moveTo(crown);
        frond.quadTo(mid + side, tip);
        frond.quadTo(mid - side, crown);
        p.setBrush(i % 2 ? QColor(40, 140, 60) : QColor(60, 165, 70));
        p.drawPath(frond);
    }
    p.setBrush(QColor(110, 70, 40));
    // Three coconuts spaced 10 apart, sitting 12 below the crown.
    for (int i = 0; i < 3; ++i) p.drawEllipse(crown + QPointF(-10 + i * 10, 12), 9, 9);
}

void city(QPainter& p, Rng& rng, int v) {
    const QColor top[] = {QColor(40, 30, 90), QColor(20, 40, 80)};
    const QColor low[] = {QColor(250, 140, 100), QColor(240, 180, 120)};
    sky(p, {top[v], mix(top[v], low[v], 0.5), low[v]}, H * 0.8);
    stars(p, rng, 60, H * 0.3);
    glowDisc(p, {W * 0.8, H * 0.18}, 26, QColor(255, 250, 230), QColor(255, 220, 200));
    // Layer 0 is the lighter back skyline, raised by 60. Layer 1 is the darker front row, scaled
    // to 80% height and the only layer with windows.
    for (int layer = 0; layer < 2; ++layer) {
        const QColor body =
            layer == 0 ? mix(top[v], low[v], 0.35) : mix(top[v], QColor(0, 0, 0), 0.4);
        // Starting at -10 and looping until x reaches W leaves no gap at either edge. Each
        // building advances x by its width plus a gap of 2 to 12.
        qreal x = -10;
        while (x < W) {
            const qreal w = rng.range(40, 90), h = rng.range(120, 320) * (layer ? 0.8 : 1.0);
            // Each rectangle is h+60 tall. For the back layer this ends exactly at H; for the
            // front layer it runs 60 below the canvas edge.
            const QRectF b(x, H - h - (layer ? 0 : 60), w, h + 60);
            p.setPen(Qt::NoPen);
            p.setBrush(body);
            p.drawRect(b);
            if (layer == 1) {
                // Window grid: rows every 18, stopping 20 above the bottom, and columns every 14
                // inside the walls. A cell is lit only when rng.next() is below 0.45.
                for (qreal wy = b.top() + 12; wy < H - 20; wy += 18)
                    for (qreal wx = b.left() + 8; wx < b.right() - 10; wx += 14)
                        if (rng.next() < 0.45) {
                            p.setBrush(QColor(255, 220, 130, int(rng.range(150, 255))));
                            p.drawRect(QRectF(wx, wy, 7, 9));
                        }
            }
            x += w + rng.range(2, 12);
        }
    }
}

void underwater(QPainter& p, Rng& rng, int v) {
    sky(p, {v ? QColor(40, 170, 200) : QColor(60, 150, 220), QColor(10, 50, 110)});
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {  // light from above
        const qreal x = rng.range(0, W);
        QLinearGradient g(0, 0, 0, H * 0.8);
        g.setColorAt(0, QColor(255, 255, 255, 70));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(g);
        // Each shaft is a quadrilateral 40 wide at the top and 100 wide at 0.8H, slanting right.
        // Its gradient fades from alpha 70 to transparent.
        p.drawPolygon(QPolygonF({{x, 0}, {x + 40, 0}, {x + 160, H * 0.8}, {x + 60, H * 0.8}}));
    }
    p.setBrush(QColor(220, 200, 150));
    p.drawPath(ridge(rng, H * 0.92, 12, 2));
    for (int i = 0; i < 9; ++i) {
        const qreal x = rng.range(0, W);
        QPainterPath weed;
        weed.moveTo(x, H);
        // Each weed is a cubic curve from the bottom edge, swaying left and then right, and ending
        // between 0.55H and 0.7H.
        weed.cubicTo(x - 30, H * 0.85, x + 30, H * 0.75, x + rng.range(-20, 20),
                     H * rng.range(0.55, 0.7));
        p.setPen(QPen(QColor(30, rng.range(120, 170), 80), 9, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(weed);
    }
    const QColor fish[] = {QColor(255, 150, 40), QColor(255, 220, 60), QColor(240, 90, 120)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        const QPointF c(rng.range(60, W - 60), rng.range(H * 0.2, H * 0.75));
        // dir is ±1 and sets which way the fish faces. The tail triangle is placed on the -dir
        // side and the eye on the +dir side.
        const qreal s = rng.range(14, 28), dir = rng.next() < 0.5 ? -1 : 1;
        // The three body colours cycle with i % 3.
        p.setBrush(fish[i % 3]);
        p.drawEllipse(c, s * 1.4, s * 0.8);
        p.drawPolygon(
            QPolygonF({c + QPointF(-dir * s * 1.2, 0), c + QPointF(-dir * s * 2.2, -s * 0.8),
                       c + QPointF(-dir * s * 2.2, s * 0.8)}));
        p.setBrush(QColor(20, 20, 40));
        p.drawEllipse(c + QPointF(dir * s * 0.8, -s * 0.15), s * 0.14, s * 0.14);
    }
    // The pen and brush are set once here, for every bubble.
    p.setPen(QPen(QColor(255, 255, 255, 150), 2));
    p.setBrush(QColor(255, 255, 255, 40));
    for (int i = 0; i < 30; ++i) {
        const qreal r = rng.range(3, 10);
        p.drawEllipse(QPointF(rng.range(0, W), rng.range(0, H * 0.85)), r, r);
    }
}

void balloons(QPainter& p, Rng& rng, int v) {
    sky(p, {v ? QColor(250, 180, 140) : QColor(110, 180, 240),
            v ? QColor(255, 235, 200) : QColor(230, 245, 255)});
    for (int i = 0; i < 3; ++i)
        cloud(p, {rng.range(60, W - 60), rng.range(80, H * 0.7)}, rng.range(22, 40),
              QColor(255, 255, 255, 230));
    p.setBrush(QColor(110, 160, 90));
    p.drawPath(ridge(rng, H * 0.9, 20, 2));
    const QColor colors[][2] = {{QColor(230, 60, 60), QColor(255, 210, 60)},
                                {QColor(60, 120, 220), Qt::white},
                                {QColor(120, 200, 90), QColor(255, 150, 40)},
                                {QColor(180, 80, 200), QColor(255, 200, 230)}};
    for (int i = 0; i < 5; ++i) {
        const qreal s = rng.range(40, 80);
        // The base x positions are 0.1, 0.3, 0.5, 0.7 and 0.9 of W, each jittered by ±30, so the
        // balloons spread across the sky.
        const QPointF c(W * (0.1 + 0.2 * i) + rng.range(-30, 30), rng.range(H * 0.2, H * 0.6));
        QPainterPath envelope;
        envelope.addEllipse(c, s, s * 1.15);
        // Seven bands, each s/3.5 wide and centred stripe*s/3.5 from c. Together they span exactly
        // c.x-s to c.x+s, the envelope's width. Clipping each band to the ellipse gives the
        // stripes.
        for (int stripe = -3; stripe <= 3; ++stripe) {
            QPainterPath band;
            band.addRect(
                QRectF(c.x() + stripe * s / 3.5 - s / 7, c.y() - s * 1.2, s / 3.5, s * 2.4));
            p.setPen(Qt::NoPen);
            // (stripe+3)%2 alternates the pair, so both outer stripes take the first colour. i%4
            // makes balloon 4 reuse balloon 0's colours.
            p.setBrush(colors[i % 4][(stripe + 3) % 2]);
            p.drawPath(envelope.intersected(band));
        }
        p.setPen(QPen(QColor(90, 60, 40), 1.5));
        // Two ropes run from the lower envelope down to a basket 0.4s wide, whose top is at 1.45s.
        p.drawLine(c + QPointF(-s * 0.5, s * 0.95), c + QPointF(-s * 0.18, s * 1.45));
        p.drawLine(c + QPointF(s * 0.5, s * 0.95), c + QPointF(s * 0.18, s * 1.45));
        p.setBrush(QColor(150, 100, 60));
        p.drawRect(QRectF(c.x() - s * 0.2, c.y() + s * 1.45, s * 0.4, s * 0.25));
    }
}

void windmills(QPainter& p, Rng& rng, int v) {
    sky(p, {QColor(80, 150, 230), QColor(220, 235, 250)}, H * 0.7);
    cloud(p, {W * 0.2, H * 0.18}, 34, Qt::white);
    cloud(p, {W * 0.75, H * 0.12}, 28, Qt::white);
    QLinearGradient field(0, H * 0.6, 0, H);
    field.setColorAt(0, v ? QColor(200, 170, 80) : QColor(215, 190, 90));
    field.setColorAt(1, v ? QColor(150, 110, 50) : QColor(170, 130, 50));
    p.setBrush(field);
    p.drawPath(ridge(rng, H * 0.66, 25, 1));
    p.setPen(QPen(QColor(140, 100, 40, 120), 2));
    for (int i = 0; i < 14; ++i) {
        // Furrow spacing grows with i², reaching about 203 below 0.72H at i=13. Each line drops 10
        // across the width.
        const qreal y = H * 0.72 + i * i * 1.2;
        p.drawLine(QPointF(0, y), QPointF(W, y + 10));
    }
    for (int i = 0; i < 3; ++i) {
        // Mills stand at 0.2W, 0.5W and 0.8W. The middle one has scale 1.05 and a base 0.02H
        // lower; the outer two use 0.8.
        const qreal x = W * (0.2 + 0.3 * i), base = H * (0.66 + 0.02 * (i % 2)),
                    s = 0.8 + 0.25 * (i == 1);
        p.setPen(QPen(QColor(120, 120, 120), 2));
        p.setBrush(QColor(250, 250, 245));
        p.drawPolygon(QPolygonF({{x - 28 * s, base},
                                 {x + 28 * s, base},
                                 {x + 18 * s, base - 110 * s},
                                 {x - 18 * s, base - 110 * s}}));
        p.setBrush(QColor(60, 60, 80));
        p.drawPolygon(QPolygonF(
            {{x - 24 * s, base - 108 * s}, {x + 24 * s, base - 108 * s}, {x, base - 140 * s}}));
        p.setBrush(QColor(90, 70, 50));
        p.drawRect(QRectF(x - 8 * s, base - 30 * s, 16 * s, 30 * s));
        // The hub is just below the roof peak, 112s above the base.
        const QPointF hub(x, base - 112 * s);
        // The sails are 90° apart, so a random quarter turn is enough to cover every orientation.
        const qreal turn = rng.range(0, M_PI / 2);
        for (int k = 0; k < 4; ++k) {
            const qreal a = turn + k * M_PI / 2;
            const QPointF dir(qCos(a), qSin(a)), side(-qSin(a), qCos(a));
            p.setPen(QPen(QColor(80, 60, 40), 3));
            p.drawLine(hub, hub + dir * 95 * s);
            p.setPen(QPen(QColor(80, 60, 40), 1));
            p.setBrush(QColor(240, 235, 220, 220));
            // Each sail cloth runs from 25s to 95s along its spar and is 16s wide to one side.
            p.drawPolygon(QPolygonF({hub + dir * 25 * s, hub + dir * 95 * s,
                                     hub + dir * 95 * s + side * 16 * s,
                                     hub + dir * 25 * s + side * 16 * s}));
        }
    }
    p.setPen(Qt::NoPen);
}

void autumn(QPainter& p, Rng& rng, int v) {
    sky(p, {v ? QColor(150, 190, 230) : QColor(240, 200, 150), QColor(250, 240, 220)}, H * 0.75);
    p.setBrush(QColor(170, 120, 70));
    p.drawPath(ridge(rng, H * 0.8, 15, 1));
    const QColor leaves[] = {QColor(220, 90, 40), QColor(240, 170, 40), QColor(190, 50, 40),
                             QColor(230, 130, 30)};
    for (int i = 0; i < 8; ++i) {
        const qreal x = W * (0.06 + 0.125 * i) + rng.range(-20, 20);
        // Adding v to the index shifts which foliage colour each of the eight evenly spaced trees
        // gets.
        roundTree(p, x, H * 0.82 + rng.range(0, 30), rng.range(90, 150), leaves[(i + v) % 4],
                  QColor(90, 60, 40));
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 80; ++i) {
        p.setBrush(leaves[int(rng.range(0, 4))]);
        // Saving before translate and rotate spins each leaf about its own centre. restore() keeps
        // the transform from reaching the next leaf.
        p.save();
        p.translate(rng.range(0, W), rng.range(H * 0.3, H));
        p.rotate(rng.range(0, 180));
        p.drawEllipse(QPointF(0, 0), 6, 3);
        p.restore();
    }
}

void aurora(QPainter& p, Rng& rng, int v) {
    sky(p, {QColor(5, 10, 30), QColor(15, 40, 70)});
    stars(p, rng, 200, H * 0.8);
    const QColor bands[][2] = {{QColor(60, 255, 160), QColor(120, 90, 255)},
                               {QColor(120, 255, 200), QColor(255, 90, 180)}};
    for (int b = 0; b < 4; ++b) {
        const qreal base = H * (0.3 + 0.07 * b), phase = rng.range(0, 6.28);
        QPainterPath path;
        // Lower edge: two sines stepped every 6 pixels across the width, staying within base ±55.
        for (int x = 0; x <= int(W); x += 6) {
            const qreal y = base + 40 * qSin(phase + x / 130.0) + 15 * qSin(phase * 2 + x / 47.0);
            if (x == 0)
                path.moveTo(x, y);
            else
                path.lineTo(x, y);
        }
        // Upper edge: traced back from right to left at about base-110, so the path closes into
        // one filled band.
        for (int x = int(W); x >= 0; x -= 6) {
            const qreal y = base - 110 + 30 * qSin(phase + x / 150.0);
            path.lineTo(x, y);
        }
        // The gradient runs from transparent at the upper edge to alpha 120 at base+40. b%2
        // alternates the middle stop colour between bands.
        QLinearGradient g(0, base - 110, 0, base + 40);
        g.setColorAt(0, withAlpha(bands[v][1], 0));
        g.setColorAt(0.6, withAlpha(bands[v][b % 2], 70));
        g.setColorAt(1, withAlpha(bands[v][0], 120));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(path);
    }
    p.setBrush(QColor(220, 230, 245));
    p.drawPath(ridge(rng, H * 0.82, 35, 2));
    for (int i = 0; i < 12; ++i)
        pine(p, rng.range(0, W), H * 0.9 + rng.range(0, 50), rng.range(60, 120),
             QColor(10, 25, 30));
}

using Scene = std::function<void(QPainter&, Rng&, int)>;
// One catalogue slot: the scene function to call and the variant passed as its third argument.
struct Entry {
    Scene draw;
    int variant;
};

const std::vector<Entry>& entries() {
    // The static is built once, on the first call, and is then shared by pictureCount and picture.
    static const std::vector<Entry> list = [] {
        std::vector<Entry> out;
        // Each of these twelve scenes adds two entries in a row. Index 0 is sunsetSea with v=0,
        // index 1 is sunsetSea with v=1, and index 22 is aurora with v=0.
        for (const Scene& s :
             std::vector<Scene>{sunsetSea, mountains, nightForest, meadow, desert, beach, city,
                                underwater, balloons, windmills, autumn, aurora})
            for (int v = 0; v < 2; ++v) out.push_back({s, v});
        // These five take the same three arguments but are entered only with variant 0, at indices
        // 24 to 28.
        for (const Scene& s : std::vector<Scene>{azulejo, bokeh, mosaic, waves, sunburst})
            out.push_back({s, 0});
        return out;
    }();
    return list;
}

}  // namespace

int pictureCount() {
    // Returns 12*2 + 5 = 29.
    return int(entries().size());
}

QImage picture(int index) {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The seed is index + 1 (index 0 gives seed 1), so each index gets its own seed. Every scene
    // draws its random values in a fixed order, so adding or reordering a draw shifts every later
    // value in that picture.
    Rng rng(uint64_t(index) + 1);
    // at() throws std::out_of_range for an index of 29 or more. A negative index converts to a
    // huge size_t and throws as well.
    const Entry& e = entries().at(size_t(index));
    e.draw(p, rng, e.variant);
    return image;
}

QByteArray pictureFile(int index) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded as JPEG at quality 88 into the in-memory buffer, which writes into
    // bytes.
    picture(index).save(&buffer, "JPEG", 88);
    return bytes;
}

}  // namespace coursegen::art
