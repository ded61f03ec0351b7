#pragma once

#include <QMap>
#include <functional>

class Settings;

// Module numbers (CurrentModule).
namespace Shell {
enum Module {
    FirstPage = 0,
    VoiceFrame1 = 1,
    VoiceFrame2 = 2,
    VoiceFrame3 = 3,
    WordFrame01 = 4,
    WordFrame02 = 5,
    MiniWord = 6,
    TextFrame01 = 7,
    VoiceRepeatFrame = 8,
    VoiceOutFrame = 9,
    ReadTranFrame = 10,
    GrammarFrame = 11,
    GameFrame1 = 12,
    GameFrame2 = 13,
    UserWordFrame = 14,
    UserSentenceFrame = 15,
    ReviewFrame = 16,
    StatsFrame = 17
};
}  // namespace Shell

// The state the shell shares with the frames for the whole run: the module shown, the auto-play
// flag, the reading speed, the hint counter, and what a finished clip does in each module.
class ShellState {
  public:
    // The module shown: 0 the first page, 1..16 the frames and the mini window.
    int currentModule() const { return module_; }
    void setCurrentModule(int module) { module_ = module; }

    // True while an automatic reading cycle runs in the module shown.
    bool autoPlay() const { return autoPlay_; }
    void setAutoPlay(bool on) { autoPlay_ = on; }

    // The reading speed −50..+50 that every frame's speed slider starts from.
    int currentTempo() const { return tempo_; }
    void setCurrentTempo(int tempo);
    // Reloads the current tempo from SystemSet/Tempo (main window first show, frame placement).
    void loadTempo(const Settings& settings);

    // SystemSet/Hint_TS as read once at start; frames show their lesson hint while it is above 0.
    int hintCounter() const { return hint_; }
    void setHintCounter(int value) { hint_ = value; }

    // What playback-done does in a module (the reading cycles register theirs).
    void setPlaybackHandler(int module, std::function<void()> handler);
    void clearPlaybackHandler(int module);
    // The hub's playback-done: ignored unless the auto-play flag is set; else the handler of the
    // module shown.
    void playbackDone() const;

  private:
    int module_ = 0;
    bool autoPlay_ = false;
    int tempo_ = 0;
    int hint_ = 0;
    QMap<int, std::function<void()>> handlers_;
};
