#pragma once

#include "components/DrillHost.h"
#include "components/StudyFrame.h"
#include "frames/words/WordProgress.h"
#include "store/WorkingTable.h"

#include <QStackedWidget>
#include <QTimer>

class BalloonHint;
class LessonGrammarButton;
class LessonHint;
class ModeButtons;
class WordSettingsStrip;

// What the word learning and word review frames share: their section of Config.ini with the
// lesson names, the settings strip with the lesson label and its hint, the mode buttons over a
// stack of pages, the working table WordTemp with its progress store, the load timer (Timer1),
// the speak delay (Speak_Timer) and the reading-speed rule. Both are the host of their drills.
class WordFrameBase : public StudyFrame, public DrillHost {
    Q_OBJECT
  public:
    // What both word frames ask of the shell: the word menu, the user word menu, the word book.
    static FrameTraits traits();

    std::optional<LessonSlot> lessonSlot(MenuKind kind) const override;
    WorkingTable* wordTable() override { return &table_; }
    bool isLoading() const { return loading_; }
    WordSettingsStrip* strip() const { return strip_; }
    LessonGrammarButton* grammarButton() const { return grammar_; }
    BalloonHint* balloon() const;
    int mode() const { return mode_; }

    // The lesson hint's tick.
    void Timer_HintTimer();

    // DrillHost
    FrameContext& context() override { return context_; }
    WorkingTable& table() override { return table_; }
    int total() const override { return total_; }
    QString lessonName() const override { return lesson(MenuKind::Word).lesson; }
    void speakSoon() override;
    void reload() override { timer1_.start(); }
    void startHint(int ms) override;
    void switchMode(int mode) override { modeButtonClick(mode); }
    void setPositionCaption(const QString& caption) override;

    virtual void modeButtonClick(int mode) = 0;

  protected:
    // speakDelay: Speak_Timer's interval for speakSoon.
    WordFrameBase(FrameContext& context, const QString& name, int module, QString section,
                  const QString& muteName, WordProgress::Frame progress, int speakDelay,
                  QWidget* parent);

    // The common start: lesson names from the section, the book's database opened, the lesson
    // label and the speed slider set.
    LessonNames startLesson();
    // Arms the lesson hint when the hint counter was above 0 at program start.
    void armHint();
    // True where the hint is not wanted just now (the full-screen window is showing).
    virtual bool hintSuppressed() const { return false; }
    void resizeEvent(QResizeEvent* event) override;
    void lessonLabelClicked() override;
    // The mode buttons on the left, with "本课语法" at their foot, the strip above the pages on
    // the right.
    void layOut(const QStringList& modeCaptions);
    // "本课语法" for the lesson loaded.
    void showLessonDocs();
    // A page of the stack, and whether it shows.
    void addPage(QWidget* page) { pages_->addWidget(page); }
    bool isShowing(const QWidget* page) const override { return pages_->currentWidget() == page; }
    // The start's resume rule: a mode left unfinished opens again, a finished lesson opens the
    // first mode with every mode marked and a warning ("… 在<where>中已学习完！…").
    void openSavedMode(int modes, const QString& where, const QString& lesson);
    // The working table's moves while no load runs.
    virtual void afterScroll() = 0;
    // The frame's and its hint's timers by name.
    QTimer* ownTimer(const QString& name);

    static void setupTimer(QTimer& timer, const char* name, int ms);
    Settings& settings() const { return context_.settings; }

    const QString section_;
    WordSettingsStrip* strip_;
    LessonHint* hint_;
    ModeButtons* modes_ = nullptr;
    LessonGrammarButton* grammar_ = nullptr;
    QStackedWidget* pages_;
    WordProgress progress_;
    WorkingTable table_{QStringLiteral("WordTemp")};
    QTimer timer1_, speakTimer_;
    int mode_ = 1;
    int total_ = 0;
    bool loading_ = false;  // the settings controls' rules do nothing while set

  private:
    int speakDelay_;
};
