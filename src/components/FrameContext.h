#pragma once

class ClipRoutine;
class Dialogs;
class Player;
class Recorder;
class Settings;
class ShellHost;
class ShellState;
class UserClipMaker;
namespace review {
class ReviewSink;
}

// Everything a frame (and every page, drill and dialog it owns) uses of the program, handed in at
// creation. The shell makes one for the run; a test makes one of doubles.
struct FrameContext {
    Settings& settings;
    Player& player;  // slots 1..3
    Recorder& recorder;
    Dialogs& dialogs;
    ClipRoutine& clips;
    ShellState& state;
    ShellHost& host;
    // Where judged verdicts go for the daily review; none in contexts that do not schedule.
    review::ReviewSink* review = nullptr;
    // Says the learner's new and changed entries; none in contexts that make no clips.
    UserClipMaker* userClips = nullptr;
};
