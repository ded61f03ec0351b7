#pragma once

#include "components/AnswerBox.h"

#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

// The dictation page of the word review frame (sTabSheet3): three sub-modes deciding what shows
// while the learner types (the word itself never shows before the verdict), the answer box and
// the counters. DictationDrill drives it.
class ReviewDictationPage : public QWidget {
    Q_OBJECT
  public:
    enum SubMode { PhoneticAndMeaning = 1, MeaningOnly = 2, ListeningOnly = 3 };

    explicit ReviewDictationPage(QWidget* parent = nullptr);

    int subMode() const;
    // The labels of the sub-mode checked.
    void applySubMode();
    // The three labels, the answer box and its picture.
    void clearLabels();
    void setDone(int value);
    void resetCounters();  // "完成:", "总共:"

    QRadioButton* subModes[3];  // TXie_sRadioButton1..3
    QLabel* word;               // TXie_DispLabel
    QLabel* phonetic;           // TXie_RomanLabel
    QLabel* meaning;            // TXie_ChineseLabel
    AnswerBox* answerBox;
    QLineEdit* answer;   // sEdit1
    QLabel* picture;     // Image2
    QToolButton* speak;  // sSpeedButton12
    QLabel* done;        // TXie_JSLabel
    QLabel* count;       // TXie_RecCount_Label

  signals:
    // A sub-mode radio button became checked.
    void subModeChosen(int subMode);
};
