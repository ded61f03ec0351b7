#pragma once

#include "frames/words/WordFrameBase.h"

#include <QTimer>
#include <QToolButton>

class ChooseDrill;
class DictationDrill;
class RecallDrill;
class ReviewChoosePage;
class ReviewDictationPage;
class ReviewRecallPage;

// "单词复习": reviewing the words of a lesson in three modes, each a page driven by its drill:
// recall (hear the word, uncover it, judge oneself), listen-and-choose (four options) and
// dictation. Recall and dictation use the working table as a queue; listen-and-choose asks from
// a queue of record numbers. A mode left unfinished is saved and offered again at the next start.
class TWordFrame02 : public WordFrameBase {
    Q_OBJECT
  public:
    enum Mode { Recall = 1, Choose = 2, Dictation = 3 };

    TWordFrame02(FrameContext& context, QWidget* parent = nullptr);
    ~TWordFrame02() override;

    void StartFrame() override;
    void closeFrame() override;

    // Handlers, as the controls and timers call them.
    void modeButtonClick(int mode) override;  // sSpeedButton1..3
    void Timer1Timer();                       // the lesson load and the mode's display
    void Speak_TimerTimer() { speakNow(); }

    // DrillHost: the current word's Spanish clip, never silenced.
    void speakNow() override;
    void moveWordToBack() override;

    ReviewRecallPage* recallPage() const { return recallPage_; }
    ReviewChoosePage* choosePage() const { return choosePage_; }
    ReviewDictationPage* dictationPage() const { return dictationPage_; }
    RecallDrill& recall() { return *recall_; }
    ChooseDrill& choose() { return *choose_; }
    DictationDrill& dictation() { return *dictation_; }
    QToolButton* modeButton(int mode) const;
    ModeButtons* modeButtons() const { return modes_; }
    // The frame's and its drills' timers by name.
    QTimer* timer(const QString& name);

  protected:
    void lessonPicked(MenuKind kind) override;
    void afterScroll() override;

  private:
    void buildControls();
    void connectSettings();
    void stopPageTimers();

    ReviewRecallPage* recallPage_ = nullptr;
    ReviewChoosePage* choosePage_ = nullptr;
    ReviewDictationPage* dictationPage_ = nullptr;
    RecallDrill* recall_ = nullptr;
    ChooseDrill* choose_ = nullptr;
    DictationDrill* dictation_ = nullptr;
};
