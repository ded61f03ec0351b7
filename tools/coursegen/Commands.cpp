/*
 * Command-line front end of coursegen: runCommand() dispatches on the first argument to build,
 * check, dump or the cipher pair, each parsing its own options with QCommandLineParser. Exit codes
 * follow one scheme: 2 for a malformed command line, 1 for a failed build, check errors or an
 * unreadable book, and 0 otherwise. build and check hand off to the course reader, validator and
 * builder and print their diagnostics to err. dump reads the program folder's catalogue and book
 * databases through named SQLite connections, opened read-only and removed afterwards.
 */
#include "Commands.h"

#include "CourseBuilder.h"
#include "CourseReader.h"
#include "CourseValidator.h"
#include "audio/AudioStream.h"
#include "core/ProgramFolder.h"
#include "store/StoreKeys.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace coursegen {
namespace {

using StoreKeys::Field;

const char* kUsage =
    "usage: coursegen build [--course DIR] [--out DIR] [--cache DIR] [--jobs N] [--force]\n"
    "       coursegen check [--course DIR]\n"
    "       coursegen dump BOOK [--out DIR]\n"
    "       coursegen encipher|decipher --field word|sentence --lang es|zh TEXT\n";

// Without an application object, the current folder stands in for the executable's folder.
QString defaultOut() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}

// Parses the options of one command; false (and the usage) on a malformed line.
bool parse(QCommandLineParser& parser, const QStringList& args, QTextStream& err) {
    // Makes a single-dash word such as -course parse like --course.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse() treats the first element as the program name, hence the placeholder in front of
    // args.
    if (!parser.parse(QStringList{"coursegen"} + args)) {
        err << parser.errorText() << '\n' << kUsage;
        return false;
    }
    return true;
}

void printDiagnostics(const Diagnostics& diag, QTextStream& err) {
    for (const QString& line : diag.lines()) err << line << '\n';
}

int build(const QStringList& args, QTextStream& out, QTextStream& err) {
    QCommandLineParser parser;
    parser.addOptions({{"course", "course folder", "DIR", "course"},
                       {"out", "program folder", "DIR", defaultOut()},
                       {"cache", "clip cache folder", "DIR"},
                       {"jobs", "worker threads", "N", "0"},
                       {"force", "rewrite every output"}});
    if (!parse(parser, args, err)) return 2;
    // build takes no positional arguments, so a stray word is a usage error rather than being
    // ignored.
    if (!parser.positionalArguments().isEmpty()) {
        err << kUsage;
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    BuildOptions options;
    options.course = parser.value("course");
    options.out = parser.value("out");
    options.cache = parser.value("cache");
    // toInt() gives 0 for a non-number, the same as the default.
    options.jobs = parser.value("jobs").toInt();
    options.force = parser.isSet("force");
    // Progress lines go to out and are flushed at once, so they appear while a long build runs.
    options.log = [&out](const QString& line) {
        out << "coursegen: " << line << '\n';
        out.flush();
    };
    const BuildResult result = buildCourse(options);
    printDiagnostics(result.diagnostics, err);
    if (!result.ok) {
        err << "coursegen: build failed, " << result.diagnostics.errorCount() << " error(s)\n";
        return 1;
    }
    out << "coursegen: " << result.written.size() << " files written, " << result.upToDate.size()
        << " up to date, " << result.diagnostics.warningCount() << " warning(s), "
        << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s\n";
    return 0;
}

int check(const QStringList& args, QTextStream& out, QTextStream& err) {
    QCommandLineParser parser;
    parser.addOption({"course", "course folder", "DIR", "course"});
    if (!parse(parser, args, err)) return 2;
    Diagnostics diag;
    const Course course = readCourse(parser.value("course"), diag);
    // Validation runs on whatever was read, even after read errors, and all diagnostics print
    // before the counts.
    validateCourse(course, diag);
    printDiagnostics(diag, err);
    int words = 0, sentences = 0;
    for (const auto& l : course.wordLessons) words += int(l.entries.size());
    for (const auto& l : course.sentenceLessons) sentences += int(l.entries.size());
    out << "coursegen: " << words << " words, " << sentences << " sentences, "
        << course.sounds.size() << " sounds; " << diag.errorCount() << " error(s), "
        << diag.warningCount() << " warning(s)\n";
    // Warnings alone still exit 0.
    return diag.hasErrors() ? 1 : 0;
}

// Decodes the clip only to report its length, for example "es 1.25 s"; empty bytes print none and
// undecodable bytes print UNREADABLE.
QString clipInfo(const char* label, const QByteArray& mp3) {
    if (mp3.isEmpty()) return QStringLiteral("%1 none").arg(label);
    const auto pcm = decodeMemory(mp3);
    if (!pcm) return QStringLiteral("%1 UNREADABLE").arg(label);
    return QStringLiteral("%1 %2 s").arg(label).arg(pcm->durationMs() / 1000.0, 0, 'f', 2);
}

// Prints the rows of one book database in clear text, lesson by lesson in catalogue order,
// each lesson's rows in row-id order (as the program reads them).
bool dumpBook(const QString& path, bool words, const QStringList& lessons, QTextStream& out,
              QTextStream& err) {
    // The connection has a fixed name. The inner block destroys every QSqlDatabase and QSqlQuery
    // copy before removeDatabase(), which Qt expects so that the connection is no longer in use.
    const QString name = QStringLiteral("coursegen-dump");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        QSqlQuery q(db);
        const QString table = words ? "TB_Word" : "TB_Sentence";
        // The catalogue's lessons first, then any row it does not list.
        const QString sql =
            QStringLiteral("SELECT * FROM %1 ORDER BY CASE Lesson %2 ELSE %3 END, rowid")
                .arg(table)
                .arg([&] {
                    // With lessons A and B the clause reads CASE Lesson WHEN 'A' THEN 0 WHEN 'B'
                    // THEN 1 ELSE 2 END, so unlisted lessons sort last. Quotes are doubled because
                    // the names are spliced into the SQL text.
                    QStringList cases;
                    for (int i = 0; i < int(lessons.size()); ++i)
                        cases << QStringLiteral("WHEN '%1' THEN %2")
                                     .arg(QString(lessons[i]).replace('\'', "''"))
                                     .arg(i);
                    // An empty lesson list still needs one WHEN for valid CASE syntax. The
                    // comparison with NULL never matches, so every row takes the ELSE value 0 and
                    // rows fall back to rowid order.
                    return cases.isEmpty() ? QStringLiteral("WHEN NULL THEN 0") : cases.join(' ');
                }())
                .arg(lessons.size());
        // The error comes from the query when the database opened, and otherwise from the
        // connection.
        if (db.open() && q.exec(sql)) {
            ok = true;
            QString lesson;
            while (q.next()) {
                // A header line is printed whenever the lesson differs from the previous row's.
                if (q.value("Lesson").toString() != lesson) {
                    lesson = q.value("Lesson").toString();
                    out << "== " << q.value("Unit").toString() << " / " << lesson << '\n';
                }
                QStringList cols;
                // Text fields are stored enciphered and are deciphered for display; YinBiao and
                // CiXing print as stored.
                if (words)
                    cols << StoreKeys::decipher(Field::DanCi, q.value("DanCi").toString())
                         << q.value("YinBiao").toString() << q.value("CiXing").toString()
                         << StoreKeys::decipher(Field::CiYi, q.value("CiYi").toString());
                else
                    cols << StoreKeys::decipher(Field::JuZi, q.value("JuZi").toString())
                         << StoreKeys::decipher(Field::JuYi, q.value("JuYi").toString());
                cols << clipInfo("es", q.value("Sound_Vq").toByteArray())
                     << clipInfo("zh", q.value("Sound_Chi").toByteArray());
                out << cols.join('\t') << '\n';
            }
        } else {
            err << path << ": " << (db.isOpen() ? q.lastError().text() : db.lastError().text())
                << '\n';
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

int dump(const QStringList& args, QTextStream& out, QTextStream& err) {
    QCommandLineParser parser;
    parser.addOption({"out", "program folder", "DIR", defaultOut()});
    if (!parse(parser, args, err)) return 2;
    if (parser.positionalArguments().size() != 1) {
        err << kUsage;
        return 2;
    }
    const QString book = parser.positionalArguments().first();
    // Book files live in the Data folder of the program folder and are listed in its catalogue
    // m_Data.dat.
    const QString data = ProgramFolder::resolve(parser.value("out"), "Data");
    const QString catalogue = ProgramFolder::resolve(data, "m_Data.dat");
    struct Found {
        QString file;
        bool words;
        QStringList lessons;  // in catalogue order
    };
    std::vector<Found> found;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "coursegen-catalogue");
        db.setDatabaseName(catalogue);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        // Checking isFile() first keeps a missing catalogue from reaching open().
        if (QFileInfo(catalogue).isFile() && db.open()) {
            // Word books are listed in TB_cBook and sentence books in TB_jBook. One book name can
            // appear in both, which gives two dumps.
            for (const auto& [table, words] :
                 {std::pair{"TB_cBook", true}, std::pair{"TB_jBook", false}}) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("SELECT DBFileName FROM %1 WHERE Book = ?").arg(table));
                q.addBindValue(book);
                if (q.exec())
                    while (q.next()) found.push_back({q.value(0).toString(), words, {}});
                const QString c = words ? "c" : "j";
                QSqlQuery l(db);
                l.prepare(QStringLiteral("SELECT l.Lesson FROM TB_%1Lesson l JOIN TB_%1Unit u ON "
                                         "u.Unit = l.Unit WHERE u.Book = ? ORDER BY u.rowid, "
                                         "l.rowid")
                              .arg(c));
                l.addBindValue(book);
                QStringList lessons;
                if (l.exec())
                    while (l.next()) lessons << l.value(0).toString();
                // Each pass assigns its lesson list only to the entries of its own kind, so word
                // and sentence files get separate orders.
                for (Found& f : found)
                    if (f.words == words) f.lessons = lessons;
            }
        }
    }
    QSqlDatabase::removeDatabase("coursegen-catalogue");
    // A book found in neither table, or a catalogue that is missing or unopenable, exits with 1.
    if (found.empty()) {
        err << "coursegen: no book '" << book << "' in " << catalogue << '\n';
        return 1;
    }
    bool ok = true;
    for (const Found& f : found) {
        out << "# " << book << " (" << (f.words ? "words" : "sentences") << ", Data/" << f.file
            << ")\n";
        // Putting ok after the call keeps later files dumping after a failure while still
        // remembering that failure.
        ok = dumpBook(ProgramFolder::resolve(data, f.file), f.words, f.lessons, out, err) && ok;
    }
    return ok ? 0 : 1;
}

int cipher(bool encipher, const QStringList& args, QTextStream& out, QTextStream& err) {
    QCommandLineParser parser;
    parser.addOptions({{"field", "word or sentence", "KIND"}, {"lang", "es or zh", "LANG"}});
    if (!parse(parser, args, err)) return 2;
    const QString kind = parser.value("field"), lang = parser.value("lang");
    if ((kind != "word" && kind != "sentence") || (lang != "es" && lang != "zh") ||
        parser.positionalArguments().isEmpty()) {
        err << kUsage;
        return 2;
    }
    // word/es maps to DanCi, word/zh to CiYi, sentence/es to JuZi and sentence/zh to JuYi.
    const Field field = kind == "word" ? (lang == "es" ? Field::DanCi : Field::CiYi)
                                       : (lang == "es" ? Field::JuZi : Field::JuYi);
    // Positional words are joined with single spaces, so the text need not be quoted, though
    // unquoted runs of spaces are lost to the shell's splitting.
    const QString text = parser.positionalArguments().join(' ');
    out << (encipher ? StoreKeys::encipher(field, text) : StoreKeys::decipher(field, text)) << '\n';
    return 0;
}

}  // namespace

int runCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    // value(0) gives an empty command when there are no arguments, which falls through to the
    // usage and exit code 2.
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    if (command == "build") return build(rest, out, err);
    if (command == "check") return check(rest, out, err);
    if (command == "dump") return dump(rest, out, err);
    if (command == "encipher" || command == "decipher")
        return cipher(command == "encipher", rest, out, err);
    err << kUsage;
    return 2;
}

}  // namespace coursegen
