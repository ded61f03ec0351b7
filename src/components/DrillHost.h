#pragma once

#include <QString>

struct FrameContext;
class QWidget;
class WorkingTable;

// What a drill needs of the frame whose page it drives: the working table (the queue), the
// clip routine through speaking, reloads and the end of the drill. A drill never holds the
// concrete frame.
class DrillHost {
  public:
    virtual ~DrillHost() = default;

    virtual FrameContext& context() = 0;
    virtual WorkingTable& table() = 0;
    // The words of the load (or of the resumed rest).
    virtual int total() const = 0;
    virtual QString lessonName() const = 0;
    // The current word's Spanish clip: now, or after the frame's speak delay.
    virtual void speakNow() = 0;
    virtual void speakSoon() = 0;
    // A new load of the current mode.
    virtual void reload() = 0;
    // The queue's "move to the back": the first word returns last, the new first one shows.
    virtual void moveWordToBack() = 0;
    // After the last word: the lesson hint after ms, or another mode of the frame.
    virtual void startHint(int ms) = 0;
    virtual void switchMode(int mode) = 0;
    // True while the page is the one showing.
    virtual bool isShowing(const QWidget* page) const = 0;
    // The caption of the position label of the settings strip.
    virtual void setPositionCaption(const QString& caption) = 0;
};
