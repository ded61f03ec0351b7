// Importing a 10,000-row .xlsx (three text columns) into a new unit of the user library,
// measured against openpyxl reading the same file in the same run:
//  - ours: open the package, read the sheet, turn the cells into texts, import in one
//    transaction (enciphering every word and meaning);
//  - openpyxl: load_workbook(read_only=True) and every row's values, timed inside Python (its
//    interpreter start is left out, which favours it) and as a whole process;
//  - the longest gap between GUI event-loop turns while the import runs on its worker thread,
//    and while the reading process (vocalo-sheetread) hands the whole sheet over its pipe.
// Beside them the floor of any reader: the sheet and its shared strings unpacked and parsed into
// a document, nothing made of them. Goal: ours (read + parse + import in one transaction) at
// least 20 times faster than openpyxl's read alone. Then the text table and deck part
// (TextDeckBench.cpp).
#include "TextDeckBench.h"
#include "XlsxBuilder.h"
#include "core/ProgramFolder.h"
#include "store/Databases.h"
#include "store/LibraryImport.h"
#include "store/Schema.h"
#include "store/sheets/SheetReadProcess.h"
#include "store/sheets/Spreadsheet.h"
#include "support/StallMeter.h"

#include <zip.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <pugixml.hpp>

namespace {

constexpr int kRows = 10000;

QString makeSheet(const QString& folder) {
    XlsxBook book;
    QVector<QStringList> rows{{"单词", "词性", "词意"}};
    for (int i = 1; i <= kRows; ++i)
        rows << QStringList{QStringLiteral("palabra número %1").arg(i), QStringLiteral("n."),
                            QStringLiteral("第%1个词的意思").arg(i)};
    book.sheets = {{QStringLiteral("单词"), sharedTextRows(rows, book.shared)}};
    const QString path = folder + QStringLiteral("/palabras.xlsx");
    if (!writeXlsx(path, book)) return {};
    return path;
}

// Read + import of the whole file into a new unit; the rows imported, or -1.
int readAndImport(const QString& path, const QString& unit, double* readMs, double* importMs) {
    QElapsedTimer t;
    t.start();
    SheetProblem problem = SheetProblem::None;
    auto file = Spreadsheet::open(path, &problem);
    SheetData sheet;
    if (!file || file->readSheet(0, {}, sheet) != SheetProblem::None) return -1;
    ImportPlan plan;
    plan.unit = unit;
    plan.skipFirst = true;
    plan.textColumn = 0;
    plan.partOfSpeechColumn = 1;
    plan.meaningColumn = 2;
    QVector<int> numbers;
    const QVector<QStringList> rows = LibraryImport::sheetRows(sheet, plan, &numbers);
    *readMs = t.nsecsElapsed() / 1e6;
    t.restart();
    const ImportResult result =
        LibraryImport::run(QStringLiteral("User_Data"), LibraryKind::words(),
                           StoreKeys::FieldKeys::builtIn(), plan, rows);
    *importMs = t.nsecsElapsed() / 1e6;
    return result.ok ? result.imported : -1;
}

// The floor: the worksheet and the shared strings unpacked and parsed, in ms; -1 on failure.
double unzipAndParseMs(const QString& path) {
    QElapsedTimer t;
    t.start();
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip) return -1;
    size_t rows = 0;
    for (const char* name : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
        zip_stat_t stat;
        zip_file_t* file = zip_stat(zip, name, 0, &stat) == 0 ? zip_fopen(zip, name, 0) : nullptr;
        if (!file) break;
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        const bool whole = zip_fread(file, bytes.data(), stat.size) == zip_int64_t(stat.size);
        zip_fclose(file);
        pugi::xml_document doc;
        if (!whole || !doc.load_buffer_inplace(bytes.data(), size_t(bytes.size()))) break;
        for (pugi::xml_node n = doc.document_element().last_child().first_child(); n;
             n = n.next_sibling())
            ++rows;
        for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling())
            ++rows;
    }
    zip_discard(zip);
    return rows > 0 ? t.nsecsElapsed() / 1e6 : -1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());
    Databases::instance().bind(QStringLiteral("User_Data"), QStringLiteral("Data/u_Data.dat"),
                               Databases::Access::Create);
    {
        QSqlDatabase db = Databases::instance().database(QStringLiteral("User_Data"));
        Schema::create(db, Schema::Kind::User);
    }
    const QString path = makeSheet(dir.path());
    if (path.isEmpty()) {
        std::fprintf(stderr, "could not write the sheet\n");
        return 1;
    }

    // Ours, best of three runs (each into a unit of its own).
    double best = 1e30, bestRead = 0, bestImport = 0;
    for (int run = 0; run < 3; ++run) {
        double readMs = 0, importMs = 0;
        const int imported =
            readAndImport(path, QStringLiteral("Bench%1").arg(run), &readMs, &importMs);
        if (imported != kRows) {
            std::fprintf(stderr, "import failed (%d rows)\n", imported);
            return 1;
        }
        if (readMs + importMs < best) {
            best = readMs + importMs;
            bestRead = readMs;
            bestImport = importMs;
        }
    }

    double floorBest = 1e30;
    for (int run = 0; run < 3; ++run) floorBest = std::min(floorBest, unzipAndParseMs(path));
    if (floorBest < 0) {
        std::fprintf(stderr, "could not unpack the sheet\n");
        return 1;
    }

    // openpyxl, best of three, timed inside Python and as a process.
    const QString script = QStringLiteral(
        "import sys, time, openpyxl\n"
        "t = time.perf_counter()\n"
        "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
        "rows = [list(r) for r in wb.worksheets[0].iter_rows(values_only=True)]\n"
        "print(len(rows), (time.perf_counter() - t) * 1000)\n");
    double pyBest = 1e30, pyProcessBest = 1e30;
    for (int run = 0; run < 3; ++run) {
        QProcess python;
        QElapsedTimer t;
        t.start();
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
        if (!python.waitForFinished(600000) || python.exitCode() != 0) {
            std::fprintf(stderr, "openpyxl failed (scripts/install-deps.sh installs it): %s\n",
                         python.readAllStandardError().constData());
            return 1;
        }
        pyProcessBest = std::min(pyProcessBest, t.nsecsElapsed() / 1e6);
        const QList<QByteArray> said = python.readAllStandardOutput().trimmed().split(' ');
        if (said.size() != 2 || said[0].toInt() != kRows + 1) {
            std::fprintf(stderr, "openpyxl read an unexpected sheet\n");
            return 1;
        }
        pyBest = std::min(pyBest, said[1].toDouble());
    }

    // The GUI thread while a worker imports the same rows.
    StallMeter meter;
    QEventLoop loop;
    double workerRead = 0, workerImport = 0;
    QThread* worker = QThread::create([&] {
        readAndImport(path, QStringLiteral("Worker"), &workerRead, &workerImport);
        Databases::instance().releaseThread();
    });
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    meter.start();
    worker->start();
    loop.exec();
    meter.stop();
    worker->wait();
    delete worker;

    // The GUI thread while the reading process reads the whole sheet and sends it back.
    StallMeter readMeter;
    SheetReadProcess reader;
    QObject::connect(&reader, &SheetReadProcess::done, &loop, &QEventLoop::quit);
    QElapsedTimer readClock;
    readClock.start();
    readMeter.start();
    reader.start(path, 0, SheetLimit::kRows);
    loop.exec();
    readMeter.stop();
    const double processMs = readClock.nsecsElapsed() / 1e6;
    if (reader.answer().problem != SheetProblem::None ||
        reader.answer().sheet.rows.size() != kRows + 1) {
        std::fprintf(stderr, "the reading process failed\n");
        return 1;
    }

    std::printf("import of %d rows from .xlsx: read %.1f ms + import %.1f ms = %.1f ms\n", kRows,
                bestRead, bestImport, best);
    std::printf("openpyxl reading the same file: %.1f ms inside Python, %.1f ms as a process\n",
                pyBest, pyProcessBest);
    std::printf(
        "floor: the sheet and its shared strings unpacked and parsed, %.1f ms (openpyxl "
        "/ floor %.1fx)\n",
        floorBest, pyBest / floorBest);
    std::printf("GOAL spreadsheet import: openpyxl read / our read+import %.1fx (goal >= 20x) %s\n",
                pyBest / best, pyBest / best >= 20 ? "met" : "NOT MET");
    std::printf("longest GUI event-loop gap during a worker import: %.1f ms wall, %.1f ms CPU\n",
                meter.longestMs(), meter.longestCpuMs());
    std::printf(
        "whole sheet through the reading process: %.1f ms; longest GUI gap %.1f ms wall, %.1f ms "
        "CPU (goal < 100 ms) %s\n",
        processMs, readMeter.longestMs(), readMeter.longestCpuMs(),
        readMeter.longestCpuMs() < 100 ? "met" : "NOT MET");
    const int status = benchTextAndDeck(dir.path());
    Databases::instance().reset();
    return status;
}
