#pragma once

#include "shell/LessonNames.h"
#include "shell/StudyFrame.h"
#include "shell/TBarFrame.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

class BalloonHint;
class CatalogueMenus;
class FirstPage;
class HelpViewer;
class NavigationBar;
class TAboutForm;
class TFullScreenForm;

// The main window: navigation bar on the right, the work area with the first page or one study
// frame, the status bar with the skin colours, first page, backup/restore and the study time.
class TMainForm : public QMainWindow {
    Q_OBJECT
  public:
    explicit TMainForm(TAboutForm& hub, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The main window of the run (frames reach its menus and the full-screen window).
    static TMainForm* instance();

    // Opens a module's frame in the work area (closing the one showing) and starts it.
    void openModule(int module);
    // Back to the first page (the first-page button and F12).
    void FirstPage_SpeedButtonClick();
    // The first-page buttons: 1 "单词初记", 2 "迷你单词", 3 "单词复习", 4 "朗读句子", 5 "语音复读".
    void firstPageChoice(int choice);
    void ButtonClickTimerTimer();
    void FirstPageTS_TimerTimer();
    void Timer_JSTimer();
    // Applies a skin colour scheme and remembers it.
    void skinButtonClick(int scheme);
    // Opens the help pages at a topic.
    void openHelp(const QString& topic = QStringLiteral("Main.htm"));
    // The feedback mail link (subject and body as the maker asks for them).
    static QString feedbackMailLink(const QDate& today);

    StudyFrame* currentFrame() const { return current_; }
    NavigationBar* navigationBar() const { return nav_; }
    TBarFrame* openGroupFrame() const { return groupFrame_; }
    CatalogueMenus& catalogue() const { return *catalogue_; }
    QMenu* userWordMenu() const { return userWordMenu_; }
    QWidget* workArea() const { return workArea_; }
    FirstPage* firstPage() const { return firstPage_; }
    BalloonHint* balloon() const { return balloon_; }
    HelpViewer* helpViewer() const { return help_; }
    TFullScreenForm* fullScreen() const { return fullScreen_; }
    // Shows a menu of the main window under a widget (the word frames' "存到用户词库").
    void popupUserWordMenu(QWidget* below);
    QTimer* timer(const QString& name) const;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildStatusBar();
    void buildNavigation();
    QWidget* makeGroup(int group, QWidget* parent);
    void placeFrame();
    void applyBounds();
    void startFrame(StudyFrame* frame);
    void closeFrame(QPointer<StudyFrame>& frame);
    void saveWindowState();
    void onLessonPicked(MenuKind kind, const LessonPick& pick);
    void onUserGroupPicked(const QString& unit, const QString& group);
    void showAbout();
    bool handleKey(int key);

    TAboutForm& hub_;
    NavigationBar* nav_;
    QWidget* workArea_;
    FirstPage* firstPage_;
    BalloonHint* balloon_;
    HelpViewer* help_ = nullptr;
    TFullScreenForm* fullScreen_;
    CatalogueMenus* catalogue_;
    QMenu* userWordMenu_;
    QLabel* timeLabel_ = nullptr;
    QToolButton* firstPageButton_ = nullptr;

    QTimer timerJS_, firstPageTSTimer_, buttonClickTimer_, timer1_;
    QElapsedTimer studyClock_;
    QPointer<TBarFrame> groupFrame_;
    int openGroup_ = -1;
    int firstPageChoice_ = 0;
    bool tipWanted_ = false;
    bool tipToShow_ = false;
    bool shown_ = false;
    QPointer<StudyFrame> current_;
    QPointer<StudyFrame> previous_;
};
