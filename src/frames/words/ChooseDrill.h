#pragma once

#include "frames/words/ListenChoose.h"

#include <QObject>
#include <QTimer>

class DrillHost;
class ReviewChoosePage;

// "听选记忆": the word is spoken and shown as the word (choose its meaning) or as its meaning
// (choose the word), with four options. A wrong answer comes back after all other words; a pass
// ends when every word was answered right once.
class ChooseDrill : public QObject {
    Q_OBJECT
  public:
    ChooseDrill(DrillHost& host, ReviewChoosePage& page);

    // Clears the prompt, the options and their pictures, the counters and the queue.
    void clear();
    // After a load or a resume: order is the queue of record numbers to ask.
    void showAfterLoad(const QList<int>& order);
    // Stops the timers (mode change, new lesson).
    void stopTimers();

    // Handlers.
    void Timer_ABCDTimer();            // build and show the next question
    void optionClick(int option);      // sSpeedButton_A..D
    void Timer2Timer();                // the pause after an answer
    void Timer3Timer();                // the OK picture on the right option
    void Timer4Timer();                // the pass is finished
    void variantClicked(int variant);  // 1 sRadioButton1 "选择词意", 2 sRadioButton2 "选择单词"
    void hintToggled(bool on);         // sCheckBox3 "提示内容"
    void sSpeedButton4Click();         // 发 音

    bool choosingMeaning() const;
    const ListenChoose& drill() const { return drill_; }
    QTimer* timer(const QString& name);

  private:
    QString optionText(int recNo) const;

    DrillHost& host_;
    ReviewChoosePage& page_;
    ListenChoose drill_;
    QTimer timerABCD_, timer2_, timer3_, timer4_;
};
