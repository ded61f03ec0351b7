// A process that imports rows into the user database of a program folder, for the test that
// kills an import half-way. Usage: import_child FOLDER ROWS [stop]; with "stop" it prints
// "halfway" once half the rows are in and then waits for its end.
#include "core/ProgramFolder.h"
#include "store/Databases.h"
#include "store/LibraryImport.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    ScriptedDialogs dialogs;
    ProgramFolder::setRoot(QString::fromLocal8Bit(argv[1]));
    Databases::instance().bind("User_Data", "Data/u_Data.dat", Databases::Access::ReadWrite);
    const int count = QByteArray(argv[2]).toInt();
    const bool stop = argc > 3;
    QVector<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows << QStringList{QStringLiteral("palabra %1").arg(i), QStringLiteral("n."),
                            QStringLiteral("词 %1").arg(i)};
    ImportPlan plan;
    plan.unit = QStringLiteral("Importada");
    plan.perGroup = 50;
    plan.textColumn = 0;
    plan.partOfSpeechColumn = 1;
    plan.meaningColumn = 2;
    const ImportResult result =
        LibraryImport::run("User_Data", LibraryKind::words(), StoreKeys::FieldKeys::builtIn(), plan,
                           rows, [stop](int done, int total) {
                               if (stop && done * 2 >= total) {
                                   std::puts("halfway");
                                   std::fflush(stdout);
                                   std::getchar();  // the test kills the process here
                               }
                               return true;
                           });
    std::printf("imported %d\n", result.imported);
    return result.ok ? 0 : 1;
}
