#pragma once

#include "frames/words/SpellingPage.h"

#include <QObject>
#include <QTimer>

class TWordFrame01;

// "拼写记忆": the learner types the first word of the queue and presses Enter. The answer must
// equal the stored word exactly (only the spaces typed around it are ignored); a right word
// leaves the queue after 1.5 s, a wrong one goes to the back after 3.5 s. Any answer to the last
// word ends the drill with a message.
class SpellingDrill : public QObject {
    Q_OBJECT
  public:
    SpellingDrill(TWordFrame01& frame, SpellingPage& page);

    // Choosing the mode: the stored sub-mode.
    void enter();
    // After a fresh load or a resume: counters and the first word.
    void showAfterLoad();
    // Every move of the working table while this page shows.
    void showOnMove();
    void stop() { timer_.stop(); }

    // Handlers, as the controls and the timer call them.
    void judge();  // Enter in sEdit1
    void PX_TimerTimer();
    void sSpeedButton12Click();  // 发 音

    int verdict() const { return verdict_; }
    QTimer* timer() { return &timer_; }

  private:
    void refill();
    void showDone();

    TWordFrame01& frame_;
    SpellingPage& page_;
    QTimer timer_;  // PX_Timer
    int verdict_ = 0;
};
