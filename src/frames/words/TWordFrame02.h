#pragma once

#include "frames/words/WordFrameBase.h"
#include "frames/words/WordProgress.h"
#include "store/WorkingTable.h"

#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

class BalloonHint;
class ModeButtons;
class ReviewChoosePage;
class ReviewDictationPage;
class ReviewRecallPage;
class WordSettingsStrip;

// "单词复习": reviewing the words of a lesson in three modes, each on a page of its own: recall
// (hear the word, uncover it, judge oneself), listen-and-choose (four options) and dictation.
// Recall and dictation use the working table as a queue; listen-and-choose asks from a queue of
// record numbers. A mode left unfinished is saved and offered again at the next start.
class TWordFrame02 : public WordFrameBase {
    Q_OBJECT
  public:
    enum Mode { Recall = 1, Choose = 2, Dictation = 3 };

    explicit TWordFrame02(QWidget* parent = nullptr);
    ~TWordFrame02() override;

    void StartFrame() override;
    void closeFrame() override;
    WorkingTable* wordTable() override { return &table_; }

    // Handlers, as the controls and timers call them.
    void modeButtonClick(int mode);  // sSpeedButton1..3
    void Timer1Timer();              // the lesson load and the mode's display
    void Speak_TimerTimer();

    // What the pages use.
    WorkingTable& table() { return table_; }
    int total() const { return total_; }
    int mode() const { return mode_; }
    // "发 音": the current word is spoken when Speak_Timer fires.
    void startSpeak();
    // A new load of the current mode (Timer1).
    void reload();
    // The lesson balloon after ms.
    void startHint(int ms);
    // The clip routine: the current word's Spanish clip, never silenced.
    void speak();

    ReviewRecallPage* recallPage() const { return recall_; }
    ReviewChoosePage* choosePage() const { return choose_; }
    ReviewDictationPage* dictationPage() const { return dictation_; }
    QToolButton* modeButton(int mode) const;
    // The frame's and its pages' timers by name.
    QTimer* timer(const QString& name);

  protected:
    void lessonPicked(MenuKind kind) override;

  private:
    void buildControls();
    void connectSettings();
    void afterScroll();
    void stopPageTimers();

    WordProgress progress_{WordProgress::Frame::Review};
    WorkingTable table_{QStringLiteral("WordTemp")};
    ModeButtons* modes_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    ReviewRecallPage* recall_ = nullptr;
    ReviewChoosePage* choose_ = nullptr;
    ReviewDictationPage* dictation_ = nullptr;
    QTimer timer1_, speakTimer_;

    int mode_ = Recall;
    int total_ = 0;
};
