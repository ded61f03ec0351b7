/*
 * Turns a course folder into a Course. catalogue.txt gives the tree of books, units and lessons;
 * words/ and sentences/ give one TSV file per lesson; sounds/ gives one file per sound key;
 * documents/ holds the introduction and grammar outlines; help/ is listed; allowed.txt is read
 * when present. Each parsed file goes through readLines, which splits it into lines, numbers them
 * from 1 and decodes them as UTF-8. The format readers then skip blank and '#' lines and split the
 * rest into trimmed TAB columns. Each malformed line is reported to Diagnostics with its file and
 * line and left out, so a course with errors still comes back as far as it could be read.
 */
#include "CourseReader.h"

#include "SpokenText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace coursegen {
namespace {

// kAlternativePrefix and kVoicePrefix are matched against the start of a column and cut off to
// give its value; kNarrator is the only value a voice= column accepts.
const QString kAlternativePrefix = QStringLiteral("alt=");
const QString kVoicePrefix = QStringLiteral("voice=");
const QString kNarrator = QStringLiteral("narrator");

// number is the line's 1-based position in the file. It is kept even when earlier lines were
// dropped, so diagnostics point at the true line.
struct Line {
    int number;
    QString text;  // without the line end
};

// The lines of a UTF-8 text file; nullopt (and an error) when it cannot be read or decoded.
std::optional<std::vector<Line>> readLines(const QString& path, const QString& shown,
                                           Diagnostics& diag) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        diag.error({shown, 0}, QStringLiteral("cannot read the file: %1").arg(file.errorString()));
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // A leading UTF-8 byte-order mark is dropped so that the first line compares equal to
    // directives such as [words].
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    std::vector<Line> lines;
    // Splitting on '\n' and then chopping a trailing '\r' accepts both LF and CRLF files. A file
    // ending in a line break gives an empty last piece, e.g. "a\nb\n" splits into ["a", "b", ""].
    const QList<QByteArray> raw = bytes.split('\n');
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QByteArray text = raw[i];
        if (text.endsWith('\r')) text.chop(1);
        // Each line gets a fresh decoder, so an error flag or partial sequence from one line
        // cannot carry over into the next.
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString decoded = decoder.decode(text);
        if (decoder.hasError()) {
            diag.error({shown, int(i) + 1}, QStringLiteral("the line is not valid UTF-8"));
            // The bad line is left out, but i still counts it, so later lines keep their true
            // numbers.
            continue;
        }
        // Only the empty piece after a final line break is dropped; empty lines in the middle
        // stay, because HTML bodies keep blank lines. An empty file splits into [""] and yields no
        // lines.
        if (i == raw.size() - 1 && decoded.isEmpty()) break;
        lines.push_back({int(i) + 1, decoded});
    }
    return lines;
}

// An HTML body with the source line of each of its lines; blank lines at either end dropped.
struct Body {
    // text and numbers run in parallel: numbers[i] is the source line of text[i], so every change
    // touches both.
    QStringList text;
    std::vector<int> numbers;

    void add(const Line& line) {
        text << line.text;
        numbers.push_back(line.number);
    }
    // Trailing blanks are dropped first, then leading ones; a line counts as blank when it holds
    // only whitespace. E.g. ["", "<p>x</p>", " "] with numbers [4, 5, 6] becomes ["<p>x</p>"] with
    // [5].
    void trim() {
        while (!text.isEmpty() && text.last().trimmed().isEmpty()) {
            text.removeLast();
            numbers.pop_back();
        }
        while (!text.isEmpty() && text.first().trimmed().isEmpty()) {
            text.removeFirst();
            numbers.erase(numbers.begin());
        }
    }
};

// A line is a comment only when '#' is its very first character; an indented '#' is kept as text.
bool isSkipped(const QString& text) {
    return text.trimmed().isEmpty() || text.startsWith('#');
}

// TAB-separated columns, each trimmed, trailing empty columns dropped.
QStringList columnsOf(const QString& text) {
    // Inner empty columns stay so that later columns keep their positions: "a\t\tb\t" gives ["a",
    // "", "b"].
    QStringList cols = text.split('\t');
    for (QString& c : cols) c = c.trimmed();
    while (!cols.isEmpty() && cols.last().isEmpty()) cols.removeLast();
    return cols;
}

// Path used in messages: the course folder as given, joined with the relative path and not made
// absolute.
QString shownPath(const QString& folder, const QString& relative) {
    return QDir(folder).filePath(relative);
}

// A line meant to have TAB columns but written with spaces gives one column only.
QString columnHint(const QStringList& cols) {
    return cols.size() == 1 && cols.first().contains(' ')
               ? QStringLiteral(" (columns are separated by TAB characters, not spaces)")
               : QString();
}

// Fills course.wordBooks and course.sentenceBooks. section points at the vector of the last
// section header. Book lines append to it, unit lines go to its last book, and lesson lines go to
// that book's last unit, so the tree follows the file's order.
void readCatalogue(Course& course, Diagnostics& diag) {
    const QString shown = shownPath(course.folder, "catalogue.txt");
    const auto lines = readLines(QDir(course.folder).filePath("catalogue.txt"), shown, diag);
    if (!lines) return;
    std::vector<Book>* section = nullptr;
    bool seenWords = false, seenSentences = false;
    for (const Line& line : *lines) {
        if (isSkipped(line.text)) continue;
        const SourceRef ref{shown, line.number};
        const QString trimmed = line.text.trimmed();
        if (trimmed == "[words]" || trimmed == "[sentences]") {
            bool& seen = trimmed == "[words]" ? seenWords : seenSentences;
            // A repeated header is reported but still switches the section, so its lines append to
            // the books already there.
            if (seen) diag.error(ref, QStringLiteral("section %1 appears twice").arg(trimmed));
            seen = true;
            section = trimmed == "[words]" ? &course.wordBooks : &course.sentenceBooks;
            continue;
        }
        if (!section) {
            diag.error(ref,
                       QStringLiteral("a line before the first section [words] or [sentences]"));
            continue;
        }
        const QStringList cols = columnsOf(line.text);
        const QString directive = cols.value(0);
        // A sentence book may name the word book it follows in a fourth column.
        const bool sentences = section == &course.sentenceBooks;
        // A lesson may name its documents (grammar=…, culture=…); a sentence lesson may be
        // marked a dialogue.
        bool dialogue = false, lessonColumnsOk = true;
        QStringList documents;
        // Extra lesson columns start at index 2, after 'lesson' and its name. E.g.
        // "lesson\tL1\tgrammar=verbs,ser\tdialogue" in [sentences] gives documents [verbs, ser]
        // and dialogue true; in [words], 'dialogue' clears lessonColumnsOk. mid(8) fits both
        // prefixes, which are 8 characters each, and empty keys from doubled commas are skipped.
        for (int i = 2; directive == "lesson" && i < int(cols.size()); ++i) {
            if (sentences && cols[i] == "dialogue")
                dialogue = true;
            else if (cols[i].startsWith("grammar=") || cols[i].startsWith("culture="))
                documents << cols[i].mid(8).split(',', Qt::SkipEmptyParts);
            else
                lessonColumnsOk = false;
        }
        // A book line has 3 columns, or 4 in [sentences] with the followed word book; a unit line
        // has exactly 2; a lesson line has at least 2, with every extra column recognised. Unknown
        // directives are caught first below, so their sizeOk is never used.
        const bool sizeOk = directive == "book"
                                ? cols.size() == 3 || (sentences && cols.size() == 4)
                            : directive == "lesson" ? cols.size() >= 2 && lessonColumnsOk
                                                    : cols.size() == 2;
        // Both checks come before anything is pushed, so a rejected line adds nothing to the tree.
        if (directive != "book" && directive != "unit" && directive != "lesson") {
            diag.error(ref, QStringLiteral("unknown line '%1': expected book, unit or lesson%2")
                                .arg(trimmed, columnHint(cols)));
            continue;
        }
        if (!sizeOk) {
            diag.error(ref,
                       directive == "lesson"
                           ? QStringLiteral("a lesson line has one name, optionally followed by "
                                            "grammar=keys, culture=key%1")
                                 .arg(sentences ? " and 'dialogue'" : "")
                       : directive != "book"
                           ? QStringLiteral("a %1 line has exactly one name").arg(directive)
                       : sentences
                           ? QStringLiteral("a book line has a name, a database file name "
                                            "and optionally the word book it follows")
                           : QStringLiteral("a book line has a name and a database file name"));
            continue;
        }
        if (directive == "book") {
            // cols.value(3) is empty for a three-column book, meaning it follows no word book; the
            // book's units start empty.
            section->push_back({cols[1], cols[2], ref, {}, cols.value(3)});
        } else if (directive == "unit") {
            // A unit or lesson with no parent in its section is reported and dropped, never
            // attached elsewhere.
            if (section->empty()) {
                diag.error(ref, QStringLiteral("unit '%1' comes before any book").arg(cols[1]));
                continue;
            }
            section->back().units.push_back({cols[1], ref, {}});
        } else {
            if (section->empty() || section->back().units.empty()) {
                diag.error(ref, QStringLiteral("lesson '%1' comes before any unit").arg(cols[1]));
                continue;
            }
            section->back().units.back().lessons.push_back({cols[1], ref, dialogue, documents});
        }
    }
    if (!seenWords) diag.error({shown, 0}, QStringLiteral("no [words] section"));
    if (!seenSentences) diag.error({shown, 0}, QStringLiteral("no [sentences] section"));
}

// A clip column: a path relative to course/audio/.
bool clipColumnOk(const QString& clip, const SourceRef& ref, Diagnostics& diag) {
    // An empty clip means there is none. A path is rejected when it is absolute, or when any
    // segment, split on either slash, is exactly "..". So "a/../b" fails and "a..b.wav" passes.
    if (clip.isEmpty()) return true;
    if (QDir::isAbsolutePath(clip) || clip.split(QRegularExpression(R"([\\/])")).contains("..")) {
        diag.error(ref, QStringLiteral("clip '%1' must be a path inside audio/").arg(clip));
        return false;
    }
    return true;
}

// Takes the spoken-form columns ("es=…", "zh=…") out of `cols`, so that the columns left keep
// their positions; false (and an error) when a spoken form is empty, given twice, or in
// Chinese where only Spanish is said.
bool takeSpoken(QStringList& cols, bool chinese, SpokenForms& spoken, const SourceRef& ref,
                Diagnostics& diag) {
    bool ok = true;
    // Walks backwards from the last column down to 1, so removeAt never shifts a column not yet
    // visited. Column 0, the directive or the word itself, is never taken.
    for (int i = int(cols.size()) - 1; i >= 1; --i) {
        const QString col = cols[i];
        if (!isSpokenColumn(col)) continue;
        cols.removeAt(i);
        const bool isChinese = col.startsWith(kChineseSpokenPrefix);
        QString& slot = isChinese ? spoken.chinese : spoken.spanish;
        // The prefix is the first three characters, the length of es= and zh=; the spoken form is
        // the rest, trimmed.
        const QString prefix = col.left(3);
        if (isChinese && !chinese) {
            diag.error(ref, QStringLiteral("a %1 column here: only Spanish is said").arg(prefix));
            ok = false;
        } else if (col.mid(3).trimmed().isEmpty()) {
            diag.error(ref, QStringLiteral("the spoken form %1 is empty").arg(prefix));
            ok = false;
        } else if (!slot.isEmpty()) {
            diag.error(ref, QStringLiteral("two %1 columns").arg(prefix));
            ok = false;
        }
        // The slot is written even after an error. Because the walk runs backwards, a repeated
        // column leaves the text of the leftmost one.
        slot = col.mid(3).trimmed();
    }
    return ok;
}

// Takes the "alt=" columns (other right answers) out of `cols`, in their order; an empty one is
// an error and left out.
QStringList takeAlternatives(QStringList& cols, const SourceRef& ref, Diagnostics& diag) {
    QStringList found;
    // i advances only when the column at i is kept, because takeAt moves the next column into
    // place; the answers keep their left-to-right order.
    for (int i = 1; i < int(cols.size());) {
        if (!cols[i].startsWith(kAlternativePrefix)) {
            ++i;
            continue;
        }
        const QString answer = cols.takeAt(i).mid(kAlternativePrefix.size()).trimmed();
        if (answer.isEmpty())
            diag.error(ref, QStringLiteral("the answer alt= is empty"));
        else
            found << answer;
    }
    return found;
}

// Takes the "voice=" column out of `cols`; true when it names the narrator. Any other value,
// or a second column, is an error and `ok` turns false.
bool takeNarrator(QStringList& cols, const SourceRef& ref, Diagnostics& diag, bool& ok) {
    // ok is only ever set to false, so callers start it true. narrator follows the last voice=
    // column read.
    bool narrator = false, seen = false;
    for (int i = 1; i < int(cols.size());) {
        if (!cols[i].startsWith(kVoicePrefix)) {
            ++i;
            continue;
        }
        const QString value = cols.takeAt(i).mid(kVoicePrefix.size()).trimmed();
        if (seen) {
            diag.error(ref, QStringLiteral("two voice= columns"));
            ok = false;
        } else if (value != kNarrator) {
            diag.error(ref, QStringLiteral("unknown voice '%1': the only one is voice=%2")
                                .arg(value, kNarrator));
            ok = false;
        }
        seen = true;
        narrator = value == kNarrator;
    }
    return narrator;
}

// Reads every <sub>/<book>/<lesson>.tsv file under the course folder into out, one LessonFile per
// file. Each kept line's columns go to parse, which returns nullopt for a rejected line. The
// words/ folder uses parseWord and the sentences/ folder uses parseSentence.
template <typename Entry, typename Parse>
void readLessonFolder(const QString& folder, const QString& sub,
                      std::vector<LessonFile<Entry>>& out, Diagnostics& diag, Parse parse) {
    // The root is made absolute so that relativeFilePath gives paths like "Book1/L1.tsv" for the
    // files the recursive iterator finds.
    const QDir root(QFileInfo(QDir(folder).filePath(sub)).absoluteFilePath());
    if (!root.exists()) {
        diag.error({shownPath(folder, sub), 0}, QStringLiteral("the folder is missing"));
        return;
    }
    QStringList files;
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << root.relativeFilePath(it.next());
    // Sorting the relative paths fixes the order of lessons and messages, which the iterator does
    // not guarantee.
    std::sort(files.begin(), files.end());
    for (const QString& relative : files) {
        const QString shown = shownPath(folder, sub + '/' + relative);
        const QStringList parts = relative.split('/');
        // Only one folder level is accepted: "Book1/L1.tsv" is read, while "L1.tsv",
        // "Book1/x/L1.tsv" and other extensions are warned about and skipped.
        if (parts.size() != 2 || !relative.endsWith(".tsv")) {
            diag.warning(
                {shown, 0},
                QStringLiteral("ignored: lesson files are %1/<book>/<lesson>.tsv").arg(sub));
            continue;
        }
        const auto lines = readLines(root.filePath(relative), shown, diag);
        if (!lines) continue;
        // book is the folder name and lesson is the file name without ".tsv"; the catalogue's book
        // and lesson lines are matched against these names.
        LessonFile<Entry> lesson{parts[0], parts[1].chopped(4), shown, {}};
        for (const Line& line : *lines) {
            if (isSkipped(line.text)) continue;
            const SourceRef ref{shown, line.number};
            if (auto entry = parse(columnsOf(line.text), ref, diag))
                lesson.entries.push_back(*entry);
        }
        // A file whose lines were all rejected is still kept, with no entries, so the validator
        // reports it as empty rather than missing.
        out.push_back(std::move(lesson));
    }
}

// After the marker columns are out, a word line is: word, phonetic, part of speech, meaning, then
// an optional Spanish clip and an optional Chinese clip. E.g.
// "hola\t[ola]\tinterj.\thello\tes=ola" leaves four columns and the Spanish spoken form "ola".
std::optional<WordEntry> parseWord(QStringList cols, const SourceRef& ref, Diagnostics& diag) {
    // Empty alt= columns are reported by takeAlternatives and dropped; only a non-empty one
    // rejects the line.
    if (!takeAlternatives(cols, ref, diag).isEmpty()) {
        diag.error(ref, QStringLiteral("alt= columns belong to sentence lines"));
        return std::nullopt;
    }
    // voice= columns are only looked for, not taken out, because finding one rejects the line;
    // column 0 is searched too.
    if (std::any_of(cols.begin(), cols.end(),
                    [](const QString& c) { return c.startsWith(kVoicePrefix); })) {
        diag.error(ref, QStringLiteral("voice= columns belong to sentence lines"));
        return std::nullopt;
    }
    SpokenForms spoken;
    if (!takeSpoken(cols, true, spoken, ref, diag)) return std::nullopt;
    // The count is taken after the es=/zh= columns are removed, so spoken forms may sit anywhere
    // after the first column.
    if (cols.size() < 4 || cols.size() > 6) {
        diag.error(ref,
                   QStringLiteral("expected 4 to 6 TAB-separated columns (word, phonetic, part "
                                  "of speech, meaning, [Spanish clip], [Chinese clip]) besides "
                                  "es=/zh= spoken forms, found %1%2")
                       .arg(cols.size())
                       .arg(columnHint(cols)));
        return std::nullopt;
    }
    WordEntry e{cols[0], cols[1], cols[2], cols[3], {cols.value(4), cols.value(5)}, spoken, ref};
    // Both columns are checked, so both faults are reported.
    const bool spanishOk = clipColumnOk(e.clips.spanish, ref, diag);
    const bool chineseOk = clipColumnOk(e.clips.chinese, ref, diag);
    bool ok = spanishOk && chineseOk;
    if (e.word.isEmpty() || e.meaning.isEmpty()) {
        diag.error(ref, QStringLiteral("the word and its meaning must not be empty"));
        ok = false;
    }
    // Any fault drops the whole entry, so a partly wrong line never reaches the lesson.
    return ok ? std::optional(e) : std::nullopt;
}

// A sentence line is: sentence, translation, an optional Spanish clip and an optional Chinese
// clip, plus any alt=, voice= and es=/zh= columns anywhere after the first column.
std::optional<SentenceEntry> parseSentence(QStringList cols, const SourceRef& ref,
                                           Diagnostics& diag) {
    const QStringList alternatives = takeAlternatives(cols, ref, diag);
    bool voiceOk = true;
    const bool narrator = takeNarrator(cols, ref, diag, voiceOk);
    SpokenForms spoken;
    // takeSpoken runs before !voiceOk is tested, so a bad voice column and a bad spoken form are
    // both reported. The size check waits until all three kinds of marker column are out.
    if (!takeSpoken(cols, true, spoken, ref, diag) || !voiceOk) return std::nullopt;
    if (cols.size() < 2 || cols.size() > 4) {
        diag.error(ref, QStringLiteral("expected 2 to 4 TAB-separated columns (sentence, "
                                       "translation, [Spanish clip], [Chinese clip]) besides "
                                       "es=/zh= spoken forms, found %1%2")
                            .arg(cols.size())
                            .arg(columnHint(cols)));
        return std::nullopt;
    }
    SentenceEntry e{cols[0],      cols[1], {cols.value(2), cols.value(3)}, spoken, ref,
                    alternatives, narrator};
    // Both columns are checked, so both faults are reported.
    const bool spanishOk = clipColumnOk(e.clips.spanish, ref, diag);
    const bool chineseOk = clipColumnOk(e.clips.chinese, ref, diag);
    bool ok = spanishOk && chineseOk;
    if (e.sentence.isEmpty() || e.translation.isEmpty()) {
        diag.error(ref, QStringLiteral("the sentence and its translation must not be empty"));
        ok = false;
    }
    return ok ? std::optional(e) : std::nullopt;
}

// Reads the top-level sounds/<key>.txt files in name order. Lines up to '---' are TAB directives
// (speak, clip, sample, combine). Every later line that does not start with '#', blank lines
// included, goes into the HTML explanation, and Body keeps the line numbers.
void readSounds(Course& course, Diagnostics& diag) {
    const QDir dir(QDir(course.folder).filePath("sounds"));
    if (!dir.exists()) {
        diag.error({shownPath(course.folder, "sounds"), 0},
                   QStringLiteral("the folder is missing"));
        return;
    }
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString& name : files) {
        const QString shown = shownPath(course.folder, "sounds/" + name);
        if (!name.endsWith(".txt")) {
            diag.warning({shown, 0}, QStringLiteral("ignored: sound files are sounds/<key>.txt"));
            continue;
        }
        const auto lines = readLines(dir.filePath(name), shown, diag);
        if (!lines) continue;
        SoundEntry sound;
        sound.key = name.chopped(4);
        sound.ref = {shown, 0};
        bool inHtml = false, seenSeparator = false;
        Body html;
        for (const Line& line : *lines) {
            const SourceRef ref{shown, line.number};
            // After '---', nothing is parsed as a directive, so even another '---' line becomes
            // HTML.
            if (inHtml) {
                if (!line.text.startsWith('#')) html.add(line);
                continue;
            }
            if (isSkipped(line.text)) continue;
            if (line.text.trimmed() == "---") {
                inHtml = seenSeparator = true;
                continue;
            }
            QStringList cols = columnsOf(line.text);
            const QString directive = cols.value(0);
            SpokenForms spoken;
            // false means a zh= column is an error in sound files. A line whose spoken columns
            // fail is dropped whole.
            if (!takeSpoken(cols, false, spoken, ref, diag)) continue;
            // es= is refused on clip lines and on unknown directives. An unknown directive that
            // has es= gets this message instead of the unknown-line one.
            if (!spoken.spanish.isEmpty() && directive != "speak" && directive != "sample" &&
                directive != "combine") {
                diag.error(ref, QStringLiteral("an es= column belongs to a speak, sample or "
                                               "combine line"));
                continue;
            }
            if (directive == "speak" || directive == "clip") {
                if (cols.size() != 2) {
                    diag.error(ref,
                               QStringLiteral("a %1 line has exactly one text").arg(directive));
                } else if (directive == "speak") {
                    // A second speak line is reported but still replaces the first.
                    if (!sound.speak.isEmpty())
                        diag.error(ref, QStringLiteral("a second speak line"));
                    sound.speak = cols[1];
                    sound.speakSpoken = spoken.spanish;
                    sound.speakRef = ref;
                } else if (clipColumnOk(cols[1], ref, diag)) {
                    if (!sound.clip.isEmpty())
                        diag.error(ref, QStringLiteral("a second clip line"));
                    sound.clip = cols[1];
                    if (sound.speakRef.line == 0) sound.speakRef = ref;
                }
            } else if (directive == "sample") {
                if (cols.size() != 3)
                    diag.error(ref, QStringLiteral("a sample line has a word and its meaning"));
                else
                    sound.samples.push_back({cols[1], cols[2], spoken.spanish, ref});
            } else if (directive == "combine") {
                if (cols.size() != 2)
                    diag.error(ref, QStringLiteral("a combine line has exactly one syllable"));
                else
                    sound.combinations.push_back({cols[1], spoken.spanish, ref});
            } else {
                diag.error(ref, QStringLiteral("unknown line '%1': expected speak, clip, sample, "
                                               "combine or ---%2")
                                    .arg(line.text.trimmed(), columnHint(cols)));
            }
        }
        // This is reported against the file, but the directives read so far are kept and the entry
        // is still added.
        if (!seenSeparator)
            diag.error(sound.ref, QStringLiteral("no '---' line before the explanation"));
        html.trim();
        // The body is joined with '\n', and explainLines[i] is the source line of its i-th line.
        sound.explainHtml = html.text.join('\n');
        sound.explainLines = html.numbers;
        course.sounds.push_back(std::move(sound));
    }
}

// Reads documents/<name> as an outline. Each '== key | parent | caption' header starts a node, and
// the lines after it, up to the next header, are its HTML body. close() moves the collected body
// into the last node, so it runs before each new header and once after the last line.
void readOutline(const QString& folder, const QString& name, DocOutline& outline,
                 Diagnostics& diag) {
    // path is set before reading, so the outline names its file even when the file cannot be read.
    outline.path = shownPath(folder, "documents/" + name);
    const auto lines = readLines(QDir(folder).filePath("documents/" + name), outline.path, diag);
    if (!lines) return;
    Body html;
    auto close = [&] {
        html.trim();
        if (!outline.nodes.empty()) {
            outline.nodes.back().html = html.text.join('\n');
            outline.nodes.back().htmlLines = html.numbers;
        }
        html = {};
    };
    for (const Line& line : *lines) {
        const SourceRef ref{outline.path, line.number};
        // '#' lines are dropped everywhere, including body text; a body line meant to begin with
        // '#' has to be indented.
        if (line.text.startsWith('#')) continue;
        if (line.text.startsWith("==")) {
            close();
            // E.g. "== verbs | grammar | Verbs" gives key "verbs", parent "grammar" and caption
            // "Verbs". A root has an empty middle part, as in "== grammar | | Grammar".
            const QStringList parts = line.text.mid(2).split('|');
            if (parts.size() != 3 || parts[0].trimmed().isEmpty() || parts[2].trimmed().isEmpty()) {
                diag.error(ref, QStringLiteral("a node header is '== key | parent | caption' "
                                               "with a key and a caption"));
                // Keep the node so its body is not taken for the previous node's.
                outline.nodes.push_back({QString(), QString(), QString(), QString(), {}, ref});
                continue;
            }
            outline.nodes.push_back(
                {parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed(), QString(), {}, ref});
            continue;
        }
        // Blank lines before the first header are allowed; any other line there is reported and
        // dropped.
        if (outline.nodes.empty()) {
            if (!line.text.trimmed().isEmpty())
                diag.error(ref, QStringLiteral("text before the first '== key | parent | caption' "
                                               "header"));
            continue;
        }
        html.add(line);
    }
    close();
    // Nodes whose header was malformed have been reported; drop them now.
    std::erase_if(outline.nodes, [](const DocNode& n) { return n.key.isEmpty(); });
}

// allowed.txt: "name<TAB>words…" lines and "from<TAB>lesson<TAB>words…" lines; optional.
void readAllowed(Course& course, Diagnostics& diag) {
    const QString path = QDir(course.folder).filePath("allowed.txt");
    // A missing file is not an error; nothing is set, not even the path.
    if (!QFileInfo::exists(path)) return;
    AllowedWords& allowed = course.allowed;
    allowed.path = shownPath(course.folder, "allowed.txt");
    const auto lines = readLines(path, allowed.path, diag);
    if (!lines) return;
    for (const Line& line : *lines) {
        if (isSkipped(line.text)) continue;
        const SourceRef ref{allowed.path, line.number};
        const QStringList cols = columnsOf(line.text);
        // Words are split on spaces, so "names\tAna Luis" adds Ana and Luis. names lines add up
        // over the whole file, and each from line keeps its lesson, its words and its line.
        if (cols.value(0) == "names" && cols.size() == 2) {
            allowed.names << cols[1].split(' ', Qt::SkipEmptyParts);
        } else if (cols.value(0) == "from" && cols.size() == 3) {
            allowed.grammar.push_back({cols[1], cols[2].split(' ', Qt::SkipEmptyParts), ref});
        } else {
            diag.error(ref, QStringLiteral("expected 'names<TAB>words' or "
                                           "'from<TAB>lesson<TAB>words'%1")
                                .arg(columnHint(cols)));
        }
    }
}

// Lists every file under help/, in any subfolder and of any type, as its '/'-separated relative
// path in sorted order; the files are not read here.
void readHelp(Course& course, Diagnostics& diag) {
    const QDir dir(QFileInfo(QDir(course.folder).filePath("help")).absoluteFilePath());
    if (!dir.exists()) {
        diag.error({shownPath(course.folder, "help"), 0}, QStringLiteral("the folder is missing"));
        return;
    }
    QStringList files;
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << dir.relativeFilePath(it.next());
    std::sort(files.begin(), files.end());
    for (const QString& relative : files)
        course.help.push_back({relative, shownPath(course.folder, "help/" + relative)});
}

}  // namespace

// A missing folder gives one error and a Course holding only folder. Otherwise each reader runs
// whatever earlier readers found. They fill separate members, and their order sets the order of
// the messages.
Course readCourse(const QString& folder, Diagnostics& diag) {
    Course course;
    course.folder = folder;
    if (!QFileInfo(folder).isDir()) {
        diag.error({folder, 0}, QStringLiteral("the course folder does not exist"));
        return course;
    }
    readCatalogue(course, diag);
    readLessonFolder<WordEntry>(folder, "words", course.wordLessons, diag, parseWord);
    readLessonFolder<SentenceEntry>(folder, "sentences", course.sentenceLessons, diag,
                                    parseSentence);
    readSounds(course, diag);
    readOutline(folder, "introduction.txt", course.introduction, diag);
    readOutline(folder, "grammar.txt", course.grammar, diag);
    readHelp(course, diag);
    readAllowed(course, diag);
    return course;
}

// Linear search that returns the first file matching both names, or nullptr. The pointer points
// into wordLessons and stays valid only while that vector is unchanged.
const LessonFile<WordEntry>* Course::wordLesson(const QString& book, const QString& lesson) const {
    for (const auto& l : wordLessons)
        if (l.book == book && l.lesson == lesson) return &l;
    return nullptr;
}

// The same lookup, over sentenceLessons.
const LessonFile<SentenceEntry>* Course::sentenceLesson(const QString& book,
                                                        const QString& lesson) const {
    for (const auto& l : sentenceLessons)
        if (l.book == book && l.lesson == lesson) return &l;
    return nullptr;
}

// Resolves a clip column against <folder>/audio; clipColumnOk has already kept clips relative and
// free of ".." segments.
QString Course::audioPath(const QString& clip) const {
    return QDir(QDir(folder).filePath("audio")).filePath(clip);
}

}  // namespace coursegen
