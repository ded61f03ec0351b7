// Loading a lesson into a working table must stay linear in the number of words: the per-row
// cost at 2,000 rows is compared with the per-row cost at 20 rows in the same run.
#include "core/ProgramFolder.h"
#include "store/Databases.h"
#include "store/OrderedCopy.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "store/WorkingTable.h"
#include "store/WorkingTableScripts.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {

const QStringList kScript = WorkingTableScripts::words();

// A word book with one lesson of each benchmarked size, once with clips of a typical 12 KB each
// and once with text only (lessons "C<size>" and "T<size>").
void makeSource() {
    Databases::instance().bind("Word_Data", "Data\\bench.dat", Databases::Access::Create);
    QSqlDatabase db = Databases::instance().database("Word_Data");
    Schema::create(db, Schema::Kind::WordBook);
    QSqlQuery insert(db);
    db.transaction();
    insert.prepare("INSERT INTO TB_Word VALUES (?,?,?,?,?,?,?,?,?)");
    for (int size : {20, 2000}) {
        for (const char* kind : {"C", "T"}) {
            const QByteArray clip(kind[0] == 'C' ? 12 * 1024 : 0, 'x');
            for (int i = 0; i < size; ++i) {
                for (const QVariant& v :
                     {QVariant(QString("A1B2C3D4E5F60718%1").arg(i)), QVariant("[ˈpa.la.βɾa]"),
                      QVariant("f."), QVariant(QString("9A8B7C6D5E4F3021%1").arg(i)),
                      QVariant(clip), QVariant(clip), QVariant(kind + QString::number(size)),
                      QVariant("U"), QVariant("B")})
                    insert.addBindValue(v);
                insert.exec();
            }
        }
    }
    db.commit();
}

void LoadLesson(benchmark::State& state, const char* kind) {
    const int size = static_cast<int>(state.range(0));
    WorkingTable table("WordTemp");
    for (auto _ : state) {
        Query source("Word_Data", {"select *", "From TB_Word", "Where Lesson=:dept1"});
        source.setParam("dept1", kind + QString::number(size));
        source.open();
        QList<int> order;
        for (int i = 1; i <= source.recordCount(); ++i) order << i;
        std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
        table.create(kScript);
        copyRowsInOrder(source, order, table, [](const QSqlRecord& r) {
            return QVariantMap{
                {"DanCi", r.value("DanCi")},       {"YinBiao", r.value("YinBiao")},
                {"CiXing", r.value("CiXing")},     {"CiYi", r.value("CiYi")},
                {"Sound_Vq", r.value("Sound_Vq")}, {"Sound_Chi", r.value("Sound_Chi")},
                {"Lesson", r.value("Lesson")},     {"GD_Flag", "0"}};
        });
        benchmark::DoNotOptimize(table.recordCount());
    }
}
BENCHMARK_CAPTURE(LoadLesson, with_clips, "C")->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadLesson, text_only, "T")->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

// Prints the per-row cost of each size and their ratio after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            const int rows = run.run_name.args == "2000" ? 2000 : 20;
            perRow_[{run.run_name.function_name, rows}] = run.GetAdjustedRealTime() * 1000.0 / rows;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [key, small] : perRow_) {
            if (key.second != 20 || !perRow_.count({key.first, 2000})) continue;
            const double large = perRow_[{key.first, 2000}];
            std::printf(
                "%s: per-row load cost 20 rows %.1f us, 2000 rows %.1f us, ratio %.2f (goal <= "
                "2)\n",
                key.first.c_str(), small, large, large / small);
        }
    }

  private:
    std::map<std::pair<std::string, int>, double> perRow_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    ProgramFolder::setRoot(folder.path());
    makeSource();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Databases::instance().reset();
    return 0;
}
