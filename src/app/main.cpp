/*
 * Builds the Qt application, sets font substitutes and Qt translations, installs Qt-backed
 * dialogs, registers each family of frames, then starts the program and shows its main window
 * until the event loop ends.
 */
#include "frames/docs/DocFrames.h"
#include "frames/export/ExportFrames.h"
#include "frames/games/GameFrames.h"
#include "frames/library/LibraryFrames.h"
#include "frames/review/ReviewFrames.h"
#include "frames/readtran/ReadTranFrames.h"
#include "frames/sentences/SentenceFrames.h"
#include "frames/speaking/SpeakingFrames.h"
#include "frames/stats/StatsFrames.h"
#include "frames/words/WordFrames.h"
#include "shell/Startup.h"
#include "shell/TMainForm.h"
#include "widgets/Fonts.h"
#include "widgets/QtDialogs.h"
#include "widgets/QtTranslations.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Ties the window to the menu entry (vocalo.desktop) and so to its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("vocalo"));
    installFontSubstitutes();
    installQtTranslations();
    // The dialogs live on main's stack and are installed by address; they stay valid because main
    // returns only after the event loop has ended.
    QtDialogs dialogs;
    Dialogs::install(&dialogs);
    registerWordFrames();
    registerDocFrames();
    registerExportFrames();
    registerLibraryFrames();
    registerReadTranFrames();
    registerSpeakingFrames();
    registerSentenceFrames();
    registerGameFrames();
    registerReviewFrames();
    registerStatsFrames();
    auto program = startProgram(true);
    program->main->show();
    return QApplication::exec();
}
