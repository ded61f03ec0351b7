#pragma once

#include "components/LessonNames.h"

#include <QPoint>
#include <QString>

class FullScreenWindow;
class QWidget;

// What a frame asks of the window that shows it.
class ShellHost {
  public:
    virtual ~ShellHost() = default;

    // The catalogue menu of a kind at a screen position (the lesson label was clicked).
    virtual void popupLessonMenu(MenuKind kind, const QPoint& globalPos) = 0;
    // UserWord_Menu under a widget (the word frames' "存到用户词库").
    virtual void popupUserWordMenu(QWidget* below) = 0;
    // The full-screen browse window, none where the shell has none.
    virtual FullScreenWindow* fullScreen() = 0;
    // The main window's title, which some messages put before "提示".
    virtual QString mainTitle() const = 0;
    // The grammar viewer at the document of a title (a lesson's grammar section or culture note),
    // beside the frame, which stays as it is.
    virtual void openDocument(const QString& title) = 0;
};

// The full-screen browse window as the frame that feeds it sees it.
class FullScreenWindow {
  public:
    virtual ~FullScreenWindow() = default;

    virtual bool isShowing() const = 0;
    // Shows the window over the whole screen with the feeding frame's texts.
    virtual void showFor() = 0;
    virtual void setLesson(const QString& lesson) = 0;
    virtual void setTexts(const QString& text, const QString& meaning) = 0;
    virtual void setPosition(const QString& position) = 0;
    // Keeps "自动播放" / "停止播放" in step with the cycle.
    virtual void syncMenu(bool autoPlay) = 0;
    // The window's own stop command (the cycle stops and the window keeps the focus).
    virtual void stopCommand() = 0;
    virtual void takeFocus() = 0;
};
