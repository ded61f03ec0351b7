#pragma once

#include "components/BrowseControl.h"
#include "frames/words/WordFrameBase.h"

#include <QTimer>

class RecordingPanel;
class SpellingDrill;
class SpellingPage;
class WordBrowsePage;
class WordByWordDrill;
class WordByWordPage;
class WordFollowPage;
class WorkingTableModel;

// "单词初记": learning the words of a lesson. Browse with the automatic reading cycle, follow-read
// with recording, and the two drills (word-by-word and spelling) on pages of their own.
class TWordFrame01 : public WordFrameBase, public BrowseCommands {
    Q_OBJECT
  public:
    enum Mode { Browse = 1, FollowRead = 2, WordByWord = 3, Spelling = 4 };

    TWordFrame01(FrameContext& context, QWidget* parent = nullptr);
    ~TWordFrame01() override;

    void StartFrame() override;
    void closeFrame() override;
    bool mainWindowKey(int key) override;
    FullScreenHost* fullScreenHost() override { return browsing_; }

    // Handlers, as the controls and timers call them.
    void modeButtonClick(int mode) override;  // sSpeedButton1..4
    void Timer1Timer();                       // the lesson load
    void Speak_TimerTimer() { speakNow(); }
    void sSpeedButton15Click();
    void sSpeedButton16Click();
    void sSpeedButton17Click();
    void sSpeedButton18Click();
    // The clip routine: voice 0 Spanish, 1 Chinese, with the mute box and the speed slider. True
    // when a clip started.
    bool speak(int voice);

    // DrillHost
    void speakNow() override { speak(0); }
    // The queue's "move to the back": the word is re-appended while the requeue flag keeps the
    // drill pages quiet, then the first word is shown and spoken once.
    void moveWordToBack() override;

    WordBrowsePage* browsePage() const { return browse_; }
    WordFollowPage* followPage() const { return follow_; }
    WordByWordPage* wordByWordPage() const { return wordByWordPage_; }
    SpellingPage* spellingPage() const { return spellingPage_; }
    WordByWordDrill& wordByWord() { return *wordByWord_; }
    SpellingDrill& spelling() { return *spelling_; }
    RecordingPanel* recordingPanel() const { return panel_; }
    QTimer* timer(const QString& name);

  protected:
    void lessonPicked(MenuKind kind) override;
    bool hintSuppressed() const override;
    void afterScroll() override;

  private:
    void buildControls();
    void connectSettings();
    void showBrowseDefaults();
    void browseDisplayAtLoad();
    void browseDisplayOnScroll();
    void followLoad(int recordWZ);
    void followDisplay(bool onMove);
    void setFollowNavigation();
    void clearDisplays();

    WorkingTableModel* model_ = nullptr;
    WordBrowsePage* browse_ = nullptr;
    WordFollowPage* follow_ = nullptr;
    WordByWordPage* wordByWordPage_ = nullptr;
    SpellingPage* spellingPage_ = nullptr;
    WordByWordDrill* wordByWord_ = nullptr;
    SpellingDrill* spelling_ = nullptr;
    RecordingPanel* panel_ = nullptr;

    bool requeue_ = false;
    QStringList neighbours_;
};
