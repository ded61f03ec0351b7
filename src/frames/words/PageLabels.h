#pragma once

#include <QFont>
#include <QLabel>

// Labels the word pages build the same way.
// A centred, word-wrapped text label (words, phonetic notation, meanings).
QLabel* wordLabel(const QString& name, const QFont& font, QWidget* parent);
// A 40 × 40 place for a verdict or mark picture.
QLabel* pictureLabel(const QString& name, QWidget* parent);
