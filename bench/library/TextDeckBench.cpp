// Reading a 10,000-row .csv against Python's csv module reading the same file in the same run
// (timed inside Python, which leaves its start-up out and favours it, and as a whole process;
// skipped when there is no python3), goal: ours at least 10 times faster. Then a 10,000-note
// .apkg (zstd-compressed collection, made here): read, and read + import, in this process and
// through the reading process.
#include "TextDeckBench.h"

#include "DeckBuilder.h"
#include "store/LibraryImport.h"
#include "store/sheets/SheetReadProcess.h"
#include "store/sheets/Spreadsheet.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

namespace {

// The .csv holds a header row plus kRows data rows, while the deck holds kRows notes and no
// header, so the expected row counts below differ by one.
constexpr int kRows = 10000;

// Opens and reads sheet 0 of path; the rows read, or -1.
int readOnce(const QString& path, SheetData& sheet, double* ms) {
    // The clock covers both opening the file and reading sheet 0. On failure, ms is left untouched
    // and -1 is returned.
    QElapsedTimer t;
    t.start();
    SheetProblem problem = SheetProblem::None;
    const auto file = Spreadsheet::open(path, &problem);
    if (!file || file->readSheet(0, {}, sheet) != SheetProblem::None) return -1;
    *ms = t.nsecsElapsed() / 1e6;
    // The count includes any header row, since nothing is skipped at this stage.
    return int(sheet.rows.size());
}

// Best of five reads. A single run that returns a count other than expected makes the whole result
// -1, so a failed read can never pass for a fast one.
double bestRead(const QString& path, int expected) {
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        SheetData sheet;
        double ms = 0;
        if (readOnce(path, sheet, &ms) != expected) return -1;
        best = std::min(best, ms);
    }
    return best;
}

double importMs(const QString& path, const QString& unit, bool skipFirst) {
    SheetData sheet;
    double readMs = 0;
    if (readOnce(path, sheet, &readMs) < 0) return -1;
    QElapsedTimer t;
    t.start();
    ImportPlan plan;
    plan.unit = unit;
    plan.skipFirst = skipFirst;
    plan.textColumn = 0;
    plan.partOfSpeechColumn = skipFirst ? 1 : -1;
    plan.meaningColumn = skipFirst ? 2 : 1;
    QVector<int> numbers;
    const QVector<QStringList> rows = LibraryImport::sheetRows(sheet, plan, &numbers);
    const ImportResult result =
        LibraryImport::run(QStringLiteral("User_Data"), LibraryKind::words(),
                           StoreKeys::FieldKeys::builtIn(), plan, rows);
    // The result is -1 unless exactly kRows rows were imported, so the .csv header must be the one
    // row dropped.
    return result.ok && result.imported == kRows ? readMs + t.nsecsElapsed() / 1e6 : -1;
}

// The call blocks in a local event loop until done fires. The figure is wall time from start to
// done, so it includes launching the reading process and sending the rows over the pipe.
double throughProcess(const QString& path, int expected) {
    SheetReadProcess reader;
    QEventLoop loop;
    QObject::connect(&reader, &SheetReadProcess::done, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    reader.start(path, 0, SheetLimit::kRows);
    loop.exec();
    const double ms = t.nsecsElapsed() / 1e6;
    return reader.answer().problem == SheetProblem::None &&
                   reader.answer().sheet.rows.size() == expected
               ? ms
               : -1;
}

// The meaning is quoted because it contains a comma. Without the quotes each row would split into
// four fields. arg() fills both %1 markers with i.
QString writeCsv(const QString& folder) {
    QByteArray csv = "单词,词性,词意\n";
    for (int i = 1; i <= kRows; ++i)
        csv += QStringLiteral("palabra número %1,n.,\"第%1个词的意思, 也可以这样说\"\n")
                   .arg(i)
                   .toUtf8();
    const QString path = folder + QStringLiteral("/palabras.csv");
    QFile file(path);
    // An empty path signals a failed open or a short write, and the caller checks for it.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size()) return {};
    return path;
}

// There is one note type (id 1) with two fields. The front carries markup and a sound tag, and the
// back has a line break, so the reader has more than plain text to handle.
QString writeDeck(const QString& folder) {
    Deck deck;
    deck.types = {{1, QStringLiteral("Vocabulario"), {"Palabra", "Significado"}}};
    for (int i = 1; i <= kRows; ++i)
        deck.notes << DeckNote{1,
                               {QStringLiteral("<b>palabra número %1</b>[sound:p%1.mp3]").arg(i),
                                QStringLiteral("第%1个词的意思<br>也可以这样说").arg(i)}};
    const QString path = folder + QStringLiteral("/mazo.apkg");
    return writeApkg(path, deck, DeckLayout::Newer) ? path : QString();
}

// Python's csv module over the file: {inside Python, as a process}, or {-1, -1} without it.
std::pair<double, double> pythonCsv(const QString& path) {
    // python3 is looked up on PATH. Any failure in any of the five runs (a 120 s timeout, a
    // nonzero exit, or output other than "rows ms" with kRows + 1 rows) gives up with {-1, -1}.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) return {-1, -1};
    const QString script = QStringLiteral(
        "import csv, sys, time\n"
        "t = time.perf_counter()\n"
        "with open(sys.argv[1], encoding='utf-8', newline='') as f:\n"
        "    rows = list(csv.reader(f))\n"
        "print(len(rows), (time.perf_counter() - t) * 1000)\n");
    double inside = 1e30, process = 1e30;
    for (int run = 0; run < 5; ++run) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(python, {QStringLiteral("-c"), script, path});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) return {-1, -1};
        process = std::min(process, t.nsecsElapsed() / 1e6);
        const QList<QByteArray> said = p.readAllStandardOutput().trimmed().split(' ');
        if (said.size() != 2 || said[0].toInt() != kRows + 1) return {-1, -1};
        inside = std::min(inside, said[1].toDouble());
    }
    return {inside, process};
}

}  // namespace

// Imports go through the "User_Data" alias, which the caller must already have bound to a file
// with the user schema. The return value is 1 if writing or any of the six measurements failed,
// otherwise 0. The Python comparison never affects it.
int benchTextAndDeck(const QString& folder) {
    const QString csv = writeCsv(folder);
    const QString apkg = writeDeck(folder);
    if (csv.isEmpty() || apkg.isEmpty()) {
        std::fprintf(stderr, "could not write the .csv or the .apkg\n");
        return 1;
    }
    const double csvRead = bestRead(csv, kRows + 1);
    const double csvImport = importMs(csv, QStringLiteral("Csv"), true);
    const double csvProcess = throughProcess(csv, kRows + 1);
    const double deckRead = bestRead(apkg, kRows);
    const double deckImport = importMs(apkg, QStringLiteral("Deck"), false);
    const double deckProcess = throughProcess(apkg, kRows);
    // All six figures are checked before anything is printed, so one failure prints no figures at
    // all.
    if (csvRead < 0 || csvImport < 0 || csvProcess < 0 || deckRead < 0 || deckImport < 0 ||
        deckProcess < 0) {
        std::fprintf(stderr, "reading or importing the .csv or the .apkg failed\n");
        return 1;
    }
    std::printf(
        "read of %d rows from .csv: %.2f ms; read + import %.1f ms; through the reading "
        "process %.1f ms\n",
        kRows, csvRead, csvImport, csvProcess);
    // The goal ratio is pyInside / csvRead. For example, 40 ms inside Python against a 4 ms read
    // gives 10.0x, which just meets the goal.
    const auto [pyInside, pyProcess] = pythonCsv(csv);
    if (pyInside < 0) {
        std::printf("Python's csv module: skipped (no python3)\n");
    } else {
        std::printf(
            "Python's csv module reading the same file: %.2f ms inside Python, %.1f ms as "
            "a process\n",
            pyInside, pyProcess);
        std::printf("GOAL csv read: Python csv read / our read %.1fx (goal >= 10x) %s\n",
                    pyInside / csvRead, pyInside / csvRead >= 10 ? "met" : "NOT MET");
        std::printf("ratio Python csv process / our read: %.1fx\n", pyProcess / csvRead);
    }
    std::printf(
        "read of %d notes from .apkg (zstd collection): %.1f ms; read + import %.1f ms; "
        "through the reading process %.1f ms\n",
        kRows, deckRead, deckImport, deckProcess);
    return 0;
}
