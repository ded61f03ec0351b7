#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class BalloonHint;
class QLabel;
class QWidget;

// The balloon "点击这里，选择学习课程！" under a frame's lesson label (CnHintWindow1), shown by
// Timer_Hint: 2 s after the frame starts while the hint counter runs, and after a drill's last
// word. It hides when the lesson menu opens or the frame is resized.
class LessonHint : public QObject {
    Q_OBJECT
  public:
    LessonHint(QWidget* frame, QLabel* label);

    // Where the hint is not wanted just now (the full-screen window is showing).
    void setSuppressed(std::function<bool()> suppressed) { suppressed_ = std::move(suppressed); }

    // At the frame's start: the hint after 2 s when hintCounter is above 0.
    void arm(int hintCounter);
    void start(int ms);
    void hide();
    void Timer_HintTimer();

    QTimer* timer() { return &timer_; }
    // Where along the label the balloon points: into its text.
    static int textAnchorX(const QLabel& label);
    BalloonHint* balloon() const { return balloon_; }

  private:
    QPointer<QLabel> label_;
    BalloonHint* balloon_;
    QTimer timer_;
    std::function<bool()> suppressed_;
};
