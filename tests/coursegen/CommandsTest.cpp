// The author's commands: check, dump, encipher and decipher.
#include "BuiltFixture.h"
#include "Commands.h"
#include "CourseTestUtil.h"
#include "store/StoreKeys.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

using namespace cgtest;

// Exit code plus everything written to standard output and standard error.
struct Outcome {
    int code;
    QString out, err;
};

// Streams over strings stand in for the console; they are flushed so buffered text reaches out and
// err before they are returned.
Outcome run(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = coursegen::runCommand(args, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}

QString u(const char* text) {
    return QString::fromUtf8(text);
}

TEST(Commands, EncipherAndDecipherEachField) {
    const struct {
        const char* field;
        const char* lang;
        const char* text;
        StoreKeys::Field stored;
    } cases[] = {{"word", "es", "¿Qué tal, señor?", StoreKeys::Field::DanCi},
                 {"word", "zh", "你好；早上好", StoreKeys::Field::CiYi},
                 {"sentence", "es", "¡Hasta mañana!", StoreKeys::Field::JuZi},
                 {"sentence", "zh", "明天见！", StoreKeys::Field::JuYi}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The enciphered hex comes out with a trailing newline, which is trimmed off.
        const Outcome enc = run({"encipher", "--field", c.field, "--lang", c.lang, u(c.text)});
        ASSERT_EQ(enc.code, 0) << enc.err.toStdString();
        const QString hex = enc.out.trimmed();
        // The same value the program deciphers from its databases.
        EXPECT_EQ(StoreKeys::decipher(c.stored, hex), u(c.text));
        const Outcome dec = run({"decipher", "--field", c.field, "--lang", c.lang, hex});
        // decipher prints the text followed by a newline.
        EXPECT_EQ(dec.out, u(c.text) + '\n');
    }
    // Words and sentences have keys of their own.
    EXPECT_NE(run({"encipher", "--field", "word", "--lang", "es", "hola"}).out,
              run({"encipher", "--field", "sentence", "--lang", "es", "hola"}).out);
}

TEST(Commands, UsageErrorsExitWithTwo) {
    // No command, an unknown command, an unknown field or language, missing text, dump without a
    // book, and an unknown option must each exit 2 with the usage text.
    for (const QStringList& args :
         {QStringList{}, QStringList{"make"},
          QStringList{"encipher", "--field", "verb", "--lang", "es", "x"},
          QStringList{"decipher", "--field", "word", "--lang", "fr", "00"},
          QStringList{"encipher", "--field", "word", "--lang", "es"}, QStringList{"dump"},
          QStringList{"build", "--bogus"}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage: coursegen")) << r.err.toStdString();
    }
}

TEST(Commands, CheckCountsTheCourseAndFailsOnErrors) {
    const Outcome ok = run({"check", "--course", fixtureCourse()});
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    // The counts the fixture course must give.
    EXPECT_TRUE(ok.out.contains("54 words, 9 sentences, 7 sounds; 0 error(s)"))
        << ok.out.toStdString();
    QTemporaryDir dir;
    copyTree(fixtureCourse(), dir.path());
    // Putting a folder into the database name must make check exit 1, naming the file and line.
    editFile(dir.path() + "/catalogue.txt", "hhjz.dat", "data/hhjz.dat");
    const Outcome bad = run({"check", "--course", dir.path()});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.contains("catalogue.txt:15: error: database file name 'data/hhjz.dat'"))
        << bad.err.toStdString();
}

TEST(Commands, DumpListsABuiltBookInClearText) {
    // Relies on the shared build from builtFixture().
    ASSERT_TRUE(builtFixture().result.ok);
    const Outcome r = run({"dump", u("西班牙语会话"), "--out", builtFixture().out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The book name is both a word book and a sentence book.
    EXPECT_TRUE(
        r.out.contains(u("# 西班牙语会话 (words, Data/hhdc.dat)\n== 问候 / 问候-情景会话\n"
                         "buenos días\t[ˈbwe.noz ˈði.as]\tphr.\t早上好\tes ")));
    EXPECT_TRUE(r.out.contains(u("# 西班牙语会话 (sentences, Data/hhjz.dat)")));
    EXPECT_TRUE(r.out.contains(u("¡Hola, Ana! ¿Qué tal?\t你好，安娜！你好吗？\tes ")));
    // Neither marker may appear anywhere in the dump.
    EXPECT_FALSE(r.out.contains("UNREADABLE"));
    EXPECT_FALSE(r.out.contains("none"));
    // An unknown book exits 1 and names the book.
    const Outcome missing = run({"dump", u("没有这本书"), "--out", builtFixture().out});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(u("no book '没有这本书'")));
}

}  // namespace
