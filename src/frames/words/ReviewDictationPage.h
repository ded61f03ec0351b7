#pragma once

#include "components/TypingPage.h"

// The dictation page of the word review frame (sTabSheet3): three sub-modes deciding what shows
// while the learner types (the word itself never shows before the verdict), the answer box and
// the counters. DictationDrill drives it.
class ReviewDictationPage : public TypingPage {
    Q_OBJECT
  public:
    enum SubMode { PhoneticAndMeaning = 1, MeaningOnly = 2, ListeningOnly = 3 };

    explicit ReviewDictationPage(QWidget* parent = nullptr);

    // The labels of the sub-mode checked.
    void applySubMode();
    // The three labels, the answer box and its picture.
    void clearLabels();

    QLabel* word;       // TXie_DispLabel
    QLabel* phonetic;   // TXie_RomanLabel
    QLabel* meaning;    // TXie_ChineseLabel
    QLineEdit* answer;  // sEdit1
    QLabel* picture;    // Image2
};
