#pragma once

#include "frames/words/WordByWordPage.h"

#include <QObject>
#include <QTimer>

class DrillHost;

// "逐词记忆": the learner sees (or only hears) the first word of the queue and has 15 seconds
// to say whether he remembers it. A confirmed word leaves the queue; a forgotten one is studied
// and goes to the back. The last confirmed word ends the drill with a message.
class WordByWordDrill : public QObject {
    Q_OBJECT
  public:
    static constexpr int kLimitSeconds = 15;

    // modeAfter: the frame's mode that OK of the closing message opens.
    WordByWordDrill(DrillHost& host, WordByWordPage& page, int modeAfter);

    // Choosing the mode: the prompt, button page 0 and the stored sub-mode.
    void enter();
    // After a fresh load or a resume: counters, the first word, the countdown.
    void showAfterLoad();
    // Every move of the working table while this page shows.
    void showOnMove();
    void stop() { timer_.stop(); }

    // Handlers, as the controls and the timer call them.
    void ZC_JSTimerTimer();
    void sSpeedButton6Click();   // 记 得
    void sSpeedButton7Click();   // 不记得
    void sSpeedButton8Click();   // 正 确
    void sSpeedButton9Click();   // 错 误
    void sSpeedButton10Click();  // 下一个
    void sSpeedButton11Click();  // 发 音

    QTimer* timer() { return &timer_; }

  private:
    void startCountdown();
    void study();  // button page 2, the study prompt, everything shown, the word spoken
    void showDone();

    DrillHost& host_;
    WordByWordPage& page_;
    int modeAfter_;
    QTimer timer_;  // ZC_JSTimer
    qint64 start_ = 0;
};
