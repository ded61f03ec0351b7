#pragma once

#include "components/StudyFrame.h"
#include "store/WorkingTable.h"

#include <QPixmap>
#include <QTimer>

class GameTopBar;
class LessonHint;

// What the two word games share: the top bar with its settings rules (section Game01 or
// Game02), the lesson names and the word book, the working table WordTemp, the icons of the
// resource database, the spoken word, the sound effects and the clock with its time-up rule.
// The boards and their rounds are the frames' own.
class GameFrameBase : public StudyFrame {
    Q_OBJECT
  public:
    // What both games ask of the shell: the word menu and the word book.
    static FrameTraits traits();

    std::optional<LessonSlot> lessonSlot(MenuKind kind) const override;

    GameTopBar* topBar() const { return bar_; }
    WorkingTable& table() { return table_; }
    QTimer* timer(const QString& name);
    int secondsLeft() const { return secondsLeft_; }
    int roundTime() const { return roundTime_; }
    bool clockStarted() const { return clockStarted_; }
    // The icons of the resource database in record order (record n is entry n − 1).
    const QList<QPixmap>& icons() const { return icons_; }

    // Settings rules of the top bar's check boxes.
    void sCheckBox1Click();
    void sCheckBox2Click();
    void sCheckBox3Click();
    void sCheckBox4Click();
    // The clock: counts the round down once a second from the first click; the tick that finds
    // no time left says so and loads the lesson again.
    void Timer4Timer();
    void Timer_HintTimer();
    virtual void Timer1Timer() = 0;

  protected:
    GameFrameBase(FrameContext& context, const QString& name, int module, QString section,
                  QWidget* parent);

    // The common start: the check boxes from the section, the lesson names, the word book, the
    // icons, the speed slider and the gauge; then the load is armed.
    void startGame();
    // The common load: the check boxes enabled, the clock stopped and set to GameTime, the
    // lesson copied into WordTemp (in random order or the book's). The number of words.
    int loadLesson(bool random);
    // RoundTime from GameTime (default 60), the gauge full.
    void readRoundTime();
    // A new round or set: its full time, the clock stopped until the first click.
    void newRound();
    // The first click of a round starts the clock.
    void startClock();
    void stopClock();
    // The gauge full at the round time.
    void fillGauge();
    // Speaks the Spanish clip of a WordTemp record when 朗读发音 is on.
    void speakRecord(int recNo);
    // Plays a sound file of the program folder in a player slot; a missing file is skipped.
    bool playSound(int slot, const QString& file);
    // The same for the click, right and wrong sounds, only while 声音提示 is on.
    bool playHint(int slot, const QString& file);
    // A message of the games ("Vocalo西班牙语").
    void tell(const QString& text, bool warning);

    void lessonPicked(MenuKind kind) override;
    void lessonLabelClicked() override;
    void resizeEvent(QResizeEvent* event) override;
    // Shows or hides every icon of the board.
    virtual void showIcons(bool on) = 0;
    bool iconHintOn() const { return iconHintOn_; }

    // A one-shot timer of the frame, found by its name.
    void setupTimer(QTimer& timer, const char* name, int ms);

    const QString section_;
    GameTopBar* bar_;
    LessonHint* hint_;
    WorkingTable table_{QStringLiteral("WordTemp")};
    QTimer timer1_, timer4_;

  private:
    void writeFlag(const char* key, bool on, bool& flag);

    QList<QPixmap> icons_;
    int secondsLeft_ = 0;
    int roundTime_ = 60;
    bool clockStarted_ = false;
    bool initialising_ = false;
    bool speakOn_ = true;
    bool soundHintOn_ = true;
    bool iconHintOn_ = true;
};
