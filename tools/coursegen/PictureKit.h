#pragma once

#include "ResourceArt.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <initializer_list>

// Drawing helpers shared by the game pictures, and the pattern pictures.
namespace coursegen::art::kit {

inline constexpr qreal W = kPictureWidth;
inline constexpr qreal H = kPictureHeight;

QColor mix(QColor a, QColor b, qreal t);
QColor withAlpha(QColor c, int alpha);
// A vertical gradient over the top of the picture down to bottom.
void sky(QPainter& p, std::initializer_list<QColor> colors, qreal bottom = H);
void glowDisc(QPainter& p, QPointF c, qreal r, QColor core, QColor halo);
// A landscape line across the picture (a few sine waves of random phase around base),
// closed down to bottom.
QPainterPath ridge(Rng& rng, qreal base, qreal amplitude, int waves, qreal bottom = H);
void cloud(QPainter& p, QPointF at, qreal size, QColor color);
void stars(QPainter& p, Rng& rng, int count, qreal bottom);
void pine(QPainter& p, qreal x, qreal base, qreal height, QColor color);
void roundTree(QPainter& p, qreal x, qreal base, qreal size, QColor leaves, QColor trunk);

// Whole pictures made of repeated shapes.
void azulejo(QPainter& p, Rng& rng, int variant);
void bokeh(QPainter& p, Rng& rng, int variant);
void mosaic(QPainter& p, Rng& rng, int variant);
void waves(QPainter& p, Rng& rng, int variant);
void sunburst(QPainter& p, Rng& rng, int variant);

}  // namespace coursegen::art::kit
