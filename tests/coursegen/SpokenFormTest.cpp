// Spoken forms: read from the es=/zh= columns beside the clip columns, said instead of the
// shown text, and the fallback when none is given.
#include "CourseReader.h"
#include "CourseTestUtil.h"
#include "SpokenText.h"
#include "store/StoreKeys.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QMutex>
#include <QTemporaryDir>
#include <cmath>

namespace {

using namespace cgtest;
using coursegen::Voice;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The edit inserts a zh= column between the meaning and the Spanish clip and an es= column before
// the Chinese clip; the reader must take both out so that the two clip columns are still read as
// before.
TEST(SpokenForm, ColumnsAreTakenOutAndClipColumnsKeepTheirPlaces) {
    QTemporaryDir dir;
    const QString course = QDir(dir.path()).filePath("course");
    copyTree(fixtureCourse(), course);
    editFile(course + u("/words/现代西班牙语/现代西班牙语第一册第02课.tsv"),
             u("一\tuno.wav\tuno-zh.mp3"), u("一\tzh=yi1\tuno.wav\tes=[[u'no]]\tuno-zh.mp3"));
    coursegen::Diagnostics diag;
    const coursegen::Course c = coursegen::readCourse(course, diag);
    ASSERT_FALSE(diag.hasErrors()) << diag.lines().join('\n').toStdString();

    const auto* words = c.wordLesson(u("现代西班牙语"), u("现代西班牙语第一册第02课"));
    ASSERT_TRUE(words);
    // uno is the first entry of the lesson-2 word file, the line changed above.
    const auto& uno = words->entries.front();
    EXPECT_EQ(uno.meaning, u("一"));
    EXPECT_EQ(uno.clips.spanish, "uno.wav");
    EXPECT_EQ(uno.clips.chinese, "uno-zh.mp3");
    EXPECT_EQ(uno.spoken.chinese, "yi1");
    EXPECT_EQ(uno.spoken.spanish, "[[u'no]]");

    const auto* sentences = c.sentenceLesson(u("西班牙语会话"), u("问候-常用句型"));
    ASSERT_TRUE(sentences);
    // The second entry of this sentence lesson has spoken forms in both languages but no clips, so
    // both its clips will be synthesized.
    const auto& llamas = sentences->entries[1];
    EXPECT_EQ(llamas.sentence, u("¿Cómo te llamas?"));
    EXPECT_EQ(llamas.translation, u("你叫什么名字？"));
    EXPECT_EQ(llamas.spoken.spanish, u("¿Cómo te yamas?"));
    EXPECT_EQ(llamas.spoken.chinese, u("ni3 jiao4 shen2 me5 ming2 zi5？"));
    EXPECT_TRUE(llamas.clips.spanish.isEmpty() && llamas.clips.chinese.isEmpty());

    // In the ll sound file, spoken forms can be given for the spoken name, for each sample word
    // and for each combination.
    const auto ll = std::find_if(c.sounds.begin(), c.sounds.end(),
                                 [](const coursegen::SoundEntry& s) { return s.key == "ll"; });
    ASSERT_NE(ll, c.sounds.end());
    EXPECT_EQ(ll->speak, "elle");
    EXPECT_EQ(ll->speakSpoken, "eye");
    EXPECT_EQ(ll->samples[1].word, "calle");
    EXPECT_EQ(ll->samples[1].spokenWord, "caye");
    EXPECT_EQ(ll->combinations[0].spoken, "ya");
}

// Notes in full-width brackets go, nested brackets included as in 复数(常用); Latin fragments go with
// the separator after them, so 同伴；（compañero de clase）同学 becomes 同伴；同学; text with neither passes
// through unchanged.
TEST(SpokenForm, ChineseWithoutOneIsSaidWithoutNotesAndLatinFragments) {
    const struct {
        const char* shown;
        const char* said;
    } cases[] = {
        {"老师（男）", "老师"},
        {"（女性）朋友", "朋友"},
        {"和（用于以i-、hi-开头的词前）", "和"},
        {"同伴；（compañero de clase）同学", "同伴；同学"},
        {"喜欢（me gusta：我喜欢）", "喜欢"},
        {"（hay）有；存在", "有；存在"},
        {"利用；（¡Que aproveche!）请慢用", "利用；请慢用"},
        {"T恤衫", "恤衫"},
        {"说 hola 的时候", "说的时候"},
        {"裤子（复数(常用)）", "裤子"},
        {"perdone；打扰一下", "打扰一下"},
        {"桌子", "桌子"},
        {"你好，安娜！", "你好，安娜！"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(coursegen::speakableChinese(u(c.shown)), u(c.said)) << c.shown;
}

// A non-empty spoken form is returned as it is; without one, both Chinese voices get the cleaned
// meaning and the Spanish voice gets the shown text.
TEST(SpokenForm, TheSpokenFormWinsOverTheShownText) {
    using coursegen::textToSay;
    EXPECT_EQ(textToSay(Voice::Chinese, u("地铁"), "di4 tie3"), "di4 tie3");
    EXPECT_EQ(textToSay(Voice::Chinese, u("老师（男）"), {}), u("老师"));
    EXPECT_EQ(textToSay(Voice::ChineseSecond, u("老师（男）"), {}), u("老师"));
    EXPECT_EQ(textToSay(Voice::Spanish, "calle", "[[k'aJe]]"), "[[k'aJe]]");
    // Spanish is said as shown: brackets and all belong to it.
    EXPECT_EQ(textToSay(Voice::Spanish, u("¡Hola (Ana)!"), {}), u("¡Hola (Ana)!"));
}

// Latin runs count as stray unless they are pinyin syllables ending in a tone digit; nü3 and lv4
// pass, while xyz3 is stray even with its digit, and a lone T before Chinese is stray too.
TEST(SpokenForm, OnlyNumberedPinyinSyllablesMayBeLatinInSpokenChinese) {
    const struct {
        const char* spoken;
        const char* stray;  // space-separated
    } cases[] = {
        {"di4 tie3", ""},
        {"yin2 hang2；chang2 deng4", ""},
        {"lv4 se4 nü3 er2 ma5", ""},
        {"我去yin2 hang2取钱", ""},
        {"zhuang1 shuang1 xiong2 ying1", ""},
        {"hao", "hao"},
        {"di tie3", "di"},
        {"hay 有", "hay"},
        {"compañero", "compañero"},
        {"xyz3", "xyz3"},
        {"T恤", "T"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(coursegen::strayLatin(u(c.spoken)).join(' '), u(c.stray)) << c.spoken;
}

// Remembers every text it is asked to say; answers with a short tone.
class RecordingSpeech : public coursegen::SpeechSource {
  public:
    // The identity differs only by language, so the Chinese and second Chinese voices give the
    // same bytes.
    QByteArray identity(Voice voice) const override {
        return QByteArray("recording test voice ") + (voice == Voice::Spanish ? "es" : "zh");
    }
    // Each text is stored under the mutex, since the build may call synthesize from several
    // threads at once.
    std::optional<Pcm> synthesize(Voice voice, const QString& text) override {
        {
            QMutexLocker lock(&mutex_);
            (voice == Voice::Spanish ? spanish : chinese) << text;
        }
        Pcm pcm;
        pcm.rate = 22050;
        pcm.channels = 1;
        // 22050 / 4 = 5512 samples, a quarter of a second of a 440 Hz sine at half amplitude,
        // mono.
        for (int i = 0; i < 22050 / 4; ++i)
            pcm.samples.push_back(float(0.5 * std::sin(2 * M_PI * 440 * i / 22050.0)));
        return pcm;
    }
    // Read only after build returns, when no synthesis is still running.
    QStringList spanish, chinese;

  private:
    QMutex mutex_;
};

// A fresh cache makes the build synthesize every clip, so the recording sees each text that is
// said.
TEST(SpokenForm, TheBuildSaysSpokenFormsAndShowsTheTextUnchanged) {
    QTemporaryDir dir;
    RecordingSpeech speech;
    const auto result = build(fixtureCourse(), QDir(dir.path()).filePath("program"),
                              QDir(dir.path()).filePath("cache"), &speech);
    ASSERT_TRUE(result.ok) << result.diagnostics.lines().join('\n').toStdString();

    for (const char* said :
         {"zao3 shang5 hao3", "ni3 jiao4 shen2 me5 ming2 zi5？", "朋友", "很高兴", "二"})
        EXPECT_TRUE(speech.chinese.contains(u(said))) << said;
    for (const char* notSaid : {"早上好", "（女性）朋友", "很高兴（认识你）", "你叫什么名字？"})
        EXPECT_FALSE(speech.chinese.contains(u(notSaid))) << notSaid;
    for (const char* said : {"siya", "ayí", "Me yamo Pablo.", "eye", "caye", "ya", "hola"})
        EXPECT_TRUE(speech.spanish.contains(u(said))) << said;
    for (const char* notSaid : {"silla", "allí", "Me llamo Pablo.", "elle", "calle", "lla"})
        EXPECT_FALSE(speech.spanish.contains(u(notSaid))) << notSaid;

    using StoreKeys::Field;
    Db words(QDir(dir.path()).filePath("program/Data/hhdc.dat"));
    QStringList meanings;
    for (const QVariantList& row : words.rows("SELECT CiYi FROM TB_Word"))
        meanings << StoreKeys::decipher(Field::CiYi, row[0].toString());
    EXPECT_TRUE(meanings.contains(u("早上好")));
    EXPECT_TRUE(meanings.contains(u("（女性）朋友")));
    // The spoken-form column is not stored: no meaning in the database has zh= left in it.
    EXPECT_FALSE(meanings.join(' ').contains("zh="));
    Db sentences(QDir(dir.path()).filePath("program/Data/hhjz.dat"));
    QStringList shown;
    for (const QVariantList& row : sentences.rows("SELECT JuZi FROM TB_Sentence"))
        shown << StoreKeys::decipher(Field::JuZi, row[0].toString());
    // The sentence is shown with ll as written, although its clip was made from the spoken form
    // with y.
    EXPECT_TRUE(shown.contains(u("¿Cómo te llamas?")));
}

}  // namespace
