#pragma once

// Process-wide state of the shell, shared by the main window, the hub form and the frames.
namespace Shell {

// The module shown: 0 the first page, 1..15 the frames and the mini window.
int currentModule();
void setCurrentModule(int module);

// True while an automatic reading cycle runs in the module shown.
bool autoPlay();
void setAutoPlay(bool on);

// The reading speed −50..+50 that every frame's speed slider starts from.
int currentTempo();
void setCurrentTempo(int tempo);
// Reloads the current tempo from SystemSet/Tempo (main window first show, every frame placement).
void loadTempo();

// SystemSet/Hint_TS as read once at start; frames show their lesson hint while it is above 0.
int hintCounter();
void setHintCounter(int value);

// Module numbers.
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
    UserSentenceFrame = 15
};

}  // namespace Shell
