/*
 * Holds the shell's current module, auto-play flag, tempo and hint counter in one function-local
 * static made on first use. The getters and setters read and write it with no locking.
 */
#include "shell/ShellState.h"

#include "core/Settings.h"

#include <algorithm>

namespace {
struct State {
    int module = 0;
    bool autoPlay = false;
    int tempo = 0;
    int hint = 0;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

namespace Shell {

int currentModule() {
    return state().module;
}
void setCurrentModule(int module) {
    state().module = module;
}
bool autoPlay() {
    return state().autoPlay;
}
void setAutoPlay(bool on) {
    state().autoPlay = on;
}
int currentTempo() {
    return state().tempo;
}
void setCurrentTempo(int tempo) {
    // Tempo is kept in -50..50: a value of 80 is stored as 50, and -70 as -50.
    state().tempo = std::clamp(tempo, -50, 50);
}
int hintCounter() {
    return state().hint;
}
void setHintCounter(int value) {
    state().hint = value;
}

void loadTempo() {
    const Settings* settings = Settings::instance();
    // With no settings object, the tempo falls back to 0.
    setCurrentTempo(settings ? settings->readInteger("SystemSet", "Tempo", 0) : 0);
}

}  // namespace Shell
