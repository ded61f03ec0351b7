#pragma once

#include "frames/words/WordFrameBase.h"
#include "frames/words/WordProgress.h"
#include "shell/FullScreenHost.h"
#include "shell/RepeatCycle.h"
#include "store/WorkingTable.h"

#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

class BalloonHint;
class ModeButtons;
class RecordingPanel;
class SpellingDrill;
class SpellingPage;
class WordBrowsePage;
class WordByWordDrill;
class WordByWordPage;
class WordFollowPage;
class WordSettingsStrip;
class WorkingTableModel;

// "单词初记": learning the words of a lesson. Browse with the automatic reading cycle, follow-read
// with recording, and the two drills (word-by-word and spelling) on pages of their own.
class TWordFrame01 : public WordFrameBase, public FullScreenHost {
    Q_OBJECT
  public:
    enum Mode { Browse = 1, FollowRead = 2, WordByWord = 3, Spelling = 4 };

    explicit TWordFrame01(QWidget* parent = nullptr);
    ~TWordFrame01() override;

    void StartFrame() override;
    void closeFrame() override;
    bool mainWindowKey(int key) override;
    WorkingTable* wordTable() override { return &table_; }

    // Handlers, as the controls and timers call them.
    void modeButtonClick(int mode);  // sSpeedButton1..4
    void Timer1Timer();              // the lesson load
    void Speak_TimerTimer();
    void sBitBtn1Click();  // 播 放
    void sBitBtn3Click();  // 停 止
    void sBitBtn4Click();  // 上一个
    void sBitBtn5Click();  // 下一个
    void gridRowClicked(int row);
    void sSpeedButton15Click();
    void sSpeedButton16Click();
    void sSpeedButton17Click();
    void sSpeedButton18Click();
    // The clip routine: voice 0 Spanish, 1 Chinese, with the mute box and the speed slider.
    void speak(int voice);

    // What the drills use.
    void startSpeak();  // Speak_Timer with 10 ms
    void reload();      // Timer1: a new load of the current mode
    void startHint(int ms);
    // The queue's "move to the back": the word is re-appended while the requeue flag keeps the
    // drill pages quiet, then the first word is shown and spoken once.
    void moveWordToBack();
    bool isPageShowing(const QWidget* page) const;

    int mode() const { return mode_; }
    int total() const { return total_; }
    RepeatCycle& cycle() { return *cycle_; }
    WorkingTable& table() { return table_; }
    WordBrowsePage* browsePage() const { return browse_; }
    WordFollowPage* followPage() const { return follow_; }
    WordByWordPage* wordByWordPage() const { return wordByWordPage_; }
    SpellingPage* spellingPage() const { return spellingPage_; }
    WordByWordDrill& wordByWord() { return *wordByWord_; }
    SpellingDrill& spelling() { return *spelling_; }
    RecordingPanel* recordingPanel() const { return panel_; }
    QTimer* timer(const QString& name);

    // FullScreenHost
    QString fullScreenLesson() const override;
    QString fullScreenText() const override;
    QString fullScreenMeaning() const override;
    QString fullScreenPosition() const override;
    bool isLastRecord() const override { return table_.isLast(); }
    void pressPlay() override;
    void pressStop() override;
    void pressPrior() override { sBitBtn4Click(); }
    void pressNext() override { sBitBtn5Click(); }
    void goFirst() override { table_.first(); }
    void speakCurrent() override { speak(0); }

  protected:
    void lessonPicked(MenuKind kind) override;
    bool hintSuppressed() const override;

  private:
    void buildControls();
    void connectSettings();
    void afterScroll();
    void browseDisplayAtLoad();
    void browseDisplayOnScroll();
    void setBrowseNavigation();
    void followLoad(int recordWZ);
    void followDisplay(bool onMove);
    void setFollowNavigation();
    void clearDisplays();
    void focusBrowse();
    void showOnFullScreen(bool withLesson);
    void setAutoPlayControls(bool playing);
    QString position() const;

    WordProgress progress_{WordProgress::Frame::Learning};
    WorkingTable table_{QStringLiteral("WordTemp")};
    WorkingTableModel* model_ = nullptr;
    ModeButtons* modes_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    WordBrowsePage* browse_ = nullptr;
    WordFollowPage* follow_ = nullptr;
    WordByWordPage* wordByWordPage_ = nullptr;
    SpellingPage* spellingPage_ = nullptr;
    WordByWordDrill* wordByWord_ = nullptr;
    SpellingDrill* spelling_ = nullptr;
    RecordingPanel* panel_ = nullptr;
    RepeatCycle* cycle_ = nullptr;
    QTimer timer1_, speakTimer_;

    int mode_ = Browse;
    bool syncingGrid_ = false;
    bool requeue_ = false;
    int total_ = 0;
    int lastClickedRow_ = 0;
    QStringList neighbours_;
};
