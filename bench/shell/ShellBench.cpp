// Start-up and catalogue timings of the shell, each against a baseline measured in the same run:
//  - the main window shown (splash excluded) against a bare QMainWindow shown, with a profile of
//    its parts (hub form and the audio engine in it, main window, first show); the program's own
//    choice of sound device, whatever VOCALO_AUDIO says, as a learner starts it;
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
#include "widgets/Fonts.h"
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

// Sees the window's first paint event: the window and its children are drawn in the same turn.
class PaintWatch : public QObject {
  public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// Shows the window and runs the event loop until it has been exposed and drawn.
void showAndDraw(QWidget* w) {
    PaintWatch watch;
    w->installEventFilter(&watch);
    QTimer wake;  // the wait never outlives a lost expose
    wake.start(20);
    QElapsedTimer limit;
    limit.start();
    w->show();
    while (!watch.painted && limit.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    w->removeEventFilter(&watch);
}

// Wall time and the GUI thread's own CPU time (on a loaded machine the first also holds what
// other processes, the X server among them, ran meanwhile).
struct Shown {
    double wallMs, cpuMs;
};

Shown timeShown(const std::function<QWidget*()>& make) {
    QElapsedTimer clock;
    clock.start();
    const double cpu = StallMeter::threadCpuMs();
    QWidget* w = make();
    showAndDraw(w);
    const Shown shown{clock.nsecsElapsed() / 1e6, StallMeter::threadCpuMs() - cpu};
    delete w;
    QCoreApplication::processEvents();
    return shown;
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
    qunsetenv("VOCALO_AUDIO");
    QApplication app(argc, argv);
    installFontSubstitutes();  // the fonts the program draws with, as main() sets them
    QtDialogs dialogs;
    Dialogs::install(&dialogs);
    QTemporaryDir folder;
    ProgramFolder::setRoot(folder.path());
    makeCatalogue();

    // The program's start as main() runs it with the splash's four seconds left out: the hub form,
    // the sound device coming up while the splash would show, then the main window.
    // Each start is paired with a bare window shown just before it, and the ratio is the median
    // of the pairs' ratios, so that a slow spell of the machine weighs on both sides alike.
    std::vector<double> bare, ours, ratios, bareCpu, oursCpu, cpuRatios;
    for (int i = 0; i < 15; ++i) {
        const Shown plain = timeShown([] {
            auto* w = new QMainWindow;
            w->resize(1010, 700);
            return w;
        });
        QElapsedTimer clock;
        clock.start();
        const double cpu = StallMeter::threadCpuMs();
        auto hub = std::make_unique<TAboutForm>();
        const double hubMs = clock.nsecsElapsed() / 1e6;
        const double hubCpu = StallMeter::threadCpuMs() - cpu;
        hub->audio().backend();  // the splash
        const Shown main = timeShown([&hub] { return new TMainForm(*hub); });
        bare.push_back(plain.wallMs);
        ours.push_back(hubMs + main.wallMs);
        ratios.push_back(ours.back() / bare.back());
        bareCpu.push_back(plain.cpuMs);
        oursCpu.push_back(hubCpu + main.cpuMs);
        cpuRatios.push_back(oursCpu.back() / bareCpu.back());
    }
    std::printf(
        "GOAL 3 start-up to main window shown: %.1f ms (%.2f vs bare QMainWindow %.1f ms; "
        "GUI-thread CPU %.1f / %.1f ms, %.2f; target <= 1.25)\n",
        median(ours), median(ratios), median(bare), median(oursCpu), median(bareCpu),
        median(cpuRatios));

    // Where the start-up goes, part by part; the first show's parts are what it saves without them.
    std::vector<double> engine, device, hub, window;
    const char* parts[] = {"", "WorkAreaPan", "sFrameLookBar1", "sStatusBar1"};
    std::vector<double> shown[std::size(parts)];
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer clock;
        clock.start();
        auto alone = std::make_unique<AudioEngine>();
        engine.push_back(clock.nsecsElapsed() / 1e6);
        alone->backend();  // waits for the device
        device.push_back(clock.nsecsElapsed() / 1e6);
        alone.reset();  // its service thread's join is not start-up
        for (size_t p = 0; p < std::size(parts); ++p) {
            clock.restart();
            auto about = std::make_unique<TAboutForm>();
            if (p == 0) hub.push_back(clock.nsecsElapsed() / 1e6);
            about->audio().backend();  // the splash
            clock.restart();
            auto main = std::make_unique<TMainForm>(*about);
            if (p == 0) window.push_back(clock.nsecsElapsed() / 1e6);
            if (*parts[p]) main->findChild<QWidget*>(QLatin1String(parts[p]))->hide();
            clock.restart();
            showAndDraw(main.get());
            shown[p].push_back(clock.nsecsElapsed() / 1e6);
            main.reset();
            about.reset();
            QCoreApplication::processEvents();
        }
    }
    // A part's cost: the median of what each round saved without it, against the same round's
    // whole window.
    const auto saved = [&shown](size_t p) {
        std::vector<double> d;
        for (size_t i = 0; i < shown[0].size(); ++i) d.push_back(shown[0][i] - shown[p][i]);
        return median(d);
    };
    std::printf(
        "  profile: hub form %.1f ms (audio engine start alone %.1f ms on the GUI thread, its "
        "device ready after %.1f ms), main window built "
        "%.1f ms, first show %.1f ms (of it the first page %.1f, the navigation bar %.1f, the "
        "status bar %.1f)\n",
        median(hub), median(engine), median(device), median(window), median(shown[0]), saved(1),
        saved(2), saved(3));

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
