// vocalo-sheetread FILE SHEET MAXROWS: reads one worksheet of a spreadsheet (or a text table, or
// one note type of a deck) and writes it to standard output as frames (SheetFrames.h). The
// program runs it as a process of its own under the limits set here, so a file that crashes or
// exhausts a reader ends only this process; the program sees a broken answer and says so.
#include "store/sheets/SheetFrames.h"

#include <sys/resource.h>
#include <QCoreApplication>
#include <cstdio>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

void limit(int resource, rlim_t value) {
    const rlimit l{value, value};
    setrlimit(resource, &l);
}

bool write(const QByteArray& frames) {
    return std::fwrite(frames.constData(), 1, size_t(frames.size()), stdout) ==
           size_t(frames.size());
}

}  // namespace

int main(int argc, char** argv) {
    // Memory for the largest sheet the limits let through, with room to parse it; CPU time far
    // beyond any real sheet; no file larger than a deck's unpacked collection (in the temporary
    // folder), no core dumps.
    if (!kAddressSanitizer) limit(RLIMIT_AS, rlim_t(3) << 30);
    limit(RLIMIT_CPU, 60);
    limit(RLIMIT_FSIZE, rlim_t(SheetLimit::kDeckBytes));
    limit(RLIMIT_CORE, 0);
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: vocalo-sheetread FILE SHEET MAXROWS\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int index = QByteArray(argv[2]).toInt();
    SheetReadLimits limits;
    limits.maxRows = std::clamp(QByteArray(argv[3]).toInt(), 0, SheetLimit::kRows);

    SheetProblem problem = SheetProblem::None;
    auto file = Spreadsheet::open(path, &problem);
    if (!file) return write(SheetFrames::problem(problem)) && std::fflush(stdout) == 0 ? 0 : 1;
    bool ok = write(SheetFrames::names(file->sheetNames()));
    SheetData data;
    problem = file->readSheet(index, limits, data);
    if (problem != SheetProblem::None) {
        ok = ok && write(SheetFrames::problem(problem));
    } else {
        ok = ok && write(SheetFrames::sheet(data));
        ok = ok && write(SheetFrames::rows(data));
        ok = ok && write(SheetFrames::end());
    }
    return ok && std::fflush(stdout) == 0 ? 0 : 1;
}
