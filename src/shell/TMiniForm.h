#pragma once

#include "components/LessonNames.h"
#include "store/WorkingTable.h"

#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <functional>

class BalloonHint;
class CatalogueMenus;
class ClipRoutine;
class Dialogs;
class RepeatCycle;
class Settings;
class ShellState;

// "迷你窗口": a small strip on top of every window that keeps reading the words of a lesson
// (Spanish, optionally Chinese, a pause, the next word, endlessly) while the learner works
// elsewhere. It stands in for the main window while it shows; everything is in its popup menu.
class TMiniForm : public QWidget {
    Q_OBJECT
  public:
    // returned: the window has closed (the main window shows itself again and takes the module
    // number back).
    TMiniForm(Settings& settings, ShellState& state, ClipRoutine& clips, Dialogs& dialogs,
              std::function<void()> returned);
    ~TMiniForm() override;

    // Shows the strip at the top centre of the screen.
    void open();

    void Timer1Timer();
    void Timer_HintTimer();
    void M_AutoPlayClick();
    void M_StopClick();
    void M_RandomOrderClick();
    void M_SpeakChineseClick();
    void M_MuteClick();
    void M_Timers_AddClick();
    void M_Timers_DecClick();
    void M_JGTimer_AddClick();
    void M_JGTimer_DecClick();
    void M_ReturnClick() { close(); }
    // Before the menu shows: enabled items, checks and captions.
    void menuOpening();
    void lessonPicked(const LessonPick& pick);

    QMenu* popupMenu() const { return menu_; }
    QAction* item(const QString& name) const;
    QTimer* timer(const QString& name);
    CatalogueMenus& catalogue() const { return *catalogue_; }
    RepeatCycle& cycle() const { return *cycle_; }
    WorkingTable& table() { return table_; }
    const LessonNames& lesson() const { return names_; }
    bool muted() const { return mute_; }
    // Waits for the lesson menu's worker and closes the working table (the library is about to
    // be replaced).
    void releaseDatabases();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenu();
    void readState();
    void showRecord();
    bool speak(int voice);  // true when a clip started
    void clearLabels();
    void startLoad();
    int stored(const char* key, int defaultValue) const;

    Settings& settings_;
    ShellState& state_;
    ClipRoutine& clips_;
    Dialogs& dialogs_;
    std::function<void()> returned_;
    WorkingTable table_;
    QWidget* panel_;
    QLabel* word_;
    QLabel* meaning_;
    QLabel* grip_;
    QMenu* menu_;
    CatalogueMenus* catalogue_;
    RepeatCycle* cycle_;
    BalloonHint* balloon_;
    QTimer timer1_, timerHint_;
    LessonNames names_;
    bool random_ = true;
    bool speakChinese_ = true;
    bool mute_ = false;
};
