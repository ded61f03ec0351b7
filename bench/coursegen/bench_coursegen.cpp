// Builds the whole course three times into a temporary folder and prints the times:
//   cold        empty cache: every clip synthesized and encoded, every picture drawn;
//   warm        nothing changed: every output is up to date;
//   warm-fresh  a new program folder over the same cache: every file written, nothing made.
// Usage: bench_coursegen [COURSE_DIR] [--jobs N]
#include "CourseBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {

qint64 folderBytes(const QString& folder) {
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) total += QFileInfo(it.next()).size();
    return total;
}

bool run(const char* label, coursegen::BuildOptions options, double goalSeconds) {
    QElapsedTimer timer;
    timer.start();
    const coursegen::BuildResult result = coursegen::buildCourse(options);
    const double seconds = timer.elapsed() / 1000.0;
    if (!result.ok) {
        std::printf("%-11s FAILED\n%s\n", label, qPrintable(result.diagnostics.lines().join('\n')));
        return false;
    }
    std::printf(
        "%-11s %6.1f s  (goal < %.0f s)  %4d clips made of %d, %2d pictures drawn, "
        "%2lld files written\n",
        label, seconds, goalSeconds, result.clips.made, result.clips.requested, result.pictures,
        qint64(result.written.size()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int jobs = 0;
    const qsizetype jobsAt = args.indexOf("--jobs");
    if (jobsAt >= 0 && jobsAt + 1 < args.size()) {
        jobs = args[jobsAt + 1].toInt();
        args.remove(jobsAt, 2);
    }
    QTemporaryDir dir;
    coursegen::BuildOptions options;
    options.course = args.value(0, QStringLiteral(VOCALO_COURSE_DIR));
    options.out = QDir(dir.path()).filePath("program");
    options.cache = QDir(dir.path()).filePath("cache");
    options.jobs = jobs;
    std::printf("course %s, %d worker threads\n", qPrintable(options.course),
                jobs > 0 ? jobs : QThread::idealThreadCount());
    bool ok = run("cold", options, 120) && run("warm", options, 2);
    options.out = QDir(dir.path()).filePath("fresh");
    ok = ok && run("warm-fresh", options, 10);
    if (ok)
        std::printf("Data folder %.1f MB, cache %.1f MB\n",
                    folderBytes(QDir(options.out).filePath("Data")) / 1048576.0,
                    folderBytes(options.cache) / 1048576.0);
    return ok ? 0 : 1;
}
