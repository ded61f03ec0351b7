#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class AnswerBox;
class DrillHost;

// How a queue drill goes on after a judged answer to its first word: after the last word the
// closing message (OK runs onOk, Cancel starts the lesson again); otherwise a wait — 1.5 s after
// a right answer, 3.5 s after a wrong one — then a right word leaves the queue and a wrong one
// goes to its back. A new verdict restarts the wait.
class DrillEnding : public QObject {
    Q_OBJECT
  public:
    // timerName: the wait's name in the frame (PX_Timer, TXie_Timer).
    DrillEnding(DrillHost& host, const char* timerName, QObject* parent);

    // finishText: the closing message after the lesson name. True when this was the last word.
    bool judged(bool right, const QString& finishText, const std::function<void()>& onOk);
    // A typed answer to the first item, judged against its stored text (leniently when the box's
    // "宽松判定" is on): the verdict picture and, unless typed exactly, the marked comparison in
    // the box, the answer sound (Sound_TS of soundSection), reveal(last item) shows the item,
    // then judged() with the lesson hint as the end's OK. Returns the verdict.
    bool judgeTyped(AnswerBox& box, const QString& stored, const QString& soundSection,
                    const std::function<void(bool last)>& reveal, const QString& finishText);
    // The wait's end.
    void waitEnded();
    void stop() { timer_.stop(); }

    int verdict() const { return verdict_; }
    QTimer* timer() { return &timer_; }

  private:
    DrillHost& host_;
    QTimer timer_;
    int verdict_ = 0;
};

// The closing message of a drill: the lesson name over the text, with OK and Cancel. OK runs
// onOk; Cancel reloads the lesson.
void finishDrill(DrillHost& host, const QString& text, const std::function<void()>& onOk);
