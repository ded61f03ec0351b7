#pragma once

#include "shell/StudyFrame.h"

#include <QTimer>

class BalloonHint;
class WordSettingsStrip;

// What the word learning and word review frames share: their section of Config.ini with the
// lesson names, the settings strip with the lesson label, the reading-speed rule, and the lesson
// hint shown at start while the hint counter runs.
class WordFrameBase : public StudyFrame {
    Q_OBJECT
  public:
    std::optional<LessonSlot> lessonSlot(MenuKind kind) const override;
    QString lessonName() const { return lesson(MenuKind::Word).lesson; }
    bool isLoading() const { return loading_; }
    WordSettingsStrip* strip() const { return strip_; }
    BalloonHint* balloon() const { return hint_; }

    // The lesson hint: "点击这里，选择学习课程！" at the lesson label.
    void Timer_HintTimer();

  protected:
    WordFrameBase(const QString& name, int module, QString section, const QString& muteName,
                  QWidget* parent);

    // The common start: lesson names from the section, the book's database opened, the lesson
    // label and the speed slider set.
    LessonNames startLesson();
    // Arms the lesson hint when the hint counter was above 0 at program start.
    void armHint();
    // True where the hint is not wanted just now (the full-screen window is showing).
    virtual bool hintSuppressed() const { return false; }
    void resizeEvent(QResizeEvent* event) override;
    // The mode buttons on the left, the strip above the pages on the right.
    void layOut(QWidget* modes, QWidget* pages);

    static void setupTimer(QTimer& timer, const char* name, int ms);

    const QString section_;
    WordSettingsStrip* strip_;
    BalloonHint* hint_;
    QTimer hintTimer_;
    bool loading_ = false;  // the settings controls' rules do nothing while set
};
