/*
 * Holds 24 icon drawings, each a function painting one object onto a 128-unit square, and serves
 * them by index. The order of the list in painters() is the index. icon() runs the chosen drawing
 * antialiased on a transparent canvas and shrinks it to kIconSize, and iconFile() encodes that
 * image as ICO bytes. The drawings share an outline pen, vertical gradients and glow fills, and
 * paint order decides which part covers which.
 */
#include "ResourceArt.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <functional>
#include <vector>

namespace coursegen::art {
namespace {

// Icons are drawn on a 128-unit canvas and scaled down smoothly, which keeps edges soft.
constexpr int kCanvas = 128;

// A 5-unit round pen, about 1.25 pixels after the fourfold shrink to 32.
QPen outline(QColor c = QColor(60, 45, 40)) {
    return QPen(c, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The gradient uses canvas coordinates, by default y 10 to 118, so a shape gets only the slice at
// its own height; small shapes pass their own y0 and y1.
QLinearGradient vertical(QColor top, QColor bottom, qreal y0 = 10, qreal y1 = 118) {
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// The focal point sits a third of the radius up and left of the centre, so the inner color peaks
// there as a highlight.
QRadialGradient glow(QPointF c, qreal r, QColor inner, QColor outer) {
    QRadialGradient g(c, r, c - QPointF(r / 3, r / 3));
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    return g;
}

void sun(QPainter& p) {
    p.setPen(QPen(QColor(235, 140, 20), 8, Qt::SolidLine, Qt::RoundCap));
    // Eight rays 45° apart, from radius 40 to 58, leaving a gap of 10 around the disc of radius
    // 30.
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        p.drawLine(QPointF(64 + 40 * qCos(a), 64 + 40 * qSin(a)),
                   QPointF(64 + 58 * qCos(a), 64 + 58 * qSin(a)));
    }
    p.setPen(outline(QColor(200, 110, 10)));
    p.setBrush(glow({64, 64}, 32, QColor(255, 240, 120), QColor(250, 165, 30)));
    p.drawEllipse(QPointF(64, 64), 30, 30);
}

void moon(QPainter& p) {
    QPainterPath disc, bite;
    // A crescent: a radius-42 circle centred up and right removes most of the right side of the
    // radius-48 disc.
    disc.addEllipse(QPointF(60, 64), 48, 48);
    bite.addEllipse(QPointF(84, 50), 42, 42);
    p.setPen(outline(QColor(170, 140, 30)));
    p.setBrush(vertical(QColor(255, 245, 160), QColor(240, 200, 60)));
    p.drawPath(disc.subtracted(bite));
}

void star(QPainter& p) {
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        // Ten points alternating radius 58 and 24, 36° apart and starting straight up, give five
        // tips.
        const qreal r = i % 2 ? 24 : 58, a = -M_PI / 2 + i * M_PI / 5;
        poly << QPointF(64 + r * qCos(a), 68 + r * qSin(a));
    }
    p.setPen(outline(QColor(190, 120, 0)));
    p.setBrush(glow({64, 64}, 60, QColor(255, 250, 170), QColor(255, 190, 0)));
    p.drawPolygon(poly);
}

void heart(QPainter& p) {
    QPainterPath h;
    // Four cubics mirrored about x=64: from the tip (64,112) up the left lobe to the notch
    // (64,42), then down the right lobe back to the tip.
    h.moveTo(64, 112);
    h.cubicTo(8, 76, 8, 24, 40, 22);
    h.cubicTo(54, 21, 62, 32, 64, 42);
    h.cubicTo(66, 32, 74, 21, 88, 22);
    h.cubicTo(120, 24, 120, 76, 64, 112);
    p.setPen(outline(QColor(140, 20, 40)));
    p.setBrush(glow({52, 46}, 70, QColor(255, 120, 140), QColor(210, 20, 50)));
    p.drawPath(h);
}

void apple(QPainter& p) {
    QPainterPath a;
    a.moveTo(64, 38);
    a.cubicTo(90, 22, 120, 40, 112, 76);
    a.cubicTo(106, 104, 84, 120, 64, 110);
    a.cubicTo(44, 120, 22, 104, 16, 76);
    a.cubicTo(8, 40, 38, 22, 64, 38);
    p.setPen(outline(QColor(120, 20, 20)));
    p.setBrush(glow({48, 58}, 70, QColor(255, 110, 90), QColor(190, 20, 20)));
    p.drawPath(a);
    // The stem and then the leaf go after the body, so the stem covers the top dip.
    p.setPen(QPen(QColor(100, 60, 20), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(64, 38), QPointF(68, 14));
    p.setPen(outline(QColor(40, 100, 30)));
    p.setBrush(QColor(110, 190, 60));
    QPainterPath leaf;
    leaf.moveTo(70, 22);
    leaf.quadTo(84, 4, 102, 14);
    leaf.quadTo(88, 30, 70, 22);
    p.drawPath(leaf);
}

void leaf(QPainter& p) {
    QPainterPath l;
    l.moveTo(20, 108);
    l.cubicTo(10, 50, 60, 14, 112, 16);
    l.cubicTo(114, 70, 76, 118, 20, 108);
    p.setPen(outline(QColor(30, 90, 30)));
    p.setBrush(vertical(QColor(150, 220, 90), QColor(40, 140, 50)));
    p.drawPath(l);
    p.setPen(QPen(QColor(30, 90, 30), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 108), QPointF(96, 32));
}

void flower(QPainter& p) {
    p.setPen(outline(QColor(160, 50, 110)));
    p.setBrush(glow({64, 64}, 60, QColor(255, 200, 230), QColor(235, 90, 160)));
    // Five petals of radius 24, 30 units out and 72° apart, share one glow brush; the centre disc
    // goes last.
    for (int i = 0; i < 5; ++i) {
        const qreal a = -M_PI / 2 + i * 2 * M_PI / 5;
        p.drawEllipse(QPointF(64 + 30 * qCos(a), 64 + 30 * qSin(a)), 24, 24);
    }
    p.setPen(outline(QColor(180, 120, 0)));
    p.setBrush(glow({64, 64}, 20, QColor(255, 240, 120), QColor(245, 170, 20)));
    p.drawEllipse(QPointF(64, 64), 18, 18);
}

void fish(QPainter& p) {
    QPainterPath body;
    body.moveTo(12, 64);
    body.quadTo(50, 18, 92, 64);
    body.quadTo(50, 110, 12, 64);
    QPolygonF tail({{88, 64}, {120, 38}, {112, 64}, {120, 90}});
    p.setPen(outline(QColor(170, 70, 0)));
    p.setBrush(vertical(QColor(255, 200, 80), QColor(240, 110, 20), 30, 100));
    // The tail goes first so the body hides the join; the pupil sits one unit right of the white
    // and has no outline.
    p.drawPolygon(tail);
    p.drawPath(body);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(34, 58), 8, 8);
    p.setBrush(QColor(30, 30, 30));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(35, 58), 4, 4);
}

void house(QPainter& p) {
    p.setPen(outline());
    p.setBrush(vertical(QColor(255, 240, 200), QColor(235, 200, 150)));
    p.drawRect(QRectF(26, 58, 76, 56));
    p.setBrush(vertical(QColor(240, 90, 70), QColor(180, 40, 30), 14, 64));
    // The roof base at y 62 overlaps the wall top at 58 and, drawn second, covers it.
    p.drawPolygon(QPolygonF({{14, 62}, {64, 16}, {114, 62}}));
    p.setBrush(QColor(140, 90, 50));
    p.drawRect(QRectF(54, 80, 22, 34));
    p.setBrush(QColor(150, 210, 250));
    p.drawRect(QRectF(32, 70, 16, 16));
    p.drawRect(QRectF(82, 70, 14, 16));
}

void tree(QPainter& p) {
    p.setPen(outline(QColor(80, 50, 20)));
    p.setBrush(QColor(150, 100, 50));
    // The crown reaches down to y 86 and hides the trunk's top at 72.
    p.drawRect(QRectF(56, 72, 16, 46));
    p.setPen(outline(QColor(30, 90, 30)));
    p.setBrush(glow({52, 40}, 60, QColor(160, 230, 100), QColor(40, 140, 50)));
    p.drawEllipse(QPointF(64, 48), 42, 38);
}

void cloudRain(QPainter& p) {
    QPainterPath c;
    c.setFillRule(Qt::WindingFill);
    c.addEllipse(QPointF(44, 56), 24, 22);
    c.addEllipse(QPointF(70, 44), 30, 28);
    c.addEllipse(QPointF(94, 60), 22, 20);
    c.addRoundedRect(QRectF(24, 56, 90, 26), 12, 12);
    p.setPen(outline(QColor(80, 100, 130)));
    p.setBrush(vertical(Qt::white, QColor(190, 205, 225), 16, 84));
    // Winding fill and simplified() merge the puffs and the base into one outline, so the pen
    // strokes only the outer edge.
    p.drawPath(c.simplified());
    p.setPen(QPen(QColor(40, 120, 220), 6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(38 + i * 18, 92), QPointF(32 + i * 18, 112));
}

void umbrella(QPainter& p) {
    QPainterPath c;
    c.moveTo(12, 64);
    c.cubicTo(14, 20, 114, 20, 116, 64);
    // Four scallops, each 26 wide, run back from x 116 to 12.
    c.quadTo(103, 54, 90, 64);
    c.quadTo(77, 54, 64, 64);
    c.quadTo(51, 54, 38, 64);
    c.quadTo(25, 54, 12, 64);
    p.setPen(QPen(QColor(70, 70, 70), 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath handle;
    handle.moveTo(64, 60);
    handle.lineTo(64, 104);
    // A negative 180° sweep bends the hook from the shaft end (64,104) down through (54,114) to
    // (44,104). The canopy, drawn after, covers the shaft's top.
    handle.arcTo(QRectF(44, 94, 20, 20), 0, -180);
    p.drawPath(handle);
    p.setPen(outline(QColor(120, 20, 60)));
    p.setBrush(vertical(QColor(255, 100, 150), QColor(190, 30, 90), 20, 64));
    p.drawPath(c);
}

void balloon(QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 90), 3));
    QPainterPath string;
    string.moveTo(64, 96);
    string.cubicTo(54, 106, 74, 112, 62, 124);
    p.setBrush(Qt::NoBrush);
    p.drawPath(string);
    p.setPen(outline(QColor(20, 60, 140)));
    p.setBrush(glow({50, 38}, 64, QColor(150, 200, 255), QColor(30, 90, 210)));
    // The balloon's bottom at y 96 meets the string's top; the knot triangle reuses the glow
    // brush.
    p.drawEllipse(QPointF(64, 52), 36, 44);
    p.drawPolygon(QPolygonF({{58, 100}, {70, 100}, {64, 94}}));
}

void music(QPainter& p) {
    p.setPen(outline(QColor(60, 20, 100)));
    p.setBrush(vertical(QColor(180, 120, 250), QColor(110, 40, 190)));
    p.drawPolygon(QPolygonF({{42, 30}, {108, 16}, {108, 32}, {42, 46}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 20, 100), 7));
    p.drawLine(QPointF(44, 36), QPointF(44, 94));
    p.drawLine(QPointF(106, 22), QPointF(106, 82));
    p.setPen(outline(QColor(60, 20, 100)));
    // The heads get a gradient over y 70 to 110, so they span the whole ramp.
    p.setBrush(vertical(QColor(180, 120, 250), QColor(110, 40, 190), 70, 110));
    p.drawEllipse(QPointF(32, 96), 16, 12);
    p.drawEllipse(QPointF(94, 84), 16, 12);
}

void key(QPainter& p) {
    p.setPen(outline(QColor(140, 100, 0)));
    p.setBrush(vertical(QColor(255, 230, 110), QColor(215, 160, 20)));
    QPainterPath k;
    k.addEllipse(QPointF(36, 64), 26, 26);
    k.addRect(QRectF(56, 57, 62, 14));
    k.addRect(QRectF(96, 70, 10, 18));
    k.addRect(QRectF(80, 70, 8, 14));
    QPainterPath hole;
    hole.addEllipse(QPointF(32, 64), 10, 10);
    // The bow, shaft and teeth are united first; then a radius-10 hole, 4 units left of the bow's
    // centre, is cut through.
    p.drawPath(k.simplified().subtracted(hole));
}

void bell(QPainter& p) {
    QPainterPath b;
    b.moveTo(20, 100);
    b.cubicTo(34, 88, 28, 30, 64, 24);
    b.cubicTo(100, 30, 94, 88, 108, 100);
    // Closing the path gives a straight rim from (108,100) to (20,100). The clapper goes first, so
    // the body covers its top 3 units.
    b.closeSubpath();
    p.setPen(outline(QColor(150, 100, 0)));
    p.setBrush(glow({50, 50}, 70, QColor(255, 240, 140), QColor(230, 170, 20)));
    p.drawEllipse(QPointF(64, 108), 11, 11);
    p.drawPath(b);
    p.drawEllipse(QPointF(64, 20), 7, 7);
}

void cup(QPainter& p) {
    p.setPen(QPen(QColor(150, 150, 150), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        QPainterPath steam;
        steam.moveTo(40 + i * 18, 40);
        steam.cubicTo(32 + i * 18, 30, 48 + i * 18, 22, 40 + i * 18, 10);
        p.drawPath(steam);
    }
    p.setPen(outline(QColor(30, 80, 110)));
    // The brush is still none from the steam, so the handle ring stays hollow; the mug covers its
    // left half.
    p.drawEllipse(QPointF(96, 78), 16, 16);
    p.setBrush(vertical(QColor(120, 210, 240), QColor(30, 140, 190), 48, 116));
    QPainterPath mug;
    mug.moveTo(22, 48);
    mug.lineTo(98, 48);
    mug.lineTo(92, 106);
    mug.quadTo(60, 118, 28, 106);
    mug.closeSubpath();
    p.drawPath(mug);
}

void book(QPainter& p) {
    p.setPen(outline(QColor(20, 50, 100)));
    p.setBrush(QColor(250, 248, 235));
    // The pages sit right of and below the cover, so they show only along its right and bottom
    // edges.
    p.drawRect(QRectF(30, 24, 78, 86));
    p.setBrush(vertical(QColor(90, 150, 230), QColor(30, 80, 170)));
    p.drawRoundedRect(QRectF(20, 16, 78, 88), 6, 6);
    p.setPen(QPen(QColor(255, 220, 90), 5));
    p.drawLine(QPointF(34, 16), QPointF(34, 104));
    // The label box is filled with the cover gradient, still the brush, and outlined in gold.
    p.drawRect(QRectF(48, 38, 36, 20));
}

void gift(QPainter& p) {
    p.setPen(outline(QColor(100, 20, 60)));
    p.setBrush(vertical(QColor(250, 110, 170), QColor(200, 40, 110), 40, 116));
    p.drawRect(QRectF(22, 54, 84, 60));
    p.drawRect(QRectF(16, 40, 96, 18));
    p.setBrush(QColor(255, 215, 70));
    p.drawRect(QRectF(56, 40, 16, 74));
    p.drawEllipse(QPointF(50, 32), 14, 9);
    p.drawEllipse(QPointF(78, 32), 14, 9);
}

void gem(QPainter& p) {
    const QPolygonF outer({{34, 24}, {94, 24}, {118, 50}, {64, 114}, {10, 50}});
    p.setPen(outline(QColor(10, 80, 110)));
    p.setBrush(vertical(QColor(170, 240, 255), QColor(20, 150, 210)));
    p.drawPolygon(outer);
    // Facet lines in a thinner pen: the girdle at y 50, lines down to the point (64,114) and the
    // crown's inner triangle.
    p.setPen(QPen(QColor(10, 80, 110), 3));
    p.drawLine(QPointF(10, 50), QPointF(118, 50));
    p.drawPolyline(QPolygonF({{34, 24}, {48, 50}, {64, 114}, {80, 50}, {94, 24}}));
    p.drawPolyline(QPolygonF({{48, 50}, {64, 24}, {80, 50}}));
}

void lightning(QPainter& p) {
    p.setPen(outline(QColor(160, 100, 0)));
    p.setBrush(vertical(QColor(255, 245, 120), QColor(255, 170, 0)));
    p.drawPolygon(
        QPolygonF({{74, 8}, {26, 72}, {58, 72}, {46, 120}, {104, 50}, {70, 50}, {86, 8}}));
}

void mushroom(QPainter& p) {
    p.setPen(outline(QColor(110, 80, 50)));
    p.setBrush(vertical(QColor(255, 250, 235), QColor(225, 210, 180), 60, 116));
    // The cap's flat base at y 70 covers the stem's top at 60.
    p.drawRoundedRect(QRectF(48, 60, 32, 54), 12, 12);
    QPainterPath cap;
    cap.moveTo(10, 70);
    cap.cubicTo(12, 10, 116, 10, 118, 70);
    cap.closeSubpath();
    p.setPen(outline(QColor(130, 20, 20)));
    p.setBrush(glow({50, 30}, 80, QColor(255, 110, 90), QColor(200, 30, 30)));
    p.drawPath(cap);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (QPointF c : {QPointF(40, 46), QPointF(66, 30), QPointF(90, 50), QPointF(62, 58)})
        p.drawEllipse(c, 8, 7);
}

void sailboat(QPainter& p) {
    p.setPen(outline(QColor(60, 40, 20)));
    p.setBrush(vertical(QColor(190, 120, 60), QColor(130, 70, 30), 88, 112));
    QPainterPath hull;
    hull.moveTo(12, 88);
    hull.lineTo(116, 88);
    hull.quadTo(104, 112, 86, 112);
    hull.lineTo(38, 112);
    hull.quadTo(22, 112, 12, 88);
    p.drawPath(hull);
    // The mast uses the hull's pen; the white sail lies right of it, the red one left.
    p.drawLine(QPointF(62, 14), QPointF(62, 88));
    p.setPen(outline(QColor(60, 80, 110)));
    p.setBrush(vertical(Qt::white, QColor(210, 225, 240)));
    p.drawPolygon(QPolygonF({{66, 16}, {108, 80}, {66, 80}}));
    p.setBrush(vertical(QColor(255, 120, 90), QColor(220, 60, 40)));
    p.drawPolygon(QPolygonF({{58, 26}, {58, 80}, {24, 80}}));
}

void butterfly(QPainter& p) {
    p.setPen(outline(QColor(70, 30, 90)));
    // Upper wing, then lower wing, for each side, with glow centres mirrored; the body goes over
    // both pairs.
    for (int side : {-1, 1}) {
        p.setBrush(glow({64.0 + side * 30, 40}, 40, QColor(255, 200, 120), QColor(240, 110, 40)));
        p.drawEllipse(QPointF(64 + side * 28, 42), 26, 30);
        p.setBrush(glow({64.0 + side * 22, 86}, 30, QColor(210, 170, 255), QColor(140, 70, 210)));
        p.drawEllipse(QPointF(64 + side * 22, 88), 18, 22);
    }
    p.setBrush(QColor(70, 30, 90));
    p.drawRoundedRect(QRectF(58, 30, 12, 76), 6, 6);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(62, 32), QPointF(50, 12));
    p.drawLine(QPointF(66, 32), QPointF(78, 12));
}

const std::vector<std::function<void(QPainter&)>>& painters() {
    // Built once; a drawing's position here is its icon index, so reordering renumbers the icons.
    static const std::vector<std::function<void(QPainter&)>> list = {
        sun,   moon, star,      heart,    apple,     leaf,     flower,   fish,
        house, tree, cloudRain, umbrella, balloon,   music,    key,      bell,
        cup,   book, gift,      gem,      lightning, mushroom, sailboat, butterfly};
    return list;
}

}  // namespace

int iconCount() {
    return int(painters().size());
}

// An index outside 0 to iconCount()−1 makes at() throw std::out_of_range.
QImage icon(int index) {
    QImage big(kCanvas, kCanvas, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        // The painter lives in its own block, so it has finished with big before the image is
        // scaled.
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        painters().at(size_t(index))(p);
    }
    // A factor-4 smooth shrink, then conversion from premultiplied to plain ARGB.
    return big.scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

QByteArray iconFile(int index) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encodes into an in-memory buffer, so the bytes form a whole .ico file.
    icon(index).save(&buffer, "ICO");
    return bytes;
}

}  // namespace coursegen::art
