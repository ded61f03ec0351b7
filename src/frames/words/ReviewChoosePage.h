#pragma once

#include "frames/words/ListenChoose.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

class TWordFrame02;

// The listen-and-choose page of the word review frame (sTabSheet2): the word is spoken and shown
// as the word (choose its meaning) or as its meaning (choose the word), with four options A to D.
// A wrong answer comes back after all other words; a pass ends when every word was answered
// right once.
class ReviewChoosePage : public QWidget {
    Q_OBJECT
  public:
    ReviewChoosePage(TWordFrame02& frame, QWidget* parent = nullptr);

    // Clears the prompt, the options and their pictures, and the counters.
    void clear();
    // After a load or a resume: order is the queue of record numbers to ask.
    void showAfterLoad(const QList<int>& order);
    // Stops the page's timers (mode change, new lesson).
    void stopTimers();
    // Sizes the prompt and option rows to the height of sPanel23.
    void layoutOptions();

    // Handlers.
    void Timer_ABCDTimer();            // build and show the next question
    void optionClick(int option);      // sSpeedButton_A..D
    void Timer2Timer();                // the pause after an answer
    void Timer3Timer();                // the OK picture on the right option
    void Timer4Timer();                // the pass is finished
    void variantClicked(int variant);  // 1 sRadioButton1 "选择词意", 2 sRadioButton2 "选择单词"
    void hintToggled(bool on);         // sCheckBox3 "提示内容"
    void sSpeedButton4Click();         // 发 音

    bool choosingMeaning() const { return meaningVariant->isChecked(); }
    const ListenChoose& drill() const { return drill_; }
    QTimer* timer(const QString& name);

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

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void clearQuestion();
    void clearPictures();
    void showPicture(int option, bool right);
    void applyVariantFonts();
    QString optionText(int recNo) const;

    TWordFrame02& frame_;
    ListenChoose drill_;
    QWidget* board_;                             // sPanel23
    QWidget* rows_[ListenChoose::kOptions + 1];  // sPanel_TS, sPanel_A..D
    QWidget* bottom_;                            // sPanel_Bottom
    QTimer timerABCD_, timer2_, timer3_, timer4_;
};
