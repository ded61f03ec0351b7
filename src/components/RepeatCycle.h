#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class Settings;
class ShellState;

// The automatic reading cycle shared by the word learning frame, the mini word window and the
// sentence frame: the Spanish clip N times, the Chinese clip M times, a pause before every next
// clip, then the next row. Three one-shot timers (AutoSpeakTimer01 speak Spanish, 02 speak
// Chinese, 03 advance) drive it; the hub's playback-done picks the next timer after each clip.
// An item whose clip is empty or cannot be played counts as played: the cycle goes on after
// the pause instead of waiting for an end that never comes.
class RepeatCycle : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        // The clip routine, 0 Spanish, 1 Chinese; true when a clip started.
        std::function<bool(int voice)> speak;
        std::function<bool()> isLastRow;
        std::function<void()> nextRow;
        std::function<void()> firstRow;
        std::function<void()> stop;         // the frame's stop command
        std::function<bool()> readingPage;  // false: playback-done does nothing (drill pages)
    };
    // What the cycle reads from the section when a key is missing: the frame shows the same
    // defaults in its controls, so the learner hears what he sees.
    struct Counts {
        int spanish = 1;  // VqSpeakCiShu
        int chinese = 1;  // ChiSpeakCiShu
        int pause = 2;    // JGTime, seconds
    };

    // Timers are children of owner (found there by their names).
    RepeatCycle(QObject* owner, Settings& settings, ShellState& state, QString section,
                Counts defaults, Hooks hooks);

    // The frame's play command: counts from the section, the auto-play flag set, the first clip
    // at once (a pause left over from a stopped cycle is not waited).
    void start();
    // The three timers disarmed (the frame's stop command, the mini window's stop).
    void stop();
    // The hub's playback-done decision for this cycle.
    void playbackDone();

    void AutoSpeakTimer01Timer();
    void AutoSpeakTimer02Timer();
    void AutoSpeakTimer03Timer();

    int voice() const { return voice_; }
    int spanishLeft() const { return spanishLeft_; }
    int chineseLeft() const { return chineseLeft_; }
    QTimer* timer(int n) { return n == 1 ? &t1_ : n == 2 ? &t2_ : &t3_; }

  private:
    int readCount(const char* key, int defaultValue) const;
    void speak(int voice);

    Settings& settings_;
    ShellState& state_;
    QString section_;
    Counts defaults_;
    Hooks hooks_;
    QTimer t1_, t2_, t3_;
    int voice_ = -1;
    int spanishLeft_ = 0;
    int chineseLeft_ = 0;
};
