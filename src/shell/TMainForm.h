#pragma once

#include "components/FrameContext.h"
#include "components/LessonNames.h"
#include "components/ShellHost.h"
#include "components/StudyFrame.h"
#include "shell/TBarFrame.h"
#include "store/StudyDays.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <memory>

class BalloonHint;
class CatalogueMenus;
class FirstPage;
class GrammarWindow;
class HelpViewer;
class NavigationBar;
class TAboutForm;
class TFullScreenForm;
class TMiniForm;
class TSystemSetForm;
class UserClipMaker;
class UserDataBackup;
class ReviewDueCount;
namespace review {
class ReviewRecorder;
}

// The main window: navigation bar on the right, the work area with the first page or one study
// frame, the status bar with the skin colours, first page, backup/restore and the study time.
// It makes the frames' context and is their host.
class TMainForm : public QMainWindow, public ShellHost {
    Q_OBJECT
  public:
    explicit TMainForm(TAboutForm& hub, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Opens a module's frame in the work area (closing the one showing) and starts it.
    void openModule(int module);
    // Back to the first page (the first-page button and F12).
    void FirstPage_SpeedButtonClick();
    // The first-page buttons: 1 "单词初记", 2 "迷你单词", 3 "单词复习", 4 "朗读句子", 5 "语音复读";
    // 6 its "今日复习" line.
    void firstPageChoice(int choice);
    void ButtonClickTimerTimer();
    void FirstPageTS_TimerTimer();
    void Timer_JSTimer();
    // Applies a skin colour scheme and remembers it.
    void skinButtonClick(int scheme);
    // "迷你单词": the mini word window in place of this one.
    void openMini();
    // "系统设置".
    void showSettings();
    // "备份" / "恢复" of the status bar; both go back to the first page first.
    void Backups_SpeedButtonClick();
    void Restore_SpeedButtonClick();
    // Closes every connection to the learner's library (frames, catalogue workers, mini window).
    void releaseUserLibrary();
    UserDataBackup& backups() { return *backups_; }
    TMiniForm* miniForm() const { return mini_.get(); }
    TSystemSetForm* settingsForm() const { return settingsForm_; }
    // Opens the help pages at a topic.
    void openHelp(const QString& topic = QStringLiteral("Main.htm"));
    // The feedback mail link to address (subject and body as the maker asks for them).
    static QString feedbackMailLink(const QString& address, const QDate& today);
    // SystemSet/HomePage and SystemSet/FeedbackMail.
    QString homePage() const;
    QString feedbackAddress() const;
    // "软件主页" and "用户反馈", of the navigation bar and of the first page.
    void openHomePage();
    void writeFeedback();

    StudyFrame* currentFrame() const { return current_; }
    NavigationBar* navigationBar() const { return nav_; }
    TBarFrame* openGroupFrame() const { return groupFrame_; }
    CatalogueMenus& catalogue() const { return *catalogue_; }
    QMenu* userWordMenu() const { return userWordMenu_; }
    QWidget* workArea() const { return workArea_; }
    FirstPage* firstPage() const { return firstPage_; }
    BalloonHint* balloon() const { return balloon_; }
    HelpViewer* helpViewer() const { return help_; }
    TFullScreenForm* fullScreenForm();
    FrameContext& frameContext() { return context_; }
    ReviewDueCount& reviewDue() const { return *reviewDue_; }
    QTimer* timer(const QString& name);

    // ShellHost
    void popupLessonMenu(MenuKind kind, const QPoint& globalPos) override;
    void popupUserWordMenu(QWidget* below) override;
    FullScreenWindow* fullScreen() override;
    QString mainTitle() const override { return windowTitle(); }
    void openDocument(const QString& title) override;
    GrammarWindow* grammarWindow() const { return grammar_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildStatusBar();
    // The work that waits for the first drawing: the review count, the clips of the learner's
    // entries and the stale temporaries.
    void startWorkers();
    void buildNavigation();
    QWidget* makeGroup(int group, QWidget* parent);
    void placeFrame();
    void applyBounds();
    void startFrame(StudyFrame* frame);
    FrameTraits traitsOf(const StudyFrame* frame) const;
    void closeFrame(QPointer<StudyFrame>& frame);
    void saveWindowState();
    void onLessonPicked(MenuKind kind, const LessonPick& pick);
    void onUserGroupPicked(const QString& unit, const QString& group);
    void showAbout();
    void miniReturned();
    bool handleKey(int key);

    TAboutForm& hub_;
    FrameContext context_;
    std::unique_ptr<review::ReviewRecorder> review_;
    ReviewDueCount* reviewDue_;
    NavigationBar* nav_;
    QWidget* workArea_;
    FirstPage* firstPage_;
    BalloonHint* balloon_;
    HelpViewer* help_ = nullptr;
    GrammarWindow* grammar_ = nullptr;
    TFullScreenForm* fullScreen_ = nullptr;
    CatalogueMenus* catalogue_;
    QMenu* userWordMenu_;
    QLabel* timeLabel_ = nullptr;
    QLabel* reviewLabel_ = nullptr;
    QToolButton* firstPageButton_ = nullptr;

    QTimer timerJS_, firstPageTSTimer_, buttonClickTimer_, timer1_;
    qint64 studyStart_ = -1;  // Clock ms at the first show
    StudyTimeLog studyTime_{QStringLiteral("StudyTime"), QStringLiteral("data\\u_Data.dat")};
    QPointer<TBarFrame> groupFrame_;
    int openGroup_ = -1;
    int firstPageChoice_ = 0;
    bool tipWanted_ = false;
    bool tipToShow_ = false;
    bool shown_ = false;
    bool workersStarted_ = false;
    QPointer<StudyFrame> current_;
    QPointer<StudyFrame> previous_;
    std::unique_ptr<TMiniForm> mini_;
    TSystemSetForm* settingsForm_ = nullptr;
    std::unique_ptr<UserDataBackup> backups_;
    std::unique_ptr<UserClipMaker> userClips_;
};
