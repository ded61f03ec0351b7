#pragma once

#include "components/AnswerBox.h"
#include "frames/words/WordDrillPage.h"

// The spelling page of the word learning frame (sTabSheet4): the word and its meaning per
// sub-mode, and the answer box with the picture of the last verdict.
class SpellingPage : public WordDrillPage {
    Q_OBJECT
  public:
    explicit SpellingPage(QWidget* parent = nullptr);

    void clearAnswer() { answerBox->clear(); }

    AnswerBox* answerBox;
    QLineEdit* answer;  // sEdit1
    QLabel* picture;    // Image2
};
