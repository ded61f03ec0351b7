#pragma once

#include "components/BrowseControl.h"
#include "components/DrillHost.h"
#include "components/StudyFrame.h"
#include "frames/sentences/SentenceLesson.h"
#include "store/WorkingTable.h"

#include <QStackedWidget>
#include <QTimer>

class LessonGrammarButton;
class LessonHint;
class ModeButtons;
class SentenceBrowsePage;
class SentenceDrill;
class SentencePracticePage;
class WordSettingsStrip;
class WorkingTableModel;

// "朗读句子": the sentences of a lesson. Browse them with the automatic reading cycle (mirrored on
// the full-screen window), or type each one on the input practice page.
class TTextFrame01 : public StudyFrame, public DrillHost, public BrowseCommands {
    Q_OBJECT
  public:
    enum Mode { Browse = 1, Practice = 2 };

    TTextFrame01(FrameContext& context, QWidget* parent = nullptr);
    ~TTextFrame01() override;

    // The sentence menu, the sentence book.
    static FrameTraits traits();

    void StartFrame() override;
    void closeFrame() override;
    std::optional<LessonSlot> lessonSlot(MenuKind kind) const override;
    FullScreenHost* fullScreenHost() override { return browsing_; }

    // Handlers, as the controls and timers call them.
    void modeButtonClick(int mode);  // sSpeedButton1 "浏览句子", sSpeedButton2 "输入练习"
    void Timer1Timer();              // the lesson load
    void Speak_TimerTimer() { speak(0); }
    void Timer_HintTimer();
    // The clip routine: voice 0 Spanish, 1 Chinese, with the mute box and the speed slider. True
    // when a clip started.
    bool speak(int voice);

    int mode() const { return mode_; }
    bool isLoading() const { return loading_; }
    SentenceDrill& drill() { return *drill_; }
    SentenceBrowsePage* browsePage() const { return browse_; }
    SentencePracticePage* practicePage() const { return practice_; }
    WordSettingsStrip* strip() const { return strip_; }
    ModeButtons* modeButtons() const { return modes_; }
    LessonGrammarButton* grammarButton() const { return grammar_; }
    QTimer* timer(const QString& name);

    // DrillHost
    FrameContext& context() override { return context_; }
    WorkingTable& table() override { return table_; }
    int total() const override { return total_; }
    QString lessonName() const override { return lesson(MenuKind::Sentence).lesson; }
    void speakNow() override { speak(0); }
    // Speak_Timer with the interval it holds (set to 500 ms by the browse page's moves).
    void speakSoon() override { speakTimer_.start(); }
    void reload() override { timer1_.start(); }
    // The sentence is appended again with its clips while the requeue flag keeps the page quiet;
    // then the first sentence is shown and spoken.
    void moveWordToBack() override;
    void startHint(int ms) override;
    void switchMode(int mode) override { modeButtonClick(mode); }
    bool isShowing(const QWidget* page) const override;
    void setPositionCaption(const QString& caption) override;

  protected:
    void lessonPicked(MenuKind kind) override;
    void lessonLabelClicked() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildControls();
    void connectSettings();
    void showCounts();
    void showVoiceBoxes(int mode);
    void clearDisplays();
    void showItem();  // the browse page's texts and position
    void afterScroll();
    Settings& settings() const { return context_.settings; }

    WordSettingsStrip* strip_;
    LessonHint* hint_;
    ModeButtons* modes_ = nullptr;
    LessonGrammarButton* grammar_ = nullptr;
    QStackedWidget* pages_;
    SentenceBrowsePage* browse_ = nullptr;
    SentencePracticePage* practice_ = nullptr;
    SentenceDrill* drill_ = nullptr;
    WorkingTableModel* model_ = nullptr;
    WorkingTable table_{QStringLiteral("TextTemp")};
    SentenceLesson::Alternatives alternatives_;
    QTimer timer1_, speakTimer_;

    int mode_ = Browse;
    int total_ = 0;
    bool loading_ = false;  // the settings controls' rules do nothing while set
    bool requeue_ = false;
};
