// Listening-file export of the course's two default lessons, three ways in one run: our export
// (clips in the output format are copied frame by frame), our decode-and-re-encode path, and
// decoding the same clips and pauses and encoding that PCM with the lame command. Beside them
// the part of ours that keeps the output durable: the same MP3 and LRC bytes written through a
// temporary file, fsync and rename. Goal: ours at least 200 times faster than decode + lame,
// for the short lesson as well as the long one.
// Usage: bench_export [runs]   (run from build/bin after coursegen has built the course)
#include "audio/AudioFileWriter.h"
#include "audio/AudioStream.h"
#include "components/BookDatabase.h"
#include "components/BookLesson.h"
#include "components/ListeningJob.h"
#include "core/AtomicFile.h"
#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "store/Databases.h"
#include "store/StoreKeys.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Each timed part starts on a quiet disk: the lame path leaves tens of MB of WAV behind whose
// writeback would otherwise land on the next part's fsync.
void settleDisk() {
    ::sync();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

class NoDialogs : public Dialogs {
  public:
    int message(const Message& m) override {
        std::fprintf(stderr, "%s\n", qPrintable(m.text));
        return Ok;
    }
    std::optional<QString> prompt(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFile(const FileRequest&) override { return {}; }
    QString saveFile(const FileRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lame path: the same clips and pauses decoded in the same order into one WAV, then the
// lame command encodes it at the output's settings. partsFrames: the decoded length of the
// parts, joins: how many there are.
double lamePath(BookLesson& lesson, const ListeningOptions& options, const QString& dir,
                const QString& lame, qint64* partsFrames, int* joins) {
    settleDisk();
    const auto start = Clock::now();
    const QByteArray lead = readFile(ProgramFolder::path("MuteData\\1.MP3"));
    const QByteArray pause =
        readFile(ProgramFolder::path(listening::pauseFile(options.pauseSeconds)));
    Pcm all;
    all.rate = 44100;
    all.channels = 2;
    *joins = -1;
    const auto add = [&all, joins](const QByteArray& bytes) {
        ++*joins;
        if (auto pcm = decodeMemory(bytes)) {
            const Pcm same = pcm::convert(*pcm, 44100, 2);
            all.samples.insert(all.samples.end(), same.samples.begin(), same.samples.end());
        }
    };
    add(lead);
    const auto voices = listening::itemVoices(options);
    for (int i = 0; i < int(lesson.items().size()); ++i) {
        for (Voice v : voices) {
            add(*lesson.clip(i, v));
            add(pause);
        }
    }
    *partsFrames = all.frames();
    const QString wav = dir + "/lame.wav";
    pcm::writeWav(wav, all);
    QProcess::execute(lame, {"--quiet", "-b", "128", "--cbr", "-m", "j", wav, dir + "/lame.mp3"});
    return msSince(start);
}

// The durable part of an export: its two files' bytes written anew through temporaries,
// fsync and rename, the folder synced once after both renames, as the export does.
double durableWriteMs(const QString& mp3, const QString& lrc, const QString& dir) {
    const QByteArray sound = readFile(mp3);
    const QByteArray lyrics = readFile(lrc);
    settleDisk();
    const auto start = Clock::now();
    AtomicFile first(dir + "/durable.mp3");
    if (first.open() && first.write(sound)) first.commit(AtomicFile::Folder::ByCaller);
    writeFileAtomically(dir + "/durable.lrc", lyrics);
    return msSince(start);
}

struct Lesson {
    MenuKind kind;
    const char* book;
    const char* lesson;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    Settings settings(ProgramFolder::path("Config.ini"));
    Databases::instance().setPassword(StoreKeys::databasePassword(settings));
    Databases::instance().bind("Menu_Data", "data\\m_Data.dat", Databases::Access::ReadOnly);
    const QString lame = QStandardPaths::findExecutable("lame");
    NoDialogs dialogs;
    QTemporaryDir dir;

    ListeningOptions options;
    options.spanishRepeats = 3;
    options.chineseRepeats = 1;
    options.pauseSeconds = 1;
    const Lesson lessons[] = {
        {MenuKind::Word, "现代西班牙语", "现代西班牙语第一册第01课"},
        {MenuKind::Sentence, "西班牙语会话", "问候-情景会话"},
    };
    for (const Lesson& l : lessons) {
        if (!openBookDatabase(dialogs, l.kind, l.book)) return 1;
        BookLesson lesson;
        if (!lesson.load(l.kind, l.lesson, StoreKeys::FieldKeys::from(settings)) ||
            lesson.items().empty()) {
            std::fprintf(stderr, "lesson %s not found\n", l.lesson);
            return 1;
        }
        std::vector<double> ours, reencode, theirs, durable;
        qint64 partsFrames = 0;
        int joins = 0;
        ListeningOutcome outcome;
        for (int r = 0; r < runs; ++r) {
            for (bool all : {false, true}) {
                ListeningRequest request;
                request.mp3Path = dir.filePath(all ? "reencode.mp3" : "ours.mp3");
                request.lrcPath = dir.filePath("out.lrc");
                request.lesson = l.lesson;
                request.book = l.book;
                request.options = options;
                request.pauseFolder = ProgramFolder::root();
                request.reencodeAll = all;
                const std::atomic<bool> never{false};
                settleDisk();
                const auto start = Clock::now();
                ListeningJob job(request, lesson.items(), lesson);
                const ListeningOutcome o = job.run(never);
                if (!all) outcome = o;
                (all ? reencode : ours).push_back(msSince(start));
            }
            durable.push_back(
                durableWriteMs(dir.filePath("ours.mp3"), dir.filePath("out.lrc"), dir.path()));
            if (!lame.isEmpty())
                theirs.push_back(lamePath(lesson, options, dir.path(), lame, &partsFrames, &joins));
        }
        std::printf("%s (%zu items, %.1f s of audio, Spanish x3, Chinese x1, pause 1 s):\n",
                    l.lesson, lesson.items().size(), double(outcome.lengthMs) / 1000);
        std::printf(
            "  our export %.1f ms (its MP3 and LRC bytes alone, written through temporaries, "
            "fsync and rename: %.1f ms), our re-encode path %.1f ms",
            median(ours), median(durable), median(reencode));
        if (theirs.empty()) {
            std::printf("; lame command not found, no ratios\n");
            continue;
        }
        const double lameMs = median(theirs);
        std::printf(", decode + lame command %.1f ms\n", lameMs);
        if (const auto decoded = decodeFile(dir.filePath("ours.mp3"))) {
            const double diffMs = double(decoded->frames() - partsFrames) * 1000 / 44100;
            std::printf(
                "  decoded length %.3f s, the parts decoded one by one %.3f s: %+.1f ms over %d "
                "joins, %.1f ms per join (goal <= 26.1 ms, one frame)\n",
                double(decoded->frames()) / 44100, double(partsFrames) / 44100, diffMs, joins,
                diffMs / std::max(joins, 1));
        }
        const double ratio = lameMs / median(ours);
        std::printf(
            "  ratio lame/re-encode %.2f (goal >= 0.9); the durable write alone is %.0f%% of our "
            "export\n",
            lameMs / median(reencode), 100 * median(durable) / median(ours));
        std::printf("GOAL export %s: decode + lame / our export %.0fx (goal >= 200x) %s\n",
                    l.lesson, ratio, ratio >= 200 ? "met" : "NOT MET");
    }
    return 0;
}
