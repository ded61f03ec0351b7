// Faults in the course sources are reported with file and line, and stop the build.
#include "CourseReader.h"
#include "CourseTestUtil.h"
#include "CourseValidator.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace cgtest;

// Paths and expected messages hold Chinese and accented text, so each C string is converted as
// UTF-8 through this helper.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Reading and validation write into the same `Diagnostics`, so faults found while reading
// (columns, encoding) and faults found while validating (duplicates, missing lessons) end up in
// one list of lines.
coursegen::Diagnostics check(const QString& course) {
    coursegen::Diagnostics diag;
    coursegen::validateCourse(coursegen::readCourse(course, diag), diag);
    return diag;
}

// Each case below also expects `hasErrors()`. That check means something only because the unedited
// fixture has no errors, which this test ensures.
TEST(Validation, FixtureCourseHasNoErrors) {
    const auto diag = check(fixtureCourse());
    EXPECT_FALSE(diag.hasErrors()) << diag.lines().join('\n').toStdString();
}

TEST(Validation, EachFaultIsReportedAtItsFileAndLine) {
    struct Case {
        const char* file;  // relative to the course
        const char* from;  // text replaced (empty: the file is written with `to`)
        const char* to;
        const char* expected;  // a message line ends with the file part and contains this
    };
    // Line numbers in the expected messages are lines of the fixture files, so editing the fixture
    // can shift them. Some expectations are only a prefix of the message, for example "recorded
    // clip '", or start partway through a path, for example "第04课.tsv:3", because matching is by
    // substring.
    const Case cases[] = {
        {"catalogue.txt", "xdxby.dat", "../xdxby.dat",
         "catalogue.txt:3: error: database file name '../xdxby.dat' must not contain '..'"},
        {"catalogue.txt", "xdxby.dat", "sub/xdxby.dat",
         "catalogue.txt:3: error: database file name 'sub/xdxby.dat' must be a plain file name"},
        {"catalogue.txt", "hhdc.dat", "M_DATA.DAT",
         "catalogue.txt:11: error: database file name 'M_DATA.DAT' is a fixed Data file"},
        {"catalogue.txt", "hhdc.dat", "xdxby.dat",
         "catalogue.txt:11: error: database file 'xdxby.dat' is used by two books (first at line "
         "3)"},
        {"catalogue.txt", "unit\t现代西班牙语第二册", "unit\t现代西班牙语第一册",
         "catalogue.txt:9: error: unit '现代西班牙语第一册' appears twice in [words] (first at "
         "line 4)"},
        {"catalogue.txt", "lesson\t问候-常用句型", "lesson\t问候-情景会话",
         "catalogue.txt:18: error: lesson '问候-情景会话' appears twice in [sentences] (first at "
         "line 17)"},
        {"catalogue.txt", "[words]\n", "[wörds]\n",
         "catalogue.txt:2: error: a line before the first section [words] or [sentences]"},
        {"catalogue.txt", "unit\t问候\nlesson\t问候-情景会话\n[",
         "unit\t寒暄\nlesson\t问候-情景会话\n[",
         "catalogue.txt: error: [words] needs book '西班牙语会话' / unit '问候' / lesson "
         "'问候-情景会话' "
         "(the games' first lesson)"},
        {"catalogue.txt", "lesson\t现代西班牙语第一册第03课", "lesson 现代西班牙语第一册第03课",
         "catalogue.txt:7: error: unknown line 'lesson 现代西班牙语第一册第03课': expected book, "
         "unit or "
         "lesson (columns are separated by TAB characters, not spaces)"},
        {"words/现代西班牙语/现代西班牙语第一册第03课.tsv", "", "# nothing yet\n",
         "catalogue.txt:7: error: lesson '现代西班牙语第一册第03课' is empty"},
        {"words/西班牙语会话/问候-情景会话.tsv",
         "¿qué tal?\t[ˈke ˈtal]\tphr.\t你好吗；怎么样\tzh=ni3 hao3 ma5；zen3 me5 yang4\n", "",
         "问候-情景会话.tsv: error: the games' first lesson has 14 words; it needs at least 15"},
        {"words/现代西班牙语/现代西班牙语第一册第04课.tsv", "mesa\t[ˈme.sa]\tf.\t桌子",
         "mesa [ˈme.sa] f. 桌子", "第04课.tsv:3: error: expected 4 to 6 TAB-separated columns"},
        {"words/现代西班牙语/现代西班牙语第一册第03课.tsv", "casa\t", "casa书\t",
         "第03课.tsv:2: error: 'casa书' has characters outside code page 1252"},
        {"words/现代西班牙语/现代西班牙语第一册第02课.tsv", "uno.wav", "dos.wav",
         "第02课.tsv:2: error: recorded clip '"},
        {"words/现代西班牙语/现代西班牙语第一册第02课.tsv", "uno.wav", "../uno.wav",
         "第02课.tsv:2: error: clip '../uno.wav' must be a path inside audio/"},
        {"words/现代西班牙语/额外.tsv", "", "hola\t[ˈo.la]\tinterj.\t你好\n",
         "额外.tsv: error: lesson '额外' of book '现代西班牙语' is not listed in catalogue.txt"},
        {"words/现代西班牙语/现代西班牙语第一册第03课.tsv", "房子；家", "(casa)",
         "第03课.tsv:2: error: nothing of '(casa)' is left to say in Chinese; give its spoken "
         "form (zh=)"},
        {"words/现代西班牙语/现代西班牙语第一册第02课.tsv", "一\tuno.wav", "一\tzh=\tuno.wav",
         "第02课.tsv:2: error: the spoken form zh= is empty"},
        {"words/现代西班牙语/现代西班牙语第一册第01课.tsv", "zh=ni3 hao3", "zh=ni3 hao3\tzh=ni3",
         "第01课.tsv:2: error: two zh= columns"},
        {"sentences/西班牙语会话/问候-常用句型.tsv", "es=¿Cómo te yamas?\t",
         "a.mp3\tb.mp3\tc.mp3\tes=¿Cómo te yamas?\t",
         "问候-常用句型.tsv:2: error: expected 2 to 4 TAB-separated columns (sentence, "
         "translation, [Spanish clip], [Chinese clip]) besides es=/zh= spoken forms, found 5"},
        {"sounds/ll.txt", "es=yamar", "zh=jiao4",
         "ll.txt:2: error: a zh= column here: only "
         "Spanish is said"},
        {"sounds/ll.txt", "sample\tcalle", "clip\tx.mp3\tes=caye\nsample\tcalle",
         "ll.txt:3: error: an es= column belongs to a speak, sample or combine line"},
        {"sentences/西班牙语会话/问候-常用句型.tsv", "¿Cómo te llamas?\t", "¿Cómo te llamas?",
         "问候-常用句型.tsv:2: error: expected 2 to 4 TAB-separated columns"},
        {"sounds/a.txt", "speak\ta\n", "", "sounds/a.txt: error: no speak or clip line"},
        {"sounds/a.txt", "sample\tagua", "sampel\tagua", "sounds/a.txt:2: error: unknown line"},
        {"sounds/e.txt", "---\n", "", "sounds/e.txt: error: no '---' line before the explanation"},
        {"documents/grammar.txt", "== 1.1 | 1 |", "== 1.1 | 9 |",
         "grammar.txt:4: error: parent '9' is not a key of this file"},
        {"documents/grammar.txt", "== 1.2 | 1 | 名词的数", "== 1.2 | 1 | 名词的性",
         "grammar.txt:7: error: caption '名词的性' appears twice (first at line 4)"},
        {"documents/grammar.txt", "== 2.1 | 2 | 规则动词", "== 2.1 规则动词",
         "grammar.txt:11: error: a node header is '== key | parent | caption'"},
        {"documents/introduction.txt", "# The viewer", "Stray text\n# The viewer",
         "introduction.txt:1: error: text before the first"},
        {"help/Main.htm", "", "", "help: error: no start page Main.htm"},
        // A sentence book following a word book, and the words the first-use check allows.
        {"catalogue.txt", "hhjz.dat", "hhjz.dat\t无此词书",
         "catalogue.txt:15: error: book '西班牙语会话' follows '无此词书', which is no book of "
         "[words]"},
        {"catalogue.txt", "hhjz.dat", "hhjz.dat\t西班牙语会话",
         "catalogue.txt:15: error: book '西班牙语会话' has more lessons than '西班牙语会话'"},
        {"catalogue.txt", "xdxby.dat", "xdxby.dat\t西班牙语会话",
         "catalogue.txt:3: error: a book line has a name and a database file name"},
        {"allowed.txt", "", "from\t无此课\tel la\n",
         "allowed.txt:1: error: '无此课' is no lesson of [words]"},
        {"allowed.txt", "", "# grammar words\nnames Ana Pablo\n",
         "allowed.txt:2: error: expected 'names<TAB>words' or 'from<TAB>lesson<TAB>words' "
         "(columns are separated by TAB characters, not spaces)"},
        // Only sentence lessons are dialogues.
        {"catalogue.txt", "lesson\t现代西班牙语第一册第03课",
         "lesson\t现代西班牙语第一册第03课\tdialogue",
         "catalogue.txt:7: error: a lesson line has one name, optionally followed by "
         "grammar=keys, culture=key"},
        {"catalogue.txt", "lesson\t问候-常用句型", "lesson\t问候-常用句型\tdialog",
         "catalogue.txt:18: error: a lesson line has one name, optionally followed by "
         "grammar=keys, culture=key and 'dialogue'"},
        // Narration sets lines apart inside a dialogue only, and the narrator is the only voice.
        {"sentences/西班牙语会话/问候-常用句型.tsv", "es=Me yamo Pablo.",
         "es=Me yamo Pablo.\tvoice=narrator",
         "问候-常用句型.tsv:3: error: voice=narrator in lesson '问候-常用句型', which is no "
         "dialogue"},
        {"sentences/西班牙语会话/问候-情景会话.tsv", "¡Adiós!", "¡Adiós!\t再见！\tvoice=Ana\n#",
         "问候-情景会话.tsv:5: error: unknown voice 'Ana': the only one is voice=narrator"},
        {"sentences/西班牙语会话/问候-情景会话.tsv", "¡Adiós!", "¡Adiós!\t再见！\tvoice=\n#",
         "问候-情景会话.tsv:5: error: unknown voice ''"},
        {"words/现代西班牙语/现代西班牙语第一册第01课.tsv", "zh=ni3 hao3",
         "zh=ni3 hao3\tvoice=narrator",
         "第01课.tsv:2: error: voice= columns belong to sentence "
         "lines"},
        // The documents a lesson names must be documents of the grammar outline.
        {"catalogue.txt", "lesson\t现代西班牙语第一册第03课",
         "lesson\t现代西班牙语第一册第03课\tgrammar=1.1,9.9",
         "catalogue.txt:7: error: '9.9' is no document of"},
        // Other right answers belong to sentences and are never empty.
        {"words/现代西班牙语/现代西班牙语第一册第01课.tsv", "zh=ni3 hao3", "zh=ni3 hao3\talt=hi",
         "第01课.tsv:2: error: alt= columns belong to sentence lines"},
        {"sentences/西班牙语会话/问候-常用句型.tsv", "es=Me yamo Pablo.",
         "es=Me yamo Pablo.\talt=\talt=Soy Pablo.",
         "问候-常用句型.tsv:3: error: the answer alt= is empty"},
    };
    // Each case starts from a fresh copy of the fixture. The `QTemporaryDir` is removed at the end
    // of each iteration, so one case's edit never reaches another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        QTemporaryDir dir;
        const QString course = QDir(dir.path()).filePath("course");
        copyTree(fixtureCourse(), course);
        const QString file = QDir(course).filePath(u(c.file));
        // Main.htm has empty `from` and `to` like a whole-file write, but the fault tested is its
        // absence, so it is removed rather than emptied. Otherwise a non-empty `from` replaces
        // text, and an empty one rewrites the whole file with `to`, which both creates new files
        // such as 额外.tsv and empties existing ones.
        if (QString(c.file) == "help/Main.htm")
            QFile::remove(file);
        else if (*c.from)
            editFile(file, u(c.from), u(c.to));
        else
            writeFile(file, c.to);
        const auto diag = check(course);
        const QStringList lines = diag.lines();
        EXPECT_TRUE(diag.hasErrors());
        // A case passes when any diagnostic line contains the expected text. On failure, all lines
        // are printed so the actual wording can be compared.
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return line.contains(u(c.expected));
        });
        EXPECT_TRUE(found) << lines.join('\n').toStdString();
    }
}

TEST(Validation, InvalidUtf8IsReportedAtItsLine) {
    QTemporaryDir dir;
    const QString course = QDir(dir.path()).filePath("course");
    copyTree(fixtureCourse(), course);
    writeFile(course + u("/sentences/西班牙语会话/介绍-情景会话.tsv"),
              "Mucho gusto.\t\xE5\xBE\x88\n\xC3(\t\xE5\xBE\x88\n");
    const QStringList lines = check(course).lines();
    // Exactly one matching line must appear, so the fault is neither reported twice nor moved to
    // another line.
    EXPECT_TRUE(lines.filter(u("介绍-情景会话.tsv:2: error: the line is not valid UTF-8")).size() ==
                1)
        << lines.join('\n').toStdString();
}

TEST(Validation, BookFileNamesArePlainNamesOutsideTheFixedFiles) {
    const struct {
        const char* name;
        bool ok;
    } cases[] = {{"xdxby.dat", true},
                 {"书.dat", true},
                 {"", false},
                 {"..", false},
                 {"a/b.dat", false},
                 {"a\\b.dat", false},
                 {"C:x.dat", false},
                 {"u_Data.dat", false},
                 {"VOICEDB.DAT", false},
                 {"voicename.dat", false},
                 {"x..dat", false},
                 {"tab\tname.dat", false}};
    // A name is rejected for any "..", not only a whole ".." name ("x..dat"), for either slash,
    // for a drive prefix, for a TAB (catalogue columns are TAB-separated) and for the fixed file
    // names listed. Non-ASCII names such as "书.dat" are accepted.
    for (const auto& c : cases)
        EXPECT_EQ(coursegen::isPlainBookFileName(u(c.name)), c.ok) << c.name;
}

TEST(Validation, BuildStopsBeforeWritingAnything) {
    QTemporaryDir dir;
    const QString course = QDir(dir.path()).filePath("course");
    const QString out = QDir(dir.path()).filePath("program");
    copyTree(fixtureCourse(), course);
    editFile(course + "/catalogue.txt", "xdxby.dat", "../xdxby.dat");
    // A validation fault must stop the build before any output. Nothing is listed as written, and
    // the output folder is not even created.
    const auto result = build(course, out, QDir(dir.path()).filePath("cache"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.written.isEmpty());
    EXPECT_FALSE(QDir(out).exists());
}

}  // namespace
