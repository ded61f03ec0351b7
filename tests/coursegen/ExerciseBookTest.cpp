// What the builder writes for exercises and lessons that change: the other right answers in a
// table of their own, and row ids that stay put for every lesson a rebuild leaves unchanged.
#include "BuiltFixture.h"
#include "CourseTestUtil.h"
#include "store/StoreKeys.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <mutex>

namespace {

using namespace cgtest;
using StoreKeys::Field;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

class BookRows : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(builtFixture().result.ok);
        course = QDir(dir.path()).filePath("course");
        out = QDir(dir.path()).filePath("program");
        copyTree(fixtureCourse(), course);
    }
    void buildOk() {
        const auto result = build(course, out, builtFixture().cache, &speech);
        ASSERT_TRUE(result.ok) << result.diagnostics.lines().join('\n').toStdString();
    }
    // Row id → lesson and clear text of every row of a book table.
    std::map<qint64, QString> rowsOf(const QString& file, bool words) {
        Db db(QDir(out).filePath("Data/" + file));
        std::map<qint64, QString> rows;
        const QString sql = words ? "SELECT rowid, Lesson, DanCi FROM TB_Word"
                                  : "SELECT rowid, Lesson, JuZi FROM TB_Sentence";
        for (const QVariantList& r : db.rows(sql))
            rows[r[0].toLongLong()] =
                r[1].toString() + ' ' +
                StoreKeys::decipher(words ? Field::DanCi : Field::JuZi, r[2].toString());
        return rows;
    }

    QTemporaryDir dir;
    QString course, out;
    CountingSpeech speech;
};

TEST_F(BookRows, OtherRightAnswersAreKeptByTheRowIdOfTheirSentence) {
    editFile(course + u("/sentences/西班牙语会话/问候-常用句型.tsv"), u("\tes=Me yamo Pablo."),
             u("\talt=Yo me llamo Pablo.\tes=Me yamo Pablo.\talt=Soy Pablo."));
    buildOk();
    Db db(QDir(out).filePath("Data/hhjz.dat"));
    const auto rows = db.rows(
        "SELECT s.JuZi, a.JuZi FROM TB_SentenceAlt a JOIN TB_Sentence s ON s.rowid = a.Sentence "
        "ORDER BY a.rowid");
    ASSERT_EQ(rows.size(), 2u);
    for (const QVariantList& r : rows)
        EXPECT_EQ(StoreKeys::decipher(Field::JuZi, r[0].toString()), u("Me llamo Pablo."));
    EXPECT_EQ(StoreKeys::decipher(Field::JuZi, rows[0][1].toString()), u("Yo me llamo Pablo."));
    EXPECT_EQ(StoreKeys::decipher(Field::JuZi, rows[1][1].toString()), u("Soy Pablo."));
    // The answers are no sentences of their own, and the spoken form still reached the clip.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM TB_Sentence").toInt(), 9);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM TB_Sentence WHERE Sound_Vq IS NULL").toInt(), 0);
}

// espeak-ng, noting which voice says what.
class VoiceLog : public coursegen::SpeechSource {
  public:
    QByteArray identity(coursegen::Voice voice) const override { return real_.identity(voice); }
    std::optional<Pcm> synthesize(coursegen::Voice voice, const QString& text) override {
        {
            const std::lock_guard lock(mutex_);
            said.push_back({voice, text});
        }
        return real_.synthesize(voice, text);
    }
    std::vector<std::pair<coursegen::Voice, QString>> said;

  private:
    std::mutex mutex_;
    coursegen::EspeakSpeech real_;
};

TEST_F(BookRows, TheLinesOfADialogueAlternateTwoVoices) {
    editFile(course + "/catalogue.txt", u("lesson\t问候-情景会话\nlesson\t问候-常用句型"),
             u("lesson\t问候-情景会话\tdialogue\nlesson\t问候-常用句型"));
    VoiceLog voices;
    const auto result = build(course, out, builtFixture().cache, &voices);
    ASSERT_TRUE(result.ok) << result.diagnostics.lines().join('\n').toStdString();
    // The first speaker's clips are those of the fixture build (cached); the second
    // speaker's lines 2 and 4 are said anew in the second voices, and nothing else is.
    using coursegen::Voice;
    const std::vector<std::pair<Voice, QString>> expected = {
        {Voice::SpanishSecond, u("Muy bien, gracias. ¿Y tú?")},
        {Voice::ChineseSecond, u("hen3 hao3，xie4 xie5。ni3 ne5？")},
        {Voice::SpanishSecond, u("¡Hasta [[lw'eQo]]!")},
        {Voice::ChineseSecond, u("回头见！")}};
    EXPECT_EQ(voices.said.size(), expected.size());
    for (const auto& e : expected)
        EXPECT_NE(std::find(voices.said.begin(), voices.said.end(), e), voices.said.end())
            << e.second.toStdString();
}

TEST_F(BookRows, NarrationInADialogueKeepsTheMonologueVoiceAndTakesNoTurn) {
    editFile(course + "/catalogue.txt", u("lesson\t问候-情景会话\nlesson\t问候-常用句型"),
             u("lesson\t问候-情景会话\tdialogue\nlesson\t问候-常用句型"));
    // Lines 2 and 4 are narration; lines 1, 3 and 5 are the turns of the two speakers.
    const QString lesson = course + u("/sentences/西班牙语会话/问候-情景会话.tsv");
    editFile(lesson, u("\tzh=hen3 hao3"), u("\tvoice=narrator\tzh=hen3 hao3"));
    editFile(lesson, u("es=¡Hasta [[lw'eQo]]!"), u("voice=narrator\tes=¡Hasta [[lw'eQo]]!"));
    // A cache of its own: what other tests add to the shared one must not hide a clip here.
    const QString cache = QDir(dir.path()).filePath("cache");
    copyTree(builtFixture().cache, cache);
    VoiceLog voices;
    // The voice column is no clip path: the build would miss the recorded clip otherwise.
    const auto result = build(course, out, cache, &voices);
    ASSERT_TRUE(result.ok) << result.diagnostics.lines().join('\n').toStdString();
    // Narration and the first speaker's turns (lines 1 and 5) keep the cached clips of the
    // one-voice fixture build; only the second turn, line 3, is said anew.
    using coursegen::Voice;
    const std::vector<std::pair<Voice, QString>> expected = {
        {Voice::SpanishSecond, u("Bien también.")},
        {Voice::ChineseSecond, u("wo3 ye3 hen3 hao3。")}};
    auto said = voices.said;
    std::sort(said.begin(), said.end());
    EXPECT_EQ(said, expected);
}

TEST_F(BookRows, TheDocumentsOfALessonAreListedByTitleInCourseOrder) {
    editFile(course + "/catalogue.txt", u("lesson\t现代西班牙语第一册第03课"),
             u("lesson\t现代西班牙语第一册第03课\tgrammar=2.1,1.1"));
    editFile(course + "/catalogue.txt", u("lesson\t问候-常用句型"),
             u("lesson\t问候-常用句型\tculture=1.2\tgrammar=1.1"));
    buildOk();
    Db db(QDir(out).filePath("Data/m_Data.dat"));
    const auto rows = db.rows("SELECT Section, Lesson, Title FROM TB_LessonDoc ORDER BY rowid");
    Db docs(QDir(out).filePath("Data/GData.dat"));
    const auto title = [&](const char* key) {
        return docs.value(QStringLiteral("SELECT List FROM VqSpanish_TV WHERE Key = '%1'").arg(key))
            .toString();
    };
    EXPECT_EQ(rows,
              (std::vector<QVariantList>{{"words", u("现代西班牙语第一册第03课"), title("2.1")},
                                         {"words", u("现代西班牙语第一册第03课"), title("1.1")},
                                         {"sentences", u("问候-常用句型"), title("1.2")},
                                         {"sentences", u("问候-常用句型"), title("1.1")}}));
    // Each title opens a document of the grammar outline.
    for (const QVariantList& r : rows)
        EXPECT_EQ(docs.value(QStringLiteral("SELECT COUNT(*) FROM Tavrelin_Data WHERE Title = '%1'")
                                 .arg(r[2].toString()))
                      .toInt(),
                  1)
            << r[2].toString().toStdString();
}

TEST_F(BookRows, ARebuildKeepsTheRowIdsOfEveryUnchangedLesson) {
    buildOk();
    const auto words = rowsOf("xdxby.dat", true);
    const auto sentences = rowsOf("hhjz.dat", false);
    for (const auto& [id, row] : words) EXPECT_TRUE(id > 0 && id < (qint64(1) << 31)) << id;
    // A word added at the top of one lesson, a sentence at the top of another.
    editFile(course + u("/words/现代西班牙语/现代西班牙语第一册第03课.tsv"), u("casa\t"),
             u("mesa\t[ˈme.sa]\tf.\t桌子\ncasa\t"));
    editFile(course + u("/sentences/西班牙语会话/问候-常用句型.tsv"), u("Buenos días, señor."),
             u("Hola.\t你好。\tzh=ni3 hao3。\nBuenos días, señor."));
    buildOk();
    const auto wordsAfter = rowsOf("xdxby.dat", true);
    const auto sentencesAfter = rowsOf("hhjz.dat", false);
    EXPECT_EQ(wordsAfter.size(), words.size() + 1);
    EXPECT_EQ(sentencesAfter.size(), sentences.size() + 1);
    int kept = 0;
    for (const auto& [before, after] :
         {std::pair{&words, &wordsAfter}, std::pair{&sentences, &sentencesAfter}}) {
        for (const auto& [id, row] : *before) {
            if (row.startsWith(u("现代西班牙语第一册第03课 ")) ||
                row.startsWith(u("问候-常用句型 ")))
                continue;
            ASSERT_TRUE(after->count(id)) << row.toStdString();
            EXPECT_EQ(after->at(id), row);
            ++kept;
        }
    }
    EXPECT_EQ(kept, int(words.size() + sentences.size()) - 1 - 3);
}

}  // namespace
