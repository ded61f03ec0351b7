#pragma once

#include "audio/AudioEngine.h"
#include "audio/Player.h"
#include "audio/Recorder.h"
#include "components/ClipRoutine.h"
#include "components/FrameContext.h"
#include "components/ShellHost.h"
#include "components/ShellState.h"
#include "core/Settings.h"
#include "support/ScriptedDialogs.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

// A full-screen window that only records what the frame asks of it.
class RecordingFullScreen : public FullScreenWindow {
  public:
    bool isShowing() const override { return showing; }
    void showFor() override { showing = true; }
    void setLesson(const QString& name) override { lesson = name; }
    void setTexts(const QString& t, const QString& m) override { texts = {t, m}; }
    void setPosition(const QString& p) override { position = p; }
    void syncMenu(bool autoPlay) override { menuAutoPlay = autoPlay; }
    void stopCommand() override { ++stops; }
    void takeFocus() override {}

    bool showing = false;
    QString lesson;
    QStringList texts;
    QString position;
    bool menuAutoPlay = false;
    int stops = 0;
};

// A shell that records the menus and windows the frame asks for.
class RecordingShellHost : public ShellHost {
  public:
    void popupLessonMenu(MenuKind kind, const QPoint&) override { lessonMenus << kind; }
    void popupUserWordMenu(QWidget* below) override { userWordMenuUnder = below; }
    FullScreenWindow* fullScreen() override { return &window; }
    QString mainTitle() const override { return QStringLiteral("Vocalo西班牙语 v4.0"); }
    void openDocument(const QString& title) override { documents << title; }

    QList<MenuKind> lessonMenus;
    QStringList documents;
    QPointer<QWidget> userWordMenuUnder;
    RecordingFullScreen window;
};

// A frame context of test doubles over the current program folder: Config.ini there, scripted
// dialogs, the null audio device stepped by hand, and a recording shell.
struct TestFrameContext {
    TestFrameContext();

    ScriptedDialogs dialogs;
    Settings settings;
    AudioEngine engine;
    Player player{engine};
    Recorder recorder{engine};
    ClipRoutine clips{player, settings};
    ShellState state;
    RecordingShellHost host;
    FrameContext context{settings, player, recorder, dialogs, clips, state, host};
};
