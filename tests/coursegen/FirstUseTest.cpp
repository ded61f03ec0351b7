// The first-use check: a word list teaches its words with their inflections, and a sentence
// book that follows a word book uses in each lesson only what has been taught up to it.
#include "CourseReader.h"
#include "CourseTestUtil.h"
#include "CourseValidator.h"
#include "FirstUse.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace cgtest;

// Builds the QString from the literal as UTF-8 explicitly, so the accented Spanish and the Chinese
// test text arrive intact.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Each case pairs a dictionary entry and its part-of-speech tag with a word, and `known` says
// whether that word must count as taught by the entry. The false cases are near misses that share
// a stem or a prefix, such as mesa → meses and hablar → hablador, which must not count.
TEST(FirstUse, AWordListTeachesTheInflectedForms) {
    const struct {
        const char* entry;
        const char* tag;
        const char* word;
        bool known;
    } cases[] = {
        // Regular verbs in every tense, with the spelling that keeps the stem's sound.
        {"hablar", "v.", "hablo", true},
        {"hablar", "v.", "hablaron", true},
        {"hablar", "v.", "hablábamos", true},
        {"hablar", "v.", "hablando", true},
        {"hablar", "v.", "hablaría", true},
        {"pagar", "v.", "pagué", true},
        {"buscar", "v.", "busqué", true},
        {"empezar", "v.", "empecé", true},
        {"coger", "v.", "cojo", true},
        {"seguir", "v.", "sigo", true},
        {"conocer", "v.", "conozco", true},
        // Stem changes, vowel stems and the irregular verbs, compounds included.
        {"empezar", "v.", "empieza", true},
        {"dormir", "v.", "duermen", true},
        {"dormir", "v.", "durmiendo", true},
        {"repetir", "v.", "repite", true},
        {"leer", "v.", "leyendo", true},
        {"leer", "v.", "leído", true},
        {"ir", "v.", "fuimos", true},
        {"ser", "v.", "eras", true},
        {"tener", "v.", "tuvimos", true},
        {"mantener", "v.", "mantengo", true},
        {"devolver", "v.", "devuelto", true},
        {"introducir", "v.", "introduzca", true},
        {"introducir", "v.", "introdujo", true},
        // Pronominal verbs and verb phrases teach the verb.
        {"llamarse", "v.", "llamo", true},
        {"pasarlo bien", "phr.", "pasamos", true},
        // Nouns and adjectives: plural, feminine, shortened forms, -mente.
        {"lección", "f.", "lecciones", true},
        {"autobús", "m.", "autobuses", true},
        {"lápiz", "m.", "lápices", true},
        {"examen", "m.", "exámenes", true},
        {"rojo", "adj.", "rojas", true},
        {"inglés", "m.", "inglesa", true},
        {"español", "m.", "española", true},
        {"trabajador", "adj.", "trabajadoras", true},
        {"bueno", "adj.", "buen", true},
        {"rápido", "adj.", "rápidamente", true},
        {"encima de", "phr.", "de", true},
        // What a list does not teach.
        {"mesa", "f.", "meses", false},
        {"tener", "v.", "tenedor", false},
        {"hola", "interj.", "holas", false},
        {"libro", "m.", "libre", false},
        {"hablar", "v.", "hablador", false},
    };
    // The forms come from the one entry of the case alone, so no other case's forms can make a
    // word known. The streamed entry and word name the pair that failed.
    for (const auto& c : cases) {
        const QSet<QString> forms = coursegen::formsOf(u(c.entry), u(c.tag));
        EXPECT_EQ(coursegen::isKnownForm(u(c.word), forms), c.known) << c.entry << " → " << c.word;
    }
}

// The known set unites the forms of two verbs. Pronouns attached to an infinitive, an imperative
// or a gerund, with the accent the attachment adds (probármela, dámelo), must be recognised. A
// tail that is no pronoun ("probarmesa"), or pronouns on a stem neither verb teaches ("salos"),
// must not be.
TEST(FirstUse, PronounsAttachedToAVerbAreRecognised) {
    QSet<QString> known = coursegen::formsOf(u("probarse"), u("v."));
    known.unite(coursegen::formsOf(u("dar"), u("v.")));
    for (const char* word : {"probármela", "probarme", "dámelo", "probándose"})
        EXPECT_TRUE(coursegen::isKnownForm(u(word), known)) << word;
    for (const char* word : {"probarmesa", "salos"})
        EXPECT_FALSE(coursegen::isKnownForm(u(word), known)) << word;
}

// The expected list shows the inverted question mark, the dash, the commas and the number all
// dropped, and every word lower-cased. "20" yields no word at all.
TEST(FirstUse, TheWordsOfATextAreLowerCaseLettersOnly) {
    EXPECT_EQ(coursegen::spanishWords(u("¿Cómo te llamas? —Me llamo Ana, tengo 20 años.")),
              (QStringList{"cómo", "te", "llamas", "me", "llamo", "ana", "tengo", "años"}));
}

// A copy of the fixture with a two-lesson book following the fixture's word book.
QStringList firstUseWarnings(const char* lesson1, const char* lesson2, const char* allowed) {
    // The temporary directory is deleted when the function returns, so each call works on a fresh
    // copy and only the warning lines outlive it.
    QTemporaryDir dir;
    const QString course = QDir(dir.path()).filePath("course");
    copyTree(fixtureCourse(), course);
    // Inserts, after the fixture's last lesson, a book "练习" stored in lx.dat and following the
    // word book 现代西班牙语, with one unit of two lessons. Their sentence files are written next.
    editFile(course + "/catalogue.txt", u("lesson\t介绍-情景会话\n"),
             u("lesson\t介绍-情景会话\nbook\t练习\tlx.dat\t现代西班牙语\nunit\t练习一\n"
               "lesson\t练习第01课\nlesson\t练习第02课\n"));
    writeFile(course + u("/sentences/练习/练习第01课.tsv"), lesson1);
    writeFile(course + u("/sentences/练习/练习第02课.tsv"), lesson2);
    // allowed.txt takes "names" lines and "from <lesson>" lines. As the tests below show, a "from"
    // word counts only from that word lesson on.
    writeFile(course + "/allowed.txt", allowed);
    coursegen::Diagnostics diag;
    // The course is only read and validated, not built, so no clips are made. Any error fails the
    // test, and only the warnings about untaught words are returned.
    coursegen::validateCourse(coursegen::readCourse(course, diag), diag);
    EXPECT_FALSE(diag.hasErrors()) << diag.lines().join('\n').toStdString();
    return diag.lines().filter("not in the word lists");
}

TEST(FirstUse, ALessonMayUseOnlyWhatHasBeenTaughtUpToIt) {
    const QStringList warnings = firstUseWarnings(
        // Lesson 1 of the words: hola, señor, señora, niño…; lesson 2: uno, dos, tres.
        "Hola, señor.\t你好，先生。\n"
        "Hola, Ana. Dos niños.\t你好，安娜。两个孩子。\talt=Hola, Ana: tres niñas.\n",
        "Dos señoras y el niño.\t两位女士和那个孩子。\n"
        "Los niños.\t孩子们。\n",
        "names\tAna\nfrom\t现代西班牙语第一册第02课\ty el\n");
    ASSERT_EQ(warnings.size(), 2) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].endsWith(
        u("/练习/练习第01课.tsv:2: warning: not in the word lists up to 现代西班牙语第一册第01课 "
          "nor allowed.txt: dos tres")))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].endsWith(
        u("/练习/练习第02课.tsv:2: warning: not in the word lists up to 现代西班牙语第一册第02课 "
          "nor allowed.txt: los")))
        << warnings[1].toStdString();
}

TEST(FirstUse, GrammarWordsCountOnlyFromTheirLessonAndBooksThatFollowNoneAreNotRead) {
    const QStringList warnings = firstUseWarnings(
        "El niño.\t那个孩子。\n", "El niño.\t那个孩子。\n", "from\t现代西班牙语第一册第02课\tel\n");
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(u("练习第01课.tsv:1:"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].endsWith(": el")) << warnings[0].toStdString();
}

}  // namespace
