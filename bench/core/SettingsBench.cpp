// Settings reads: one read of a parsed, unchanged Config.ini against the old cost of opening and
// parsing the file for every read (the baseline, measured in the same run), for a typical file
// (~200 keys) and a large one (4 MB, the limit). Opening a lesson makes about 100 reads.
#include "core/Dialogs.h"
#include "core/IniText.h"
#include "core/Settings.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// A settings file of about the given size, keys spread over the known sections.
QString makeFile(const QString& name, qint64 bytes) {
    const QString path = folder().filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    const char* sections[] = {"SystemSet", "WordSteno", "WordReview", "Sentence", "VoiceOut"};
    for (int s = 0; f.size() < bytes; ++s) {
        f.write(QByteArray("[") + sections[s % 5] + QByteArray::number(s / 5) + "]\r\n");
        for (int k = 0; k < 40 && f.size() < bytes; ++k)
            f.write("Key" + QByteArray::number(k) + "=现代西班牙语第一册第" +
                    QByteArray::number(k) + "课\r\n");
    }
    f.write("[WordSteno]\r\nJGTime=3\r\n");
    return path;
}

// The old way: every read opened and parsed the whole file.
int readByParsing(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return IniText::parse(f.readAll()).value("WordSteno", "JGTime").value_or("0").toInt();
}

void BM_ReadParsedEachTime(benchmark::State& state, qint64 bytes) {
    const QString path = makeFile(QStringLiteral("parse%1.ini").arg(bytes), bytes);
    for (auto _ : state) benchmark::DoNotOptimize(readByParsing(path));
}

void BM_ReadKeptInMemory(benchmark::State& state, qint64 bytes) {
    const QString path = makeFile(QStringLiteral("kept%1.ini").arg(bytes), bytes);
    Settings settings(path);
    for (auto _ : state) benchmark::DoNotOptimize(settings.readInteger("WordSteno", "JGTime", 0));
}

// A write followed by a read: the file is written and stamped, not parsed again.
void BM_WriteThenRead(benchmark::State& state) {
    const QString path = makeFile(QStringLiteral("write.ini"), 8 * 1024);
    Settings settings(path);
    int i = 0;
    for (auto _ : state) {
        settings.writeInteger("WordSteno", "RecordWZ", ++i);
        benchmark::DoNotOptimize(settings.readInteger("WordSteno", "RecordWZ", 0));
    }
}

// The click that froze the window for two minutes: the first read of a 100 MB Config.ini, which
// is now set aside unread (the message is answered at once here).
void BM_FirstReadOf100MBFile(benchmark::State& state) {
    const QString path = folder().filePath(QStringLiteral("huge.ini"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path + ".bad");
        {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("[SystemSet]\r\nSkinColor=3\r\n");
            f.resize(100LL * 1024 * 1024);
        }
        state.ResumeTiming();
        Settings settings(path);
        benchmark::DoNotOptimize(settings.readInteger("SystemSet", "SkinColor", 0));
    }
}

// Answers every message at once, so the benchmark measures the program, not a person.
class SilentDialogs final : public Dialogs {
  public:
    int message(const Message&) override { return Ok; }
    std::optional<QString> prompt(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFile(const FileRequest&) override { return {}; }
    QString saveFile(const FileRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

BENCHMARK_CAPTURE(BM_ReadParsedEachTime, typical_8KB, 8 * 1024);
BENCHMARK_CAPTURE(BM_ReadKeptInMemory, typical_8KB, 8 * 1024);
BENCHMARK_CAPTURE(BM_ReadParsedEachTime, limit_4MB, 4 * 1024 * 1024 - 1024)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadKeptInMemory, limit_4MB, 4 * 1024 * 1024 - 1024);
BENCHMARK(BM_WriteThenRead);
BENCHMARK(BM_FirstReadOf100MBFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SilentDialogs dialogs;
    Dialogs::install(&dialogs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
