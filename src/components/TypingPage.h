#pragma once

#include "components/AnswerBox.h"

#include <QLabel>
#include <QList>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

// A typing page of the drills that judge a typed answer (the sentence input practice, the word
// dictation): the sub-mode radio buttons on top, a white area with the item's labels over the
// answer box, and the counters with "发 音" at the bottom.
class TypingPage : public QWidget {
    Q_OBJECT
  public:
    int subMode() const;
    void setDone(int value);   // "完成:n"
    void setTotal(int value);  // "总共:n"
    void resetCounters();      // "完成:", "总共:"

    QList<QRadioButton*> subModes;  // TXie_sRadioButton1..
    AnswerBox* answerBox;           // sEdit1, Image2
    QToolButton* speak;             // sSpeedButton12 "发 音"
    QLabel* done;                   // TXie_JSLabel
    QLabel* count;                  // TXie_RecCount_Label

  signals:
    // A sub-mode radio button became checked.
    void subModeChosen(int mode);

  protected:
    // name: the page's objectName; areaName: its white area's.
    TypingPage(const QStringList& captions, const QString& name, const QString& areaName,
               QWidget* parent);
    // The item's labels, top to bottom, over the answer box. Hidden, they keep their place, so
    // the answer box does not jump when they show.
    void placeLabels(const QList<QLabel*>& labels);

  private:
    QVBoxLayout* area_;
};
