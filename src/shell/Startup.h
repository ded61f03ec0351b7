#pragma once

#include <memory>

class TAboutForm;
class TMainForm;

// The program's start in order: the hub form (settings, skin, audio, Temp emptied), the splash,
// then the main window. Shared by main() and the tests.
struct Program {
    std::unique_ptr<TAboutForm> hub;
    std::unique_ptr<TMainForm> main;
    ~Program();
};

// showSplash: the hub shows modally for its 4 seconds before the main window is made.
std::unique_ptr<Program> startProgram(bool showSplash);
