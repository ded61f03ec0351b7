/*
 * Checks a Course that readCourse has read, reporting each problem to Diagnostics as an error or a
 * warning, without changing the Course. validateCourse runs the checks in a fixed order. It first
 * checks the catalogue trees against the lesson files and the required default lessons. It then
 * checks the entries' text and recorded clips, the sound files, the two document outlines and the
 * help pages' links. Next come the cross-references between books, allowed.txt and grammar
 * documents, and the per-lesson row-id limits, followed by checkStandard and checkFirstUse. Lesson
 * files are found by book and lesson name through Course::wordLesson and Course::sentenceLesson.
 */
#include "CourseValidator.h"

#include "FirstUse.h"
#include "RowIds.h"
#include "StandardCheck.h"
#include "store/StoreKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace coursegen {
namespace {

using StoreKeys::Field;

// The sound board of the phonetics frame; the alphabet board uses a subset of the same keys.
const QStringList kVowelKeys = {"a",  "e",  "i",  "o",   "u",   "ai",  "ei", "oi",
                                "au", "eu", "ou", "ia",  "ie",  "io",  "ua", "ue",
                                "uo", "iu", "ui", "iai", "iei", "uai", "uei"};
// checkSounds also uses this list to decide where combine lines belong: combinations on any other
// key get a warning.
const QStringList kConsonantKeys = {"b", "c", "ch", "d", "f", "g", "h", "j", "k", "l", "ll", "m",
                                    "n", "ñ", "p",  "q", "r", "s", "t", "v", "w", "x", "y",  "z"};

// The part-of-speech labels a word line may use; any other label gets a warning, not an error.
const QStringList kPartsOfSpeech = {"m.",    "f.",    "m./f.", "adj.",    "v.",   "adv.", "prep.",
                                    "conj.", "pron.", "num.",  "interj.", "art.", "phr."};

// Database file names no book may take; isPlainBookFileName compares them case-insensitively.
const QStringList kFixedDataFiles = {"m_Data.dat",   "u_Data.dat", "VoiceDB.dat",  "GData.dat",
                                     "Resource.dat", "TempDB.dat", "VoiceName.Dat"};

QString where(const SourceRef& ref) {
    return ref.line > 0 ? QStringLiteral("line %1").arg(ref.line) : ref.file;
}

// The stored field must decipher back to the source text.
void checkCipher(Field field, const QString& text, const SourceRef& ref, Diagnostics& diag) {
    // The text passes when enciphering and then deciphering it with the same field gives it back
    // unchanged. Failures on DanCi and JuZi are worded as the Spanish code page, and failures on
    // every other field as the Chinese one.
    if (StoreKeys::decipher(field, StoreKeys::encipher(field, text)) == text) return;
    const bool spanish = field == Field::DanCi || field == Field::JuZi;
    diag.error(
        ref, spanish ? QStringLiteral("'%1' has characters outside code page 1252").arg(text)
                     : QStringLiteral("'%1' cannot be stored in the Chinese code page").arg(text));
}

void checkClip(const Course& course, const QString& clip, const SourceRef& ref, Diagnostics& diag) {
    // A non-empty clip must be an existing file under audio/; an empty clip is not checked.
    if (!clip.isEmpty() && !QFileInfo(course.audioPath(clip)).isFile())
        diag.error(ref, QStringLiteral("recorded clip '%1' not found").arg(course.audioPath(clip)));
}

// Each rule is reported on its own, so a name with both an apostrophe and a slash gets two errors.
void checkName(const QString& kind, const QString& name, const SourceRef& ref, Diagnostics& diag) {
    if (name.contains('\''))
        diag.error(ref, QStringLiteral("%1 name '%2' contains an apostrophe").arg(kind, name));
    if (name.contains('/') || name.contains('\\'))
        diag.error(ref, QStringLiteral("%1 name '%2' contains a slash").arg(kind, name));
}

// Checks one catalogue section. Book, unit and lesson names must each be unique across the whole
// section, not just within their book or unit, because one hash per kind spans all books. files is
// shared with the other section's call and keyed by the lower-cased file name, so "Words.dat" and
// "words.dat" clash even across sections.
void checkCatalogue(const Course& course, const std::vector<Book>& books, bool words,
                    QHash<QString, SourceRef>& files, Diagnostics& diag) {
    const QString section = words ? "[words]" : "[sentences]";
    QHash<QString, SourceRef> bookNames, unitNames, lessonNames;
    auto unique = [&](QHash<QString, SourceRef>& seen, const QString& kind, const QString& name,
                      const SourceRef& ref) {
        const auto it = seen.constFind(name);
        if (it != seen.constEnd())
            diag.error(ref, QStringLiteral("%1 '%2' appears twice in %3 (first at %4)")
                                .arg(kind, name, section, where(*it)));
        else
            seen.insert(name, ref);
    };
    for (const Book& book : books) {
        unique(bookNames, "book", book.name, book.ref);
        checkName("book", book.name, book.ref, diag);
        if (book.name == kUserWordBook || book.name == kUserSentenceBook)
            diag.error(book.ref, QStringLiteral("'%1' is the learner's library; the builder adds "
                                                "it")
                                     .arg(book.name));
        QString why;
        // A file name is registered only when it passes isPlainBookFileName, and why receives the
        // reason text when it fails.
        if (!isPlainBookFileName(book.fileName, &why)) {
            diag.error(book.ref,
                       QStringLiteral("database file name '%1' %2").arg(book.fileName, why));
        } else {
            const auto it = files.constFind(book.fileName.toLower());
            if (it != files.constEnd())
                diag.error(book.ref, QStringLiteral("database file '%1' is used by two books "
                                                    "(first at %2)")
                                         .arg(book.fileName, where(*it)));
            else
                files.insert(book.fileName.toLower(), book.ref);
        }
        if (book.units.empty())
            diag.warning(book.ref, QStringLiteral("book '%1' has no units").arg(book.name));
        for (const Unit& unit : book.units) {
            unique(unitNames, "unit", unit.name, unit.ref);
            checkName("unit", unit.name, unit.ref, diag);
            if (unit.lessons.empty())
                diag.warning(unit.ref, QStringLiteral("unit '%1' has no lessons").arg(unit.name));
            for (const Lesson& lesson : unit.lessons) {
                unique(lessonNames, "lesson", lesson.name, lesson.ref);
                checkName("lesson", lesson.name, lesson.ref, diag);
                const QString expected =
                    QStringLiteral("%1/%2/%3.tsv")
                        .arg(words ? "words" : "sentences", book.name, lesson.name);
                // -1 means no lesson file with this book and lesson name was read; 0 means a file
                // with no accepted entries.
                const int entries =
                    words
                        ? (course.wordLesson(book.name, lesson.name)
                               ? int(course.wordLesson(book.name, lesson.name)->entries.size())
                               : -1)
                        : (course.sentenceLesson(book.name, lesson.name)
                               ? int(course.sentenceLesson(book.name, lesson.name)->entries.size())
                               : -1);
                if (entries < 0)
                    diag.error(lesson.ref,
                               QStringLiteral("lesson '%1' has no file %2")
                                   .arg(lesson.name, QDir(course.folder).filePath(expected)));
                else if (entries == 0)
                    diag.error(lesson.ref, QStringLiteral("lesson '%1' is empty").arg(lesson.name));
            }
        }
    }
}

// Lesson files that no catalogue lesson of their book names.
template <typename Entry>
void checkOrphans(const std::vector<LessonFile<Entry>>& files, const std::vector<Book>& books,
                  Diagnostics& diag) {
    // A file counts as listed when any unit of a book with the file's book name holds a lesson
    // with the file's lesson name; the unit itself plays no part.
    for (const auto& file : files) {
        bool listed = false;
        for (const Book& book : books) {
            if (book.name != file.book) continue;
            for (const Unit& unit : book.units)
                for (const Lesson& lesson : unit.lessons) listed |= lesson.name == file.lesson;
        }
        if (!listed)
            diag.error({file.path, 0},
                       QStringLiteral("lesson '%1' of book '%2' is not listed in catalogue.txt")
                           .arg(file.lesson, file.book));
    }
}

// True when books has a book b with a unit u that holds a lesson l; all names compare exactly.
bool hasPath(const std::vector<Book>& books, const QString& b, const QString& u, const QString& l) {
    for (const Book& book : books) {
        if (book.name != b) continue;
        for (const Unit& unit : book.units) {
            if (unit.name != u) continue;
            for (const Lesson& lesson : unit.lessons)
                if (lesson.name == l) return true;
        }
    }
    return false;
}

// Each required lesson must appear in the catalogue at its book/unit/lesson path, and errors go
// against catalogue.txt as a whole. The games' lesson is looked for in [words], under the default
// sentence names.
void checkDefaults(const Course& course, Diagnostics& diag) {
    const SourceRef ref{QDir(course.folder).filePath("catalogue.txt"), 0};
    auto need = [&](const std::vector<Book>& books, const QString& section, const QString& b,
                    const QString& u, const QString& l, const QString& why) {
        if (!hasPath(books, b, u, l))
            diag.error(ref, QStringLiteral("%1 needs book '%2' / unit '%3' / lesson '%4' (%5)")
                                .arg(section, b, u, l, why));
    };
    need(course.wordBooks, "[words]", kDefaultWordBook, kDefaultWordUnit, kDefaultWordLesson,
         "the word frames' first lesson");
    need(course.sentenceBooks, "[sentences]", kDefaultSentenceBook, kDefaultSentenceUnit,
         kDefaultSentenceLesson, "the sentence frame's first lesson");
    need(course.wordBooks, "[words]", kDefaultSentenceBook, kDefaultSentenceUnit,
         kDefaultSentenceLesson, "the games' first lesson");
    // Only a non-empty game lesson file is counted here; a missing or empty listed lesson is
    // already reported by checkCatalogue. A file with at least one entry but fewer than kGameWords
    // entries is an error.
    const auto* game = course.wordLesson(kDefaultSentenceBook, kDefaultSentenceLesson);
    if (game && !game->entries.empty() && int(game->entries.size()) < kGameWords)
        diag.error({game->path, 0}, QStringLiteral("the games' first lesson has %1 words; it needs "
                                                   "at least %2")
                                        .arg(game->entries.size())
                                        .arg(kGameWords));
}

void checkWords(const Course& course, Diagnostics& diag) {
    for (const auto& file : course.wordLessons) {
        for (const WordEntry& e : file.entries) {
            checkCipher(Field::DanCi, e.word, e.ref, diag);
            checkCipher(Field::CiYi, e.meaning, e.ref, diag);
            // The phonetic column is optional; a non-empty one is expected in brackets, e.g.
            // "[ola]", and anything else only gets a warning.
            if (!e.phonetic.isEmpty() && !(e.phonetic.startsWith('[') && e.phonetic.endsWith(']')))
                diag.warning(e.ref, QStringLiteral("phonetic notation '%1' is not between square "
                                                   "brackets")
                                        .arg(e.phonetic));
            // The label must match a kPartsOfSpeech entry exactly, including case and dots.
            if (!kPartsOfSpeech.contains(e.partOfSpeech))
                diag.warning(e.ref,
                             QStringLiteral("unknown part of speech '%1'").arg(e.partOfSpeech));
            checkClip(course, e.clips.spanish, e.ref, diag);
            checkClip(course, e.clips.chinese, e.ref, diag);
        }
    }
}

void checkSentences(const Course& course, Diagnostics& diag) {
    for (const auto& file : course.sentenceLessons) {
        for (const SentenceEntry& e : file.entries) {
            checkCipher(Field::JuZi, e.sentence, e.ref, diag);
            checkCipher(Field::JuYi, e.translation, e.ref, diag);
            checkClip(course, e.clips.spanish, e.ref, diag);
            checkClip(course, e.clips.chinese, e.ref, diag);
        }
    }
}

// Narration sets a line apart from the speakers of a dialogue; elsewhere it would change nothing.
void checkNarration(const Course& course, Diagnostics& diag) {
    for (const Book& book : course.sentenceBooks)
        for (const Unit& unit : book.units)
            for (const Lesson& lesson : unit.lessons) {
                const auto* file = course.sentenceLesson(book.name, lesson.name);
                // Files with no catalogue lesson are skipped here; checkOrphans reports them.
                if (!file || lesson.dialogue) continue;
                for (const SentenceEntry& e : file->entries)
                    if (e.narrator)
                        diag.error(e.ref, QStringLiteral("voice=narrator in lesson '%1', which is "
                                                         "no dialogue: mark the lesson 'dialogue' "
                                                         "in catalogue.txt or drop the column")
                                              .arg(lesson.name));
            }
}

void checkSounds(const Course& course, Diagnostics& diag) {
    QSet<QString> keys;
    for (const SoundEntry& s : course.sounds) {
        keys.insert(s.key);
        // The key is compared with its lower-cased form, so "Ch" fails while "ñ" passes.
        if (s.key != s.key.toLower())
            diag.error(s.ref, QStringLiteral("sound keys are lower case: '%1'").arg(s.key));
        if (s.speak.isEmpty() && s.clip.isEmpty())
            diag.error(s.ref, QStringLiteral("no speak or clip line"));
        // The missing-clip error goes to speakRef, the speak or clip line recorded by readSounds.
        checkClip(course, s.clip, s.speakRef, diag);
        // A count outside 3 to 8, 0 included, only gets a warning.
        if (s.samples.size() < 3 || s.samples.size() > 8)
            diag.warning(
                s.ref,
                QStringLiteral("%1 sample words; 3 to 8 are expected").arg(s.samples.size()));
        const bool consonant = kConsonantKeys.contains(s.key);
        if (!s.combinations.empty() && !consonant)
            diag.warning(s.combinations.front().ref,
                         QStringLiteral("combinations are shown for consonants only"));
        // Index 5 is the sixth combination, the first one not shown.
        if (s.combinations.size() > 5)
            diag.warning(s.combinations[5].ref,
                         QStringLiteral("only the first 5 combinations are shown"));
        if (s.explainHtml.trimmed().isEmpty())
            diag.warning(s.ref, QStringLiteral("the explanation is empty"));
        // Matches an opening script or img tag in any case, with spaces allowed after '<', e.g. "<
        // IMG src=". \b keeps names such as "<images" from matching.
        static const QRegularExpression forbidden(R"(<\s*(script|img)\b)",
                                                  QRegularExpression::CaseInsensitiveOption);
        if (s.explainHtml.contains(forbidden))
            diag.warning(s.ref, QStringLiteral("the explanation contains a script or an image"));
    }
    const SourceRef folder{QDir(course.folder).filePath("sounds"), 0};
    QStringList missing;
    // Every key of both sound boards needs a file; the missing keys are gathered into one warning
    // against the sounds folder.
    for (const QStringList* list : {&kVowelKeys, &kConsonantKeys})
        for (const QString& key : *list)
            if (!keys.contains(key)) missing << key;
    if (!missing.isEmpty())
        diag.warning(folder,
                     QStringLiteral("no file for the sound board keys %1").arg(missing.join(' ')));
}

// Keys unique, parents known and acyclic, captions unique (documents are found by caption);
// documents only where the viewer shows them (from docLevel on).
void checkOutline(const DocOutline& outline, int docLevel, Diagnostics& diag) {
    // An outline without a path is not checked.
    if (outline.path.isEmpty()) return;
    QHash<QString, const DocNode*> byKey;
    QHash<QString, SourceRef> captions;
    for (const DocNode& node : outline.nodes) {
        // The first node with a key is the one parents resolve to; later duplicates are reported.
        if (byKey.contains(node.key))
            diag.error(node.ref, QStringLiteral("key '%1' appears twice").arg(node.key));
        else
            byKey.insert(node.key, &node);
        const auto it = captions.constFind(node.caption);
        if (it != captions.constEnd())
            diag.error(node.ref, QStringLiteral("caption '%1' appears twice (first at %2)")
                                     .arg(node.caption, where(*it)));
        else
            captions.insert(node.caption, node.ref);
        if (node.caption.contains('\''))
            diag.error(node.ref,
                       QStringLiteral("caption '%1' contains an apostrophe").arg(node.caption));
    }
    QSet<QString> parents;
    for (const DocNode& node : outline.nodes) {
        if (node.parent.isEmpty()) continue;
        parents.insert(node.parent);
        if (!byKey.contains(node.parent))
            diag.error(node.ref,
                       QStringLiteral("parent '%1' is not a key of this file").arg(node.parent));
    }
    // level counts the steps up to a root: a node with no parent is level 0, its child 1, a
    // grandchild 2. E.g. with "grammar" (no parent), "verbs" under grammar and "ser" under verbs,
    // ser's walk visits verbs and then grammar, and ends at level 2.
    for (const DocNode& node : outline.nodes) {
        int level = 0;
        bool broken = false;
        for (const DocNode* p = &node; !p->parent.isEmpty(); ++level) {
            p = byKey.value(p->parent);
            if (!p) {
                broken = true;
                break;
            }
            // A walk longer than the node count must repeat a node, so it is treated as a cycle;
            // each node whose walk enters the cycle gets this error.
            if (level > int(outline.nodes.size())) {
                diag.error(node.ref, QStringLiteral("node '%1' is its own ancestor").arg(node.key));
                broken = true;
                break;
            }
        }
        // A node with an unknown parent was reported above, so it gets no level warnings.
        if (broken) continue;
        const bool hasDoc = !node.html.trimmed().isEmpty();
        // A document nearer the root than docLevel is not shown, so it only gets a warning. At
        // docLevel or deeper, a node without a body gets a warning unless another node names it as
        // parent.
        if (hasDoc && level < docLevel)
            diag.warning(node.ref, QStringLiteral("'%1' is at level %2; documents are shown from "
                                                  "level %3 on")
                                       .arg(node.caption)
                                       .arg(level)
                                       .arg(docLevel));
        if (!hasDoc && level >= docLevel && !parents.contains(node.key))
            diag.warning(node.ref, QStringLiteral("'%1' has no document").arg(node.caption));
    }
}

void checkHelp(const Course& course, Diagnostics& diag) {
    QSet<QString> names;
    // Page names are lower-cased, so Main.htm may be spelt in any case and links match regardless
    // of case.
    for (const HelpPage& page : course.help) names.insert(page.name.toLower());
    const QString folder = QDir(course.folder).filePath("help");
    // Without a start page, no links are checked at all.
    if (!names.contains("main.htm")) {
        diag.error({folder, 0}, QStringLiteral("no start page Main.htm"));
        return;
    }
    // Captures a double-quoted href up to any '#': href="guide/a.htm#top" gives "guide/a.htm".
    // Single-quoted or unquoted links are not matched, and a link must sit on one line.
    static const QRegularExpression link(R"(href\s*=\s*"([^"#]*)(#[^"]*)?")",
                                         QRegularExpression::CaseInsensitiveOption);
    for (const HelpPage& page : course.help) {
        if (!page.name.endsWith(".htm", Qt::CaseInsensitive) &&
            !page.name.endsWith(".html", Qt::CaseInsensitive))
            continue;
        QFile file(QDir(folder).filePath(page.name));
        // A page that cannot be opened is skipped without a message; warnings carry 1-based line
        // numbers.
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            for (auto m = link.globalMatch(lines[i]); m.hasNext();) {
                const QString target = m.next().captured(1);
                if (target.isEmpty() || target.contains(':')) continue;  // anchors, web, mail
                // Targets resolve from the linking page's folder: "../Main.htm" in guide/a.htm
                // becomes guide/../Main.htm, which is cleaned to "main.htm".
                const QString resolved =
                    QDir::cleanPath(QFileInfo(page.name).dir().filePath(target)).toLower();
                if (!names.contains(resolved))
                    diag.warning({page.path, i + 1},
                                 QStringLiteral("link to '%1': no such help page").arg(target));
            }
        }
    }
}

}  // namespace

// Tests run in order: empty, any "..", then a slash, colon, wildcard, quote, angle bracket, pipe
// or control character, then the fixed Data names. The first failure sets *why when why is
// non-null. E.g. "Words.dat" passes, "sub/Words.dat" fails as having a folder, and "vOiCeDB.dat"
// fails as a fixed file.
bool isPlainBookFileName(const QString& name, QString* why) {
    auto fail = [&](const char* text) {
        if (why) *why = QLatin1String(text);
        return false;
    };
    if (name.isEmpty()) return fail("is empty");
    if (name == "." || name == ".." || name.contains("..")) return fail("must not contain '..'");
    static const QRegularExpression bad(R"([\\/:*?"<>|\x00-\x1f])");
    if (name.contains(bad)) return fail("must be a plain file name without a folder");
    for (const QString& fixed : kFixedDataFiles)
        if (name.compare(fixed, Qt::CaseInsensitive) == 0) return fail("is a fixed Data file");
    return true;
}

namespace {

// A sentence book that follows a word book pairs its lessons with that book's, in order.
void checkFollowedBooks(const Course& course, Diagnostics& diag) {
    // Flattens a book's units into its lesson names; only the two counts are compared here.
    auto lessonsOf = [](const Book& book) {
        QStringList names;
        for (const Unit& unit : book.units)
            for (const Lesson& lesson : unit.lessons) names << lesson.name;
        return names;
    };
    for (const Book& book : course.sentenceBooks) {
        if (book.wordBook.isEmpty()) continue;
        // The followed book is looked up by name among the [words] books. It must exist and have
        // at least as many lessons as the sentence book.
        const auto followed = std::find_if(course.wordBooks.begin(), course.wordBooks.end(),
                                           [&](const Book& b) { return b.name == book.wordBook; });
        if (followed == course.wordBooks.end()) {
            diag.error(book.ref, QStringLiteral("book '%1' follows '%2', which is no book of "
                                                "[words]")
                                     .arg(book.name, book.wordBook));
        } else if (lessonsOf(book).size() > lessonsOf(*followed).size()) {
            diag.error(book.ref, QStringLiteral("book '%1' has more lessons than '%2', which it "
                                                "follows lesson by lesson")
                                     .arg(book.name, book.wordBook));
        }
    }
    // Each from line in allowed.txt must name a lesson of some [words] book; which book it is does
    // not matter.
    QSet<QString> wordLessons;
    for (const Book& book : course.wordBooks)
        for (const QString& name : lessonsOf(book)) wordLessons.insert(name);
    for (const auto& from : course.allowed.grammar)
        if (!wordLessons.contains(from.lesson))
            diag.error(from.ref, QStringLiteral("'%1' is no lesson of [words]").arg(from.lesson));
}

// The documents a lesson names are documents of the grammar outline.
void checkLessonDocuments(const Course& course, Diagnostics& diag) {
    // Only grammar nodes with a non-blank body count as documents, so naming a heading node is an
    // error; introduction nodes are not considered.
    QSet<QString> documents;
    for (const DocNode& node : course.grammar.nodes)
        if (!node.html.trimmed().isEmpty()) documents.insert(node.key);
    for (const auto* books : {&course.wordBooks, &course.sentenceBooks})
        for (const Book& book : *books)
            for (const Unit& unit : book.units)
                for (const Lesson& lesson : unit.lessons)
                    for (const QString& key : lesson.documents)
                        if (!documents.contains(key))
                            diag.error(lesson.ref, QStringLiteral("'%1' is no document of %2")
                                                       .arg(key, course.grammar.path));
}

// Each lesson of a book needs a row-id block of its own and room in it.
void checkRowBlocks(const Course& course, Diagnostics& diag) {
    // Within one book, two different lesson names with the same rowBlockOf value is an error; a
    // repeated lesson name is left to checkCatalogue. rowsOf counts the lesson file's entries, or
    // gives 0 when there is no file.
    auto check = [&](const std::vector<Book>& books, auto rowsOf) {
        for (const Book& book : books) {
            QHash<qint64, QString> blocks;
            for (const Unit& unit : book.units) {
                for (const Lesson& lesson : unit.lessons) {
                    const qint64 block = rowBlockOf(book.name, lesson.name);
                    if (blocks.contains(block) && blocks.value(block) != lesson.name)
                        diag.error(lesson.ref,
                                   QStringLiteral("lessons '%1' and '%2' share their row ids; "
                                                  "rename one")
                                       .arg(blocks.value(block), lesson.name));
                    blocks.insert(block, lesson.name);
                    // At kRowsPerLesson entries the block is full, so the highest count allowed is
                    // kRowsPerLesson - 1, the number shown in the message.
                    if (rowsOf(book.name, lesson.name) >= kRowsPerLesson)
                        diag.error(lesson.ref, QStringLiteral("lesson '%1' has more than %2 rows")
                                                   .arg(lesson.name)
                                                   .arg(kRowsPerLesson - 1));
                }
            }
        }
    };
    check(course.wordBooks, [&](const QString& b, const QString& l) {
        const auto* f = course.wordLesson(b, l);
        return f ? int(f->entries.size()) : 0;
    });
    check(course.sentenceBooks, [&](const QString& b, const QString& l) {
        const auto* f = course.sentenceLesson(b, l);
        return f ? int(f->entries.size()) : 0;
    });
}

}  // namespace

// files collects the database file names of both catalogue sections, and the second book to use a
// name is the one reported, so word books take precedence over sentence books. Every check runs
// whatever earlier checks found, and the order only sets the order of the messages.
void validateCourse(const Course& course, Diagnostics& diag) {
    QHash<QString, SourceRef> files;
    checkCatalogue(course, course.wordBooks, true, files, diag);
    checkCatalogue(course, course.sentenceBooks, false, files, diag);
    checkOrphans(course.wordLessons, course.wordBooks, diag);
    checkOrphans(course.sentenceLessons, course.sentenceBooks, diag);
    checkDefaults(course, diag);
    checkWords(course, diag);
    checkSentences(course, diag);
    checkNarration(course, diag);
    checkSounds(course, diag);
    // The introduction shows documents from level 1 on, the grammar from level 2 on.
    checkOutline(course.introduction, 1, diag);
    checkOutline(course.grammar, 2, diag);
    checkHelp(course, diag);
    checkFollowedBooks(course, diag);
    checkRowBlocks(course, diag);
    checkLessonDocuments(course, diag);
    checkStandard(course, diag);
    checkFirstUse(course, diag);
}

}  // namespace coursegen
