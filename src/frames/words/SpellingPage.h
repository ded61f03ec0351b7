#pragma once

#include "frames/words/WordDrillPage.h"

#include <QLineEdit>

// The spelling page of the word learning frame (sTabSheet4): the word and its meaning per
// sub-mode, the answer box and the picture of the last verdict. Enter in the answer box is
// swallowed and reported as answerEntered; the main window never sees it.
class SpellingPage : public WordDrillPage {
    Q_OBJECT
  public:
    explicit SpellingPage(QWidget* parent = nullptr);

    // Image2 := a copy of the OK or NO picture.
    void showVerdict(bool right);
    void clearAnswer();

    QLineEdit* answer;  // sEdit1
    QLabel* picture;    // Image2
    QLabel* okPicture;  // Image_OK (hidden)
    QLabel* noPicture;  // Image_NO (hidden)

  signals:
    void answerEntered();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
