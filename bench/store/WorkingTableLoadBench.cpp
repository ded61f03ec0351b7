// Opening a word lesson, measured against baselines in the same run:
//  - per-row cost of a 2,000-word lesson against a 20-word one, both with two 12 KB clips a word;
//  - the 2,000-word lesson opened against a plain SELECT of the same rows without their clips;
//  - the longest time the GUI thread goes without an event-loop turn while the lesson opens.
#include "components/WordLesson.h"
#include "core/ProgramFolder.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StoreKeys.h"
#include "store/WorkingTable.h"
#include "support/StallMeter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

namespace {

const StoreKeys::FieldKeys kKeys = StoreKeys::FieldKeys::builtIn();

// A word book with a lesson "L20" of 20 words and "L2000" of 2,000, each word with enciphered
// texts and two 12 KB clips, rows of the two lessons interleaved as a book built unit by unit.
void makeBook() {
    Databases::instance().bind("Word_Data", "Data\\bench.dat", Databases::Access::Create);
    QSqlDatabase db = Databases::instance().database("Word_Data");
    Schema::create(db, Schema::Kind::WordBook);
    QSqlQuery insert(db);
    db.transaction();
    insert.prepare(
        "INSERT INTO TB_Word (DanCi, YinBiao, CiXing, CiYi, Sound_Vq, Sound_Chi, Lesson, Unit, "
        "Book) VALUES (?,?,?,?,?,?,?,?,?)");
    const QByteArray clip(12 * 1024, 'x');
    for (int i = 0; i < 2000; ++i) {
        for (const char* lesson : {"L20", "L2000"}) {
            if (i >= 20 && qstrcmp(lesson, "L20") == 0) continue;
            for (const QVariant& v :
                 {QVariant(StoreKeys::encipher(StoreKeys::Field::DanCi, QString("palabra%1").arg(i),
                                               kKeys)),
                  QVariant("[pa.ˈla.βɾa]"), QVariant("f."),
                  QVariant(StoreKeys::encipher(StoreKeys::Field::CiYi, QString("单词第%1个").arg(i),
                                               kKeys)),
                  QVariant(clip), QVariant(clip), QVariant(lesson), QVariant("第一单元"),
                  QVariant("现代西班牙语")})
                insert.addBindValue(v);
            insert.exec();
        }
    }
    db.commit();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Medians of wall time and of the thread's own CPU time (on a loaded machine the wall time
// also holds what other processes ran meanwhile).
struct Timing {
    double wallMs, cpuMs;
};

Timing timedBoth(int runs, const std::function<void()>& work) {
    std::vector<double> ms, cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = StallMeter::threadCpuMs();
        work();
        cpu.push_back(StallMeter::threadCpuMs() - cpuStart);
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    return {median(ms), median(cpu)};
}

double timed(int runs, const std::function<void()>& work) {
    return timedBoth(runs, work).wallMs;
}

// The text fields of a lesson read and dropped: the floor of any load.
int plainSelect(const QString& lesson) {
    QSqlQuery q(Databases::instance().database("Word_Data"));
    q.setForwardOnly(true);
    q.prepare(
        "select rowid, DanCi, YinBiao, CiXing, CiYi, Lesson, Unit, Book From TB_Word "
        "Where Lesson=?");
    q.addBindValue(lesson);
    q.exec();
    int n = 0;
    while (q.next()) {
        for (int i = 0; i < 8; ++i) n += q.value(i).isValid();
    }
    return n;
}

// The longest stall of the event loop while work runs from it: wall and GUI-thread CPU time.
std::pair<double, double> longestStall(const std::function<void()>& work) {
    StallMeter meter;
    bool done = false;
    QTimer::singleShot(5, [&] {
        work();
        done = true;
    });
    meter.start();
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents();  // the turn after the work
    return {meter.longestMs(), meter.longestCpuMs()};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    ProgramFolder::setRoot(folder.path());
    makeBook();
    WorkingTable table("WordTemp");
    const auto load = [&table](const char* lesson) {
        return [&table, lesson] {
            WordLesson::load(table, lesson, true, WordLesson::Variant::Learning, kKeys);
        };
    };
    // Warm the file cache and the converters once.
    load("L2000")();
    plainSelect("L2000");

    const int runs = 31;
    const double small = timed(runs * 4, load("L20")) / 20;
    // Interleaved, so both see the same load of the machine.
    std::vector<Timing> loads, selects;
    for (int i = 0; i < runs; ++i) {
        loads.push_back(timedBoth(1, load("L2000")));
        selects.push_back(timedBoth(1, [] { plainSelect("L2000"); }));
    }
    const auto medianOf = [](const std::vector<Timing>& t) {
        std::vector<double> wall, cpu;
        for (const Timing& one : t) {
            wall.push_back(one.wallMs);
            cpu.push_back(one.cpuMs);
        }
        return Timing{median(wall), median(cpu)};
    };
    const Timing largeRun = medianOf(loads);
    const Timing selectRun = medianOf(selects);
    const double large = largeRun.wallMs / 2000;
    const double select = selectRun.wallMs;
    const double open = largeRun.wallMs;
    std::printf(
        "GOAL 2 lesson load per row with clips: 20 rows %.1f us, 2000 rows %.1f us (%.2f "
        "vs 20 rows, target <= 1.2)\n",
        small * 1000, large * 1000, large / small);
    std::printf(
        "GOAL 2 2000-word lesson opened: %.2f ms (%.2f vs plain SELECT without clips "
        "%.2f ms; GUI-thread CPU %.2f / %.2f ms, %.2f, target <= 1.5)\n",
        open, open / select, select, largeRun.cpuMs, selectRun.cpuMs,
        largeRun.cpuMs / selectRun.cpuMs);
    // A clip is read when asked for: one row by key.
    table.moveTo(1000);
    const double clip = timed(runs * 4, [&table] { table.blob("Sound_Vq"); });
    std::printf("  one clip fetched by key: %.3f ms\n", clip);

    std::vector<double> stalls, stallsCpu;
    for (int i = 0; i < 5; ++i) {
        const auto [wall, cpu] = longestStall(load("L2000"));
        stalls.push_back(wall);
        stallsCpu.push_back(cpu);
    }
    std::printf(
        "GOAL 4 longest GUI stall opening a 2000-word lesson: %.1f ms wall, %.1f ms "
        "GUI-thread CPU, medians of 5 (%.2f / %.2f vs one 16 ms frame, target <= 1)\n",
        median(stalls), median(stallsCpu), median(stalls) / 16.0, median(stallsCpu) / 16.0);
    table.close();
    Databases::instance().reset();
    return 0;
}
