// The course text reader (coursegen): the first byte picks the file ('c' catalogue.txt, 'w' a
// word lesson, 's' a sentence lesson), the rest is its text. Reading is safe, every message
// points at a line of the file, and every entry read came from a line of it.
#include "CourseReader.h"
#include "FuzzCheck.h"

#include <QDir>
#include <QFile>

using namespace coursegen;

namespace {

// Scratch folder set once in LLVMFuzzerInitialize; every input rewrites the same three files
// inside it.
QString folder;

// Fixed catalogue used when the input is a lesson file; its names B, L, S and M match the lesson
// paths written below and the folders made at start.
const QByteArray kCatalogue =
    "[words]\nbook\tB\tb.dat\nunit\tU\nlesson\tL\n[sentences]\nbook\tS\ts.dat\nunit\tV\n"
    "lesson\tM\n";

// Truncating matters: a short input must not leave bytes from the previous run. A scratch file
// that cannot open is reported as a finding.
void write(const QString& relative, const QByteArray& bytes) {
    QFile file(folder + '/' + relative);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file");
    file.write(bytes);
}

// Each entry's line must lie in 1..lines, and the field picked by text must occur somewhere in the
// decoded input.
template <typename Entry, typename Text>
void checkEntries(const std::vector<LessonFile<Entry>>& files, const QString& input, int lines,
                  Text text) {
    for (const auto& file : files) {
        for (const Entry& e : file.entries) {
            FUZZ_CHECK(e.ref.line >= 1 && e.ref.line <= lines, "an entry's line is in the file");
            FUZZ_CHECK(input.contains(text(e)), "an entry's text is in the file");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceQtWarnings();
    folder = fuzzScratch("course");
    for (const char* sub : {"words/B", "sentences/S"}) QDir().mkpath(folder + '/' + sub);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // A byte that is not 'c', 'w' or 's' still picks a kind by its value mod 3. For example, 0x64
    // (100) gives 100 % 3 = 1, which is 'w'.
    const char kind =
        data[0] == 'c' || data[0] == 'w' || data[0] == 's' ? char(data[0]) : "cws"[data[0] % 3];
    // The two files not under test get fixed content, the catalogue or empty lessons, so only one
    // file varies.
    write("catalogue.txt", kind == 'c' ? text : kCatalogue);
    write("words/B/L.tsv", kind == 'w' ? text : QByteArray());
    write("sentences/S/M.tsv", kind == 's' ? text : QByteArray());

    Diagnostics diagnostics;
    const Course course = readCourse(folder, diagnostics);

    const QString input = QString::fromUtf8(text);
    // Counts newlines plus one, so "a\nb\n" counts 3 lines.
    const int lines = int(text.count('\n')) + 1;
    for (const Diagnostics::Item& d : diagnostics.items()) {
        // Only messages about the file under test are checked; those about the fixed files are
        // skipped.
        if (!d.ref.file.endsWith(kind == 'c' ? "catalogue.txt" : kind == 'w' ? "L.tsv" : "M.tsv"))
            continue;
        FUZZ_CHECK(d.ref.line >= 0 && d.ref.line <= lines, "a message points into the file");
    }
    if (kind == 'w')
        checkEntries(course.wordLessons, input, lines, [](const WordEntry& e) { return e.word; });
    if (kind == 's')
        checkEntries(course.sentenceLessons, input, lines,
                     [](const SentenceEntry& e) { return e.sentence; });
    // For a catalogue, only word book names are checked against the input.
    if (kind == 'c') {
        for (const Book& b : course.wordBooks)
            FUZZ_CHECK(input.contains(b.name), "a book's name is in the catalogue");
    }
    return 0;
}
