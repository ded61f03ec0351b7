#pragma once

#include "components/DrillEnding.h"

#include <QObject>

class DrillHost;
class SentencePracticePage;

// "输入练习": the learner types the first sentence of the queue and presses Enter. A right
// sentence leaves the queue after 1.5 s, a wrong one goes to the back after 3.5 s with its clips;
// Enter during that wait is ignored. Any answer to the last sentence ends the exercise with a
// message.
class SentenceDrill : public QObject {
    Q_OBJECT
  public:
    SentenceDrill(DrillHost& host, SentencePracticePage& page);

    // Entering the page: the stored sub-mode.
    void enter();
    // The start of an exercise, after the load.
    void showAfterLoad();
    // Every move of the working table while the page shows.
    void showOnMove();
    void stop() { ending_.stop(); }

    // Handlers, as the controls and the timer call them.
    void judge();  // Enter in sEdit1
    void TXie_TimerTimer() { ending_.waitEnded(); }
    void sSpeedButton12Click();  // 发 音
    void subModeClicked(int mode);

    int verdict() const { return ending_.verdict(); }
    QTimer* timer() { return ending_.timer(); }

  private:
    void showSentence();
    void showDone();

    DrillHost& host_;
    SentencePracticePage& page_;
    DrillEnding ending_;  // TXie_Timer
};
