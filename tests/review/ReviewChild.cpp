// Grades words into the learner's library of a program folder and then waits to be killed.
// Usage: review_child FOLDER COUNT; prints "graded N" after each verdict returns.
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "review/ReviewRecorder.h"
#include "store/Databases.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    ProgramFolder::setRoot(QString::fromLocal8Bit(argv[1]));
    Databases::instance().bind("User_Data", "Data/u_Data.dat", Databases::Access::ReadWrite);
    Databases::instance().bind("Word_Data", "Data\\u_Data.dat", Databases::Access::ReadWrite);
    Settings settings(QString::fromLocal8Bit(argv[1]) + "/Config.ini");
    review::ReviewRecorder recorder("User_Data", settings);
    const int count = QByteArray(argv[2]).toInt();
    for (int i = 1; i <= count; ++i) {
        recorder.verdict({review::Source::Dictation,
                          "Word_Data",
                          QStringLiteral("palabra %1").arg(i),
                          {i % 2 == 0, false, 1000}});
        std::printf("graded %d\n", i);
        std::fflush(stdout);
    }
    std::getchar();  // the test kills the process here
    return 0;
}
