#pragma once

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

// Labels the study pages build the same way.
// A centred, word-wrapped text label (words, phonetic notation, meanings).
QLabel* wordLabel(const QString& name, const QFont& font, QWidget* parent);
// A 40 × 40 place for a verdict or mark picture.
QLabel* pictureLabel(const QString& name, QWidget* parent);
// Hidden, the widget keeps its place, so what is under it does not move when it shows.
void keepPlaceWhenHidden(QWidget* widget);
// A counter in a panel ("完成:…", "总共:…").
QLabel* counterLabel(const QString& name, const QString& text, QWidget* parent);
// The white bordered area a page shows its word in.
QFrame* whiteArea(const QString& name, QWidget* parent);
// A page's command button ("发 音", "下一个", …).
QToolButton* pageButton(const QString& name, const QString& text, QWidget* parent);
