#pragma once

#include "components/DrillEnding.h"
#include "frames/words/SpellingPage.h"

#include <QObject>

class DrillHost;

// "拼写记忆": the learner types the first word of the queue and presses Enter. The answer must
// equal the stored word exactly (only the spaces typed around it are ignored); a right word
// leaves the queue after 1.5 s, a wrong one goes to the back after 3.5 s. Any answer to the last
// word ends the drill with a message.
class SpellingDrill : public QObject {
    Q_OBJECT
  public:
    SpellingDrill(DrillHost& host, SpellingPage& page);

    // Choosing the mode: the stored sub-mode.
    void enter();
    // After a fresh load or a resume: counters and the first word.
    void showAfterLoad();
    // Every move of the working table while this page shows.
    void showOnMove();
    void stop() { ending_.stop(); }

    // Handlers, as the controls and the timer call them.
    void judge();  // Enter in sEdit1
    void PX_TimerTimer() { ending_.waitEnded(); }
    void sSpeedButton12Click();  // 发 音

    int verdict() const { return ending_.verdict(); }
    QTimer* timer() { return ending_.timer(); }

  private:
    void showDone();

    DrillHost& host_;
    SpellingPage& page_;
    DrillEnding ending_;  // PX_Timer
};
