#pragma once

#include <QFont>
#include <QLabel>
#include <QLineEdit>

// Labels the word pages build the same way.
// A centred, word-wrapped text label (words, phonetic notation, meanings).
QLabel* wordLabel(const QString& name, const QFont& font, QWidget* parent);
// A 40 × 40 place for a verdict or mark picture.
QLabel* pictureLabel(const QString& name, QWidget* parent);
// The typed-answer box of the spelling and dictation drills (sEdit1); keys go through filter.
QLineEdit* answerBox(QWidget* parent, QObject* filter);
