#pragma once

#include "frames/words/ListenChoose.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

// The listen-and-choose page of the word review frame (sTabSheet2): the variant and prompt
// choices, the prompt and four options A to D with their verdict pictures on a white board, and
// the counters. ChooseDrill drives it.
class ReviewChoosePage : public QWidget {
    Q_OBJECT
  public:
    explicit ReviewChoosePage(QWidget* parent = nullptr);

    // Sizes the prompt and option rows to the height of sPanel23.
    void layoutOptions();
    // The prompt and option fonts of the variant checked.
    void applyVariantFonts();
    void clearQuestion();
    void clearPictures();
    void showPicture(int option, bool right);
    void resetCounters();  // "完成:", "总共:", 0 right, 0 wrong

    QRadioButton* meaningVariant;                        // sRadioButton1
    QRadioButton* wordVariant;                           // sRadioButton2
    QCheckBox* showPrompt;                               // sCheckBox3
    QLabel* promptCaption;                               // sPanel_DispTS
    QLabel* prompt;                                      // sLabel_TS
    QToolButton* optionButtons[ListenChoose::kOptions];  // sSpeedButton_A..D
    QLabel* optionTexts[ListenChoose::kOptions];         // sLabel_A..D
    QLabel* pictures[ListenChoose::kOptions];            // Image_A..D
    QToolButton* speak;                                  // sSpeedButton4
    QLabel* done;                                        // TXuan_JSLabel
    QLabel* count;                                       // TXuan_RecCount_Label
    QLabel* rightCount;                                  // sLabel_JS_ZQ
    QLabel* wrongCount;                                  // sLabel_JS_CW

  signals:
    void optionClicked(int option);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* board_;                             // sPanel23
    QWidget* rows_[ListenChoose::kOptions + 1];  // sPanel_TS, sPanel_A..D
    QWidget* bottom_;                            // sPanel_Bottom
};
