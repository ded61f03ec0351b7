#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Vocalo西班牙语"));
    QtDialogs dialogs;
    Dialogs::install(&dialogs);
    Settings settings(ProgramFolder::path(QStringLiteral("Config.ini")));
    Settings::setInstance(&settings);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vocalo西班牙语"));
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
