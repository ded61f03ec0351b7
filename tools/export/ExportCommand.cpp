/*
 * Turns the command line into one export run: options not given fall back to the [VoiceOut]
 * section of Config.ini, the book and lessons are checked against the menu database, and the
 * output folder is probed before any work starts. A fixed pool of threads then shares the lesson
 * list through an atomic index, each thread exporting whole lessons with `exportLesson` and
 * printing one progress line per lesson under a mutex. `Job` is built once, before the threads
 * start, and is only read afterwards.
 */
#include "ExportCommand.h"

#include "components/BookDatabase.h"
#include "components/BookLesson.h"
#include "components/ExportNaming.h"
#include "components/ListeningJob.h"
#include "components/OutputLocation.h"
#include "core/Dialogs.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "store/Databases.h"
#include "store/Query.h"
#include "store/StoreKeys.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

// Settings section that every option missing from the command line is read from.
const QString kSection = QStringLiteral("VoiceOut");

// Everything one lesson needs; a single instance is shared, unmodified, by all worker threads.
struct Job {
    MenuKind kind = MenuKind::Word;
    QString book;
    QString outFolder;
    ListeningOptions options;
    bool random = false;
    bool lyrics = true;
    LyricEncoding encoding = LyricEncoding::Utf8Bom;
    bool precise = false;
    QString maker;
    StoreKeys::FieldKeys keys;
};

// Minutes and zero-padded seconds, with minutes not capped at 60: 125000 ms gives "2:05", and
// 3725000 ms gives "62:05".
QString clockText(qint64 ms) {
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Answers every question with its first button and keeps the text for the error stream:
// a command-line run shows no boxes.
class TextDialogs : public Dialogs {
  public:
    QStringList told;
    int message(const Message& m) override {
        told << m.text;
        return Ok;
    }
    std::optional<QString> prompt(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFile(const FileRequest&) override { return {}; }
    QString saveFile(const FileRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

// Creating the path alone does not show that files can be written there, so a temporary file is
// also opened in it; the probe is removed when it goes out of scope.
bool writableFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    QTemporaryFile probe(folder + QStringLiteral("/.vocalo-export-XXXXXX"));
    return probe.open();
}

// One lesson on the calling thread; the line it prints.
QString exportLesson(const Job& job, const QString& lesson, bool* ok) {
    // `*ok` starts false, and only an empty lesson or a finished job sets it true; a load failure
    // returns before anything is shuffled or named.
    BookLesson source;
    *ok = false;
    if (!source.load(job.kind, lesson, job.keys)) return QStringLiteral("读取失败");
    // An empty lesson counts as success, so it does not raise the exit code to 1.
    if (source.items().empty()) {
        *ok = true;
        return QStringLiteral("没有内容，跳过");
    }
    // Shuffling happens before the job is built, so the MP3, the LRC and any `ReadFailed` item
    // index all follow the shuffled order.
    if (job.random) source.shuffle();
    const auto paths =
        exportnaming::paths(job.outFolder, job.book, lesson, job.kind == MenuKind::Sentence);
    ListeningRequest request;
    request.mp3Path = paths.mp3;
    request.lrcPath = paths.lrc;
    request.lesson = lesson;
    request.book = job.book;
    request.options = job.options;
    request.writeLyrics = job.lyrics;
    request.encoding = job.encoding;
    request.preciseStamps = job.precise;
    request.makerAddress = job.maker;
    request.pauseFolder = ProgramFolder::root();
    // The stop flag stays false for the whole run: a command-line export has no way to stop a
    // lesson midway.
    const std::atomic<bool> never{false};
    ListeningJob run(request, source.items(), source);
    const ListeningOutcome o = run.run(never);
    using End = ListeningOutcome::End;
    switch (o.end) {
        case End::Finished:
            *ok = true;
            return QStringLiteral("%1 项, %2, %3")
                .arg(source.items().size())
                .arg(clockText(o.lengthMs), QDir::toNativeSeparators(paths.mp3));
        case End::CreateFailed:
            return QDir::toNativeSeparators(paths.mp3) + QStringLiteral(" 文件建立失败！");
        case End::WriteFailed:
            return QDir::toNativeSeparators(paths.mp3) + QStringLiteral(" 文件写入失败！");
        case End::ReadFailed:
            // `o.item` indexes the same possibly shuffled `source.items()` the job read, so the
            // line names the item and the voice whose file could not be read.
            return source.items()[size_t(o.item)].spanish +
                   (o.voice == Voice::Spanish ? QStringLiteral("（西语发音）")
                                              : QStringLiteral("（汉语发音）")) +
                   QStringLiteral(" 文件读取失败！");
        // `Stopped`, and any end not listed, reports "已停止" with `*ok` still false, so it counts as
        // a failed lesson.
        case End::Stopped:
            break;
    }
    return QStringLiteral("已停止");
}

}  // namespace

// The checks run in a fixed order: parse errors and a bad positional count exit with 2 before any
// setting or database is touched, and every later usage error also exits with 2 before a worker
// starts.
int runExportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "把一本书的每一课（或其中一课）制作成 MP3 听力文件和 LRC 歌词文件。\n"
        "Writes every lesson of a book, or one lesson, as MP3 + LRC. Options not given are "
        "taken from the MP3 production frame's settings ([VoiceOut] in Config.ini)."));
    parser.addPositionalArgument(QStringLiteral("book"), QStringLiteral("书名, e.g. 现代西班牙语"));
    parser.addPositionalArgument(QStringLiteral("lesson"), QStringLiteral("课名 (optional)"),
                                 QStringLiteral("[lesson]"));
    const QCommandLineOption help(QStringList{"h", "help"}, QStringLiteral("Show this help."));
    const QCommandLineOption text(QStringList{"t", "text"},
                                  QStringLiteral("课文: sentence books instead of word books."));
    const QCommandLineOption outDir(QStringList{"o", "out"}, QStringLiteral("Output folder."),
                                    "folder");
    const QCommandLineOption spanish("spanish", QStringLiteral("西语发音次数 1..99."), "n");
    const QCommandLineOption chinese("chinese", QStringLiteral("汉语发音次数 1..99."), "n");
    const QCommandLineOption pause("pause", QStringLiteral("朗读间隔时间 in seconds, 1..5."), "s");
    const QCommandLineOption noChinese("no-chinese",
                                       QStringLiteral("No Chinese voice (汉语发音 off)."));
    const QCommandLineOption chineseFirst("chinese-first", QStringLiteral("汉语→西班牙语 order."));
    const QCommandLineOption spanishFirst("spanish-first", QStringLiteral("西班牙语→汉语 order."));
    const QCommandLineOption random("random", QStringLiteral("随机顺序."));
    const QCommandLineOption inOrder("in-order", QStringLiteral("Book order."));
    const QCommandLineOption noLrc("no-lrc", QStringLiteral("No lyric file."));
    const QCommandLineOption ansi("ansi",
                                  QStringLiteral("Lyrics in code page 850 (ANSI格式编码)."));
    const QCommandLineOption precise("precise-lrc",
                                     QStringLiteral("Lyric stamps in hundredths (精确时间)."));
    const QCommandLineOption jobs(QStringList{"j", "jobs"},
                                  QStringLiteral("Lessons at once (default: all cores)."), "n");
    parser.addOptions({help, text, outDir, spanish, chinese, pause, noChinese, chineseFirst,
                       spanishFirst, random, inOrder, noLrc, ansi, precise, jobs});
    if (!parser.parse(arguments)) {
        err << parser.errorText() << "\n";
        return 2;
    }
    if (parser.isSet(help)) {
        out << parser.helpText();
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty() || positional.size() > 2) {
        err << QStringLiteral("用法: vocalo-export [options] book [lesson]   (--help)\n");
        return 2;
    }

    // The password and the read-only binding of "Menu_Data" must be set before `openBookDatabase`
    // and the book-list `Query` below use that database.
    Settings settings(ProgramFolder::path(QStringLiteral("Config.ini")));
    Databases& db = Databases::instance();
    db.setPassword(StoreKeys::databasePassword(settings));
    db.bind(QStringLiteral("Menu_Data"), QStringLiteral("data\\m_Data.dat"),
            Databases::Access::ReadOnly);

    Job job;
    job.kind = parser.isSet(text) ? MenuKind::Sentence : MenuKind::Word;
    job.book = positional[0];
    job.keys = StoreKeys::FieldKeys::from(settings);
    // Command line first, then settings, then the fallback. With `--pause 7`, the value is outside
    // 1..5, so the message reads "--pause must be 1..5" and `good` becomes false. A non-numeric
    // value makes `toInt` fail. A bad settings value is reported under the option's name as well.
    // All three numbers are checked before `good` is tested, so every bad one gets its own
    // message.
    const auto number = [&](const QCommandLineOption& o, const char* key, int fallback, int lo,
                            int hi, bool* good) {
        bool ok = true;
        const int v = parser.isSet(o)
                          ? parser.value(o).toInt(&ok)
                          : settings.readInteger(kSection, QLatin1String(key), fallback);
        if (!ok || v < lo || v > hi) {
            err << QStringLiteral("--%1 must be %2..%3\n").arg(o.names().first()).arg(lo).arg(hi);
            *good = false;
        }
        return std::clamp(v, lo, hi);
    };
    bool good = true;
    job.options.spanishRepeats = number(spanish, "VqSpeakCiShu", 1, 1, 99, &good);
    job.options.chineseRepeats = number(chinese, "ChiSpeakCiShu", 1, 1, 99, &good);
    job.options.pauseSeconds = number(pause, "JGTime", 2, 1, 5, &good);
    // `--jobs` is not range-checked; a non-numeric, zero or negative value is clamped to 1 when
    // the workers are counted.
    const int threads =
        parser.isSet(jobs) ? parser.value(jobs).toInt() : QThread::idealThreadCount();
    if (!good) return 2;
    job.options.speakChinese =
        !parser.isSet(noChinese) && settings.readBool(kSection, "SpeakChinese", true);
    // `--chinese-first` wins when both order flags are given. Without either flag, only a stored
    // FirstSpeak of 1 puts Chinese first.
    job.options.chineseFirst =
        parser.isSet(chineseFirst) ||
        (!parser.isSet(spanishFirst) && settings.readInteger(kSection, "FirstSpeak", 0) == 1);
    // `--random` likewise wins over `--in-order`.
    job.random = parser.isSet(random) ||
                 (!parser.isSet(inOrder) && settings.readBool(kSection, "RandomOrder", true));
    job.lyrics = !parser.isSet(noLrc) && settings.readBool(kSection, "OutLrc", true);
    // `--ansi` has no opposite flag, so a stored LrcOutputFormat of 1 cannot be overridden from
    // the command line.
    job.encoding = parser.isSet(ansi) || settings.readInteger(kSection, "LrcOutputFormat", 0) == 1
                       ? LyricEncoding::CodePage850
                       : LyricEncoding::Utf8Bom;
    job.precise = parser.isSet(precise) || settings.readBool(kSection, "PreciseLrc", false);
    job.maker = settings.readString("SystemSet", "HomePage", QString());
    // A relative `-o` folder is made absolute against the current directory.
    job.outFolder = parser.isSet(outDir) ? QDir(parser.value(outDir)).absolutePath()
                                         : OutputLocation::stored(settings);

    TextDialogs dialogs;
    // For an unknown book, the names are listed from TB_cBook for word books or TB_jBook for
    // sentence books, in rowid order; if that query fails or finds nothing, only the first message
    // is printed.
    if (!openBookDatabase(dialogs, job.kind, job.book)) {
        err << QStringLiteral("没有这本书: %1\n").arg(job.book);
        Query books("Menu_Data",
                    {"select Book", job.kind == MenuKind::Word ? "From TB_cBook" : "From TB_jBook",
                     "Order by rowid"});
        if (books.open() && !books.isEmpty()) {
            QStringList names;
            for (books.first(); !books.eof(); books.next()) names << books.text("Book");
            err << QStringLiteral("可选的书: ") << names.join(QStringLiteral(", ")) << "\n";
        }
        return 2;
    }
    QStringList lessons = BookLesson::lessonsOf(job.kind, job.book);
    // A single lesson must match a name from `lessonsOf` exactly; the list then shrinks to that
    // one lesson.
    if (positional.size() == 2) {
        if (!lessons.contains(positional[1])) {
            err << QStringLiteral("%1 中没有这一课: %2\n").arg(job.book, positional[1]);
            return 2;
        }
        lessons = QStringList{positional[1]};
    }
    // The folder is probed after the book and lesson are validated, so those errors are reported
    // first.
    if (!writableFolder(job.outFolder)) {
        err << QStringLiteral("输出文件夹不能写入: %1\n")
                   .arg(QDir::toNativeSeparators(job.outFolder));
        return 2;
    }

    // One lesson per worker; each worker reads its lesson on its own connection.
    std::atomic<int> next{0};
    std::atomic<int> failed{0};
    std::mutex print;
    // `done` is only read and incremented under `print`, so the counts in the progress lines run
    // 1, 2, 3… in completion order, even when lessons finish out of order.
    int done = 0;
    const auto work = [&] {
        // `next++` is an atomic fetch-and-increment, so each lesson index goes to exactly one
        // worker, and a worker stops once its index reaches the list size. With ten lessons,
        // "[3/10]" can therefore be printed for the seventh lesson.
        for (int i = next++; i < lessons.size(); i = next++) {
            QElapsedTimer took;
            took.start();
            bool ok = false;
            const QString line = exportLesson(job, lessons[i], &ok);
            // `failed` is atomic and is updated outside the lock.
            if (!ok) ++failed;
            std::lock_guard lock(print);
            out << QStringLiteral("[%1/%2] %3: %4 (%5 s)\n")
                       .arg(++done)
                       .arg(lessons.size())
                       .arg(lessons[i], line)
                       .arg(double(took.elapsed()) / 1000, 0, 'f', 1);
            out.flush();
        }
        // Each worker releases its own thread's database state before the thread ends.
        Databases::instance().releaseThread();
    };
    std::vector<std::thread> workers;
    // There are never more workers than lessons and never fewer than one: 8 cores and 3 lessons
    // give 3 workers, and an empty lesson list gives 1 worker that finds nothing to do and returns
    // 0.
    const int count = std::clamp(threads, 1, int(std::max<qsizetype>(1, lessons.size())));
    for (int t = 0; t < count; ++t) workers.emplace_back(work);
    for (auto& w : workers) w.join();
    return failed > 0 ? 1 : 0;
}
