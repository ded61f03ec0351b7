// A process that saves the word learning frame's drill over and over, alternately 5 and 2,000
// words, for the test that kills it between the saved table and the keys.
// Usage: progress_child PROGRAM_FOLDER
#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "frames/words/WordProgress.h"
#include "store/Databases.h"
#include "store/WorkingTable.h"
#include "store/WorkingTableScripts.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    ProgramFolder::setRoot(QString::fromLocal8Bit(argv[1]));
    Databases::instance().bind("UnFinishedDB", "data\\TempDB.dat", Databases::Access::Create,
                               false);
    Settings settings(ProgramFolder::path("Config.ini"));
    WordProgress progress(WordProgress::Frame::Learning, settings, Dialogs::instance());
    WorkingTable table("WordTemp");
    for (int i = 0;; ++i) {
        if (!table.create(WorkingTableScripts::words())) return 1;
        const int count = i % 2 ? 2000 : 5;
        const int danCi = int(table.fields().indexOf("DanCi"));
        std::vector<WorkingTable::SourceRow> rows;
        rows.resize(size_t(count));
        for (int r = 0; r < count; ++r) {
            rows[size_t(r)].values.resize(table.fields().size());
            rows[size_t(r)].values[danCi] = QStringLiteral("palabra %1").arg(r);
        }
        if (!table.appendRows(std::move(rows), nullptr)) return 1;
        progress.save(3, table);
        if (i == 1) {
            std::puts("saving");
            std::fflush(stdout);
        }
    }
}
