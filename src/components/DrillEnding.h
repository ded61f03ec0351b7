#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <functional>

class AnswerBox;
class DrillHost;

// How a queue drill goes on after a judged answer to its first word: after the last word the
// closing message (OK runs onOk, Cancel starts the lesson again); otherwise a wait — 1.5 s after
// a right answer, 3.5 s after a wrong one — then a right word leaves the queue and a wrong one
// goes to its back. While the wait runs, and after the closing message's OK, the answer box is
// read-only and the drill takes no answer: nothing typed then is lost without a sign, and a
// second Enter neither judges again nor restarts the wait.
class DrillEnding : public QObject {
    Q_OBJECT
  public:
    // timerName: the wait's name in the frame (PX_Timer, TXie_Timer).
    DrillEnding(DrillHost& host, const char* timerName, QObject* parent);

    // finishText: the closing message after the lesson name; keepClear: the screen area the
    // message must not cover. True when this was the last word.
    bool judged(bool right, const QString& finishText, const std::function<void()>& onOk,
                const QRect& keepClear = {});
    // A typed answer to the first item, judged against its stored text (leniently when the box's
    // "宽松判定" is on): the verdict picture and, unless typed exactly, the marked comparison in
    // the box, the answer sound (Sound_TS of soundSection), reveal(last item) shows the item,
    // then judged() with the lesson hint as the end's OK, its message clear of the revealed
    // item and the answer. Returns the verdict.
    bool judgeTyped(AnswerBox& box, const QString& stored, const QString& soundSection,
                    const std::function<void(bool last)>& reveal, const QString& finishText);
    // The wait's end.
    void waitEnded();
    // No wait, no end state: a new load or another mode.
    void stop();
    // A verdict's wait runs, or the drill has ended: an answer now is not taken.
    bool busy() const { return timer_.isActive() || ended_; }

    int verdict() const { return verdict_; }
    QTimer* timer() { return &timer_; }

  private:
    void lockBox(bool locked);

    DrillHost& host_;
    QTimer timer_;
    QPointer<AnswerBox> box_;  // the box of the last typed answer
    int verdict_ = 0;
    bool ended_ = false;  // the last item was judged; cleared by the next load
};

// The closing message of a drill: the lesson name over the text, with OK and Cancel. OK runs
// onOk; Cancel reloads the lesson. The message stays clear of keepClear (screen coordinates)
// where the screen allows.
void finishDrill(DrillHost& host, const QString& text, const std::function<void()>& onOk,
                 const QRect& keepClear = {});

// The screen area of what a drill page shows around its answer box: the box and its visible
// neighbours (the revealed item).
QRect answerArea(const AnswerBox& box);
