/*
 * Holds the run-wide shell values and routes playback-done to the handler of the module now shown.
 */
#include "components/ShellState.h"

#include "core/Settings.h"

#include <algorithm>

void ShellState::setCurrentTempo(int tempo) {
    // For example, 80 becomes 50.
    tempo_ = std::clamp(tempo, -50, 50);
}

void ShellState::loadTempo(const Settings& settings) {
    setCurrentTempo(settings.readInteger("SystemSet", "Tempo", 0));
}

void ShellState::setPlaybackHandler(int module, std::function<void()> handler) {
    handlers_.insert(module, std::move(handler));
}

void ShellState::clearPlaybackHandler(int module) {
    handlers_.remove(module);
}

void ShellState::playbackDone() const {
    if (!autoPlay_) return;
    const auto it = handlers_.constFind(module_);
    // A module with no handler, or with an empty function, does nothing.
    if (it != handlers_.constEnd() && *it) (*it)();
}
