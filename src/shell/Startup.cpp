/*
 * Builds the hub form first, optionally runs its splash modally, then makes the main window over
 * that hub.
 */
#include "shell/Startup.h"

#include "shell/TAboutForm.h"
#include "shell/TMainForm.h"

#include <QApplication>

Program::~Program() {
    // The main window is destroyed before the hub it was built on.
    main.reset();
    hub.reset();
}

std::unique_ptr<Program> startProgram(bool showSplash) {
    QApplication::setApplicationName(QStringLiteral("Vocalo西班牙语"));
    auto program = std::make_unique<Program>();
    program->hub = std::make_unique<TAboutForm>();
    if (showSplash) program->hub->exec();
    program->main = std::make_unique<TMainForm>(*program->hub);
    return program;
}
