#pragma once

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QRadioButton>
#include <QToolButton>
#include <functional>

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
// The sub-mode radio buttons of a typing page, <prefix>_sRadioButton1.., one per caption, in a
// row; checking one calls chosen with its number (from 1).
QHBoxLayout* subModeRow(const QStringList& captions, const QString& prefix,
                        QList<QRadioButton*>& buttons, QWidget* parent,
                        const std::function<void(int)>& chosen);
// The number of the checked sub-mode button, 1 when none is.
int checkedSubMode(const QList<QRadioButton*>& buttons);
// "完成:" and "总共:" on the left, the page's button on the right.
QHBoxLayout* counterRow(QLabel* done, QLabel* count, QWidget* button);
