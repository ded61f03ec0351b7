// Start-up and catalogue timings of the shell, each against a baseline measured in the same run:
//  - the main window shown (splash excluded) against a bare QMainWindow shown, with a profile of
//    its parts (hub form and the audio engine in it, main window, first show);
//  - a catalogue of 50 books × 20 units × 30 lessons rebuilt, a book and a unit opened: the
//    longest time the GUI thread went without running its event loop.
#include "audio/AudioEngine.h"
#include "core/ProgramFolder.h"
#include "shell/CatalogueMenus.h"
#include "shell/Startup.h"
#include "shell/TAboutForm.h"
#include "shell/TMainForm.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "support/StallMeter.h"
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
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
        "GOAL 3 start-up to main window shown: %.1f ms (%.2f vs bare QMainWindow %.1f ms, "
        "target <= 1.5)\n",
        median(ours), median(ours) / median(bare), median(bare));

    // Where the start-up goes, part by part.
    std::vector<double> engine, hub, window, shown;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer clock;
        clock.start();
        auto alone = std::make_unique<AudioEngine>();
        engine.push_back(clock.nsecsElapsed() / 1e6);
        alone.reset();  // its service thread's join is not start-up
        clock.restart();
        auto about = std::make_unique<TAboutForm>();
        hub.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        auto main = std::make_unique<TMainForm>(*about);
        window.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        main->show();
        QCoreApplication::processEvents();
        shown.push_back(clock.nsecsElapsed() / 1e6);
        main.reset();
        about.reset();
        QCoreApplication::processEvents();
    }
    std::printf(
        "  profile: hub form %.1f ms (audio engine start alone %.1f ms), main window built "
        "%.1f ms, first show with the first page %.1f ms\n",
        median(hub), median(engine), median(window), median(shown));

    // Catalogue rebuild with a heartbeat on the GUI thread measuring its longest stall.
    auto program = startProgram(false);
    program->main->show();
    // The window's first layout and paint are start-up, not the rebuild: let them pass.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    CatalogueMenus& menus = program->main->catalogue();
    StallMeter meter;
    QElapsedTimer clock;
    bool done = false;
    QObject::connect(&menus, &CatalogueMenus::rebuilt, [&] { done = true; });
    clock.start();
    meter.start();
    menus.rebuild(MenuKind::Word);
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double total = clock.nsecsElapsed() / 1e6;
    // Opening a book and one of its units: each fills its own items on the GUI thread.
    QElapsedTimer open;
    open.start();
    QMenu* book = menus.menu(MenuKind::Word)->actions().value(0)->menu();
    emit book->aboutToShow();
    const double openBook = open.nsecsElapsed() / 1e6;
    open.restart();
    emit book->actions().value(0)->menu()->aboutToShow();
    const double openUnit = open.nsecsElapsed() / 1e6;
    meter.stop();
    const double stall = std::max({meter.longestMs(), openBook, openUnit});
    const double stallCpu = std::max({meter.longestCpuMs(), openBook, openUnit});
    std::printf(
        "GOAL 4 longest GUI stall in the catalogue 50x20x30 rebuild: %.1f ms wall, %.1f ms "
        "GUI-thread CPU (%.2f / %.2f vs one 16 ms frame, target <= 1)\n",
        stall, stallCpu, stall / 16.0, stallCpu / 16.0);
    std::printf(
        "  rebuild total %.1f ms on the worker; a book opened in %.1f ms, a unit in %.1f "
        "ms\n",
        total, openBook, openUnit);
    program.reset();
    Databases::instance().reset();
    return 0;
}
