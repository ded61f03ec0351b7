#pragma once

#include "components/DrillEnding.h"
#include "frames/sentences/SentenceLesson.h"

#include <QObject>
#include <QTimer>

class DrillHost;
class SentencePracticePage;

// "输入练习": the learner types the first sentence of the queue and presses Enter. A right
// sentence leaves the queue after 1.5 s, a wrong one goes to the back after 3.5 s with its clips;
// Enter during that wait is ignored. Any answer to the last sentence ends the exercise with a
// message. An exercise's other answers are right too. In "翻译练习" nothing is heard before the
// answer (the clip would give it away): the sentence plays once it is revealed, after the answer
// sound.
class SentenceDrill : public QObject {
    Q_OBJECT
  public:
    // alternatives: the frame's, refilled at each load.
    SentenceDrill(DrillHost& host, SentencePracticePage& page,
                  const SentenceLesson::Alternatives& alternatives);

    // Entering the page: the stored sub-mode.
    void enter();
    // The start of an exercise, after the load.
    void showAfterLoad();
    // Every move of the working table while the page shows.
    void showOnMove();
    void stop();

    // Handlers, as the controls and the timer call them.
    void judge();  // Enter in sEdit1
    void TXie_TimerTimer() { ending_.waitEnded(); }
    void sSpeedButton12Click();  // 发 音
    void subModeClicked(int mode);
    void Reveal_TimerTimer();  // the revealed sentence's clip in "翻译练习"

    int verdict() const { return ending_.verdict(); }
    QTimer* timer() { return ending_.timer(); }
    QTimer* revealTimer() { return &revealTimer_; }

  private:
    void showSentence();
    void showDone();
    // "发 音" gives the sentence away in "翻译练习" until it has been answered.
    void enableSpeak();

    DrillHost& host_;
    SentencePracticePage& page_;
    const SentenceLesson::Alternatives& alternatives_;
    DrillEnding ending_;  // TXie_Timer
    QTimer revealTimer_;  // Reveal_Timer
};
