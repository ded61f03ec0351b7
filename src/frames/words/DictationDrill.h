#pragma once

#include "components/DrillEnding.h"

#include <QObject>

class DrillHost;
class ReviewDictationPage;

// "听写记忆": the word is spoken, the learner types it and presses Enter. A right answer
// removes the word from the queue, a wrong one (an empty answer too) sends it to the back; the
// answer to the last word ends the drill with a message.
class DictationDrill : public QObject {
    Q_OBJECT
  public:
    DictationDrill(DrillHost& host, ReviewDictationPage& page);

    // Entering the mode: "音标词意" disabled, the stored sub-mode checked.
    void enter();
    // Clears the labels, the answer box, its picture and the counters.
    void clear();
    // After a load or a resume: counters and the first word.
    void showAfterLoad();
    // Every move of the working table while this page shows: the next word, spoken.
    void showWord();
    void stopTimers() { ending_.stop(); }

    // Handlers.
    void judge();  // Enter in sEdit1
    void TXie_TimerTimer() { ending_.waitEnded(); }
    void sSpeedButton12Click();  // 发 音
    void subModeClicked(int subMode);

    int verdict() const { return ending_.verdict(); }
    QTimer* timer() { return ending_.timer(); }

  private:
    void fillLabels();

    DrillHost& host_;
    ReviewDictationPage& page_;
    DrillEnding ending_;  // TXie_Timer
};
