// A process that exports the test course over and over into one folder, for the test that kills
// an export at a random moment. Usage: export_child PROGRAM_FOLDER OUT_FOLDER
#include "ExportCommand.h"
#include "core/ProgramFolder.h"
#include "store/Databases.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    ProgramFolder::setRoot(QString::fromLocal8Bit(argv[1]));
    const QString out = QString::fromLocal8Bit(argv[2]);
    QString printed;
    QTextStream o(&printed), e(&printed);
    for (;;) {
        for (const QStringList& args :
             {QStringList{"vocalo-export", "-o", out, "--in-order", "-j", "1", "现代西班牙语"},
              QStringList{"vocalo-export", "-o", out, "--in-order", "-j", "1", "-t",
                          "西班牙语会话"}}) {
            if (runExportCommand(args, o, e) != 0) return 1;
            Databases::instance().reset();
            printed.clear();
        }
    }
}
