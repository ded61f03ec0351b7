// Start-up and catalogue timings of the shell, each against a baseline measured in the same run:
//  - the main window shown (splash excluded) against a bare QMainWindow shown;
//  - a catalogue of 50 books × 20 units × 30 lessons rebuilt: total time and the longest time the
//    GUI thread went without running its event loop.
#include "core/ProgramFolder.h"
#include "shell/CatalogueMenus.h"
#include "shell/Startup.h"
#include "shell/TMainForm.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timeShown(const std::function<QWidget*()>& make) {
    QElapsedTimer clock;
    clock.start();
    QWidget* w = make();
    w->show();
    QCoreApplication::processEvents();
    const double ms = clock.nsecsElapsed() / 1e6;
    delete w;
    QCoreApplication::processEvents();
    return ms;
}

void makeCatalogue() {
    Databases::instance().bind("Build", "Data\\m_Data.dat", Databases::Access::Create);
    {
        QSqlDatabase db = Databases::instance().database("Build");
        Schema::create(db, Schema::Kind::Catalogue);
        db.transaction();
        QSqlQuery q(db);
        for (int b = 0; b < 50; ++b) {
            const QString book = QString("书%1").arg(b);
            q.exec(QString("insert into TB_cBook values ('%1', 'b%2.dat')").arg(book).arg(b));
            for (int u = 0; u < 20; ++u) {
                const QString unit = QString("%1单元%2").arg(book).arg(u);
                q.exec(QString("insert into TB_cUnit values ('%1', '%2')").arg(book, unit));
                for (int l = 0; l < 30; ++l)
                    q.exec(QString("insert into TB_cLesson values ('%1', '%2第%3课')")
                               .arg(unit, unit)
                               .arg(l));
            }
        }
        db.commit();
    }
    Databases::instance().release("Build");
    // An empty user library, so the walk finds its tables.
    Databases::instance().bind("Build", "Data\\u_Data.dat", Databases::Access::Create);
    {
        QSqlDatabase db = Databases::instance().database("Build");
        Schema::create(db, Schema::Kind::User);
    }
    Databases::instance().release("Build");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("VOCALO_AUDIO", "null");
    QApplication app(argc, argv);
    QtDialogs dialogs;
    Dialogs::install(&dialogs);
    QTemporaryDir folder;
    ProgramFolder::setRoot(folder.path());
    makeCatalogue();

    std::vector<double> bare, ours;
    for (int i = 0; i < 7; ++i) {
        bare.push_back(timeShown([] {
            auto* w = new QMainWindow;
            w->resize(1010, 700);
            return w;
        }));
        std::unique_ptr<Program> program;
        ours.push_back(timeShown([&program] {
            program = startProgram(false);
            return program->main.release();
        }));
        program.reset();
    }
    std::printf(
        "start-up to main window shown: bare %.1f ms, ours %.1f ms, ratio %.2f (goal <= 3)\n",
        median(bare), median(ours), median(ours) / median(bare));

    // Catalogue rebuild with a heartbeat on the GUI thread measuring its longest stall.
    auto program = startProgram(false);
    program->main->show();
    CatalogueMenus& menus = program->main->catalogue();
    QElapsedTimer clock, beat;
    double longest = 0;
    QTimer heartbeat;
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longest = std::max(longest, beat.nsecsElapsed() / 1e6);
        beat.restart();
    });
    bool done = false;
    QObject::connect(&menus, &CatalogueMenus::rebuilt, [&] { done = true; });
    clock.start();
    beat.start();
    heartbeat.start();
    menus.rebuild(MenuKind::Word);
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double total = clock.nsecsElapsed() / 1e6;
    // Opening one book fills its 20 units and 600 lessons: also a GUI-thread step.
    QElapsedTimer open;
    open.start();
    emit menus.menu(MenuKind::Word)->actions().value(0)->menu()->aboutToShow();
    const double openBook = open.nsecsElapsed() / 1e6;
    heartbeat.stop();
    std::printf(
        "catalogue 50x20x30 rebuild: total %.1f ms, longest GUI stall %.1f ms, first book "
        "opened in %.1f ms (goal <= 50 ms)\n",
        total, std::max(longest, openBook), openBook);
    program.reset();
    Databases::instance().reset();
    return 0;
}
