// The check of what the clips say and of the phonetic standard: each fault a warning at its
// file and line, and none on a course that keeps the standard.
#include "CourseReader.h"
#include "CourseTestUtil.h"
#include "NeutralTone.h"
#include "StandardCheck.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace cgtest;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

QStringList standardWarnings(const QString& course) {
    coursegen::Diagnostics diag;
    const coursegen::Course c = coursegen::readCourse(course, diag);
    EXPECT_FALSE(diag.hasErrors()) << diag.lines().join('\n').toStdString();
    coursegen::Diagnostics found;
    coursegen::checkStandard(c, found);
    return found.lines();
}

TEST(StandardCheck, TheFixtureKeepsTheStandard) {
    const QStringList lines = standardWarnings(fixtureCourse());
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
}

TEST(StandardCheck, EachFaultIsAWarningAtItsLine) {
    const QString w1 = "words/现代西班牙语/现代西班牙语第一册第01课.tsv";
    const QString w4 = "words/现代西班牙语/现代西班牙语第一册第04课.tsv";
    const QString s1 = "sentences/西班牙语会话/问候-常用句型.tsv";
    struct Case {
        QString file;
        const char* from;
        const char* to;
        const char* expected;  // a warning line ends with the file part and contains this
    };
    const Case cases[] = {
        // 多音字 without a spoken form, in a word and in a sentence.
        {w1, "再见", "银行；长凳",
         "第01课.tsv:3: warning: '银行；长凳' has the 多音字 行长, which the Chinese voice may "
         "misread; give its spoken form (zh=)"},
        {s1, "早上好，先生。\tzh=zao3 shang5 hao3，xian1 sheng5。", "我们坐地铁去。",
         "问候-常用句型.tsv:1: warning: '我们坐地铁去。' has the 多音字 地"},
        {w1, "再见", "分钟", "第01课.tsv:3: warning: '分钟' has the 多音字 分"},
        {s1, "早上好，先生。\tzh=zao3 shang5 hao3，xian1 sheng5。", "我待两天。",
         "问候-常用句型.tsv:1: warning: '我待两天。' has the 多音字 待"},
        // A spoken form with a full tone on a neutral syllable, in a word and in a sentence.
        {w1, "谢谢\tzh=xie4 xie5", "谢谢\tzh=xie4 xie4",
         "第01课.tsv:4: warning: the spoken form 'zh=xie4 xie4' gives neutral syllables a full "
         "tone: 谢谢 xie4 → xie5"},
        {s1, "先生。\tzh=zao3 shang5 hao3，xian1 sheng5。",
         "先生们。\tzh=zao3 shang5 hao3，xian1 sheng5 men2。",
         "问候-常用句型.tsv:1: warning: the spoken form 'zh=zao3 shang5 hao3，xian1 sheng5 men2。' "
         "gives neutral syllables a full tone: 们 men2 → men5"},
        {s1, "先生。\tzh=zao3 shang5 hao3，xian1 sheng5。",
         "先生们。\tzh=zao3 shang5 hao3，xian1 sheng5 men5。", nullptr},
        // Neutral syllables left to the voice as characters, without a spoken form or kept in
        // a mixed one.
        {w1, "谢谢\tzh=xie4 xie5", "谢谢",
         "第01课.tsv:4: warning: '谢谢': the Chinese voice says 谢谢 without their neutral "
         "syllable; give its spoken form (zh=)"},
        {s1, "早上好，先生。\tzh=zao3 shang5 hao3，xian1 sheng5。",
         "银行在哪儿？\tzh=yin2 hang2在哪儿？",
         "问候-常用句型.tsv:1: warning: the spoken form 'zh=yin2 hang2在哪儿？' leaves 哪儿 to the "
         "Chinese voice"},
        {s1, "早上好，先生。\tzh=zao3 shang5 hao3，xian1 sheng5。",
         "银行在哪儿？\tzh=yin2 hang2在na3 er5？", nullptr},
        // A note is not said, so a 多音字 inside it needs nothing.
        {w1, "再见", "再见（告别时说）", nullptr},
        {w1, "再见", "再见（adiós（告别））", nullptr},
        // Latin letters: dropped from the clip when the meaning has no spoken form ...
        {w1, "再见", "T恤衫",
         "第01课.tsv:3: warning: 'T恤衫' has Latin letters, which the "
         "Chinese clip leaves out"},
        // ... and wrong in a spoken form unless they are numbered pinyin.
        {w1, "zh=ni3 hao3", "zh=hay ni3 hao3",
         "第01课.tsv:2: warning: the spoken form 'zh=hay ni3 hao3' has Latin letters that are "
         "not numbered pinyin: hay"},
        {w1, "zh=ni3 hao3", "zh=ni hao3", "not numbered pinyin: ni"},
        {w1, "zh=ni3 hao3", "zh=你好 ni3 hao3", nullptr},
        // ll said by the Spanish voice, in every place it speaks.
        {w4, "\tes=siya", "", "第04课.tsv:4: warning: 'silla': the Spanish voice says ll as [ʎ]"},
        {s1, "\tes=Me yamo Pablo.", "", "问候-常用句型.tsv:3: warning: 'Me llamo Pablo.'"},
        {"sounds/ll.txt", "\tes=caye", "", "ll.txt:3: warning: 'calle': the Spanish voice"},
        {"sounds/ll.txt", "\tes=eye", "", "ll.txt:1: warning: 'elle'"},
        {w4, "es=siya", "es=silla",
         "第04课.tsv:4: warning: the spoken form 'es=silla' still "
         "says [ʎ]"},
        {w4, "es=siya", "es=[[s'il^a]]", "the spoken form 'es=[[s'il^a]]' still says [ʎ]"},
        {w4, "es=siya", "es=[[s'iJa", "'es=[[s'iJa' opens phonemes with [[ and does not close"},
        // Diphthongs the voice splits.
        {w4, "mesa\t[ˈme.sa]\tf.\t桌子", "prueba\t[ˈpɾwe.βa]\tf.\t考试",
         "第04课.tsv:3: warning: 'prueba': the Spanish voice says 'prueba' with two syllables"},
        {w4, "mesa\t[ˈme.sa]\tf.\t桌子", "prueba\t[ˈpɾwe.βa]\tf.\t考试\tes=[[p**w'eBa]]", nullptr},
        {s1, "es=Me yamo Pablo.", "es=Me yamo Pablo. Vivo en un barrio.",
         "warning: 'es=Me yamo Pablo. Vivo en un barrio.': the Spanish voice says 'barrio'"},
        {s1, "es=Me yamo Pablo.", "es=¡Hasta [[lw'eQo]]! Me yamo Pablo.", nullptr},
        {s1, "es=Me yamo Pablo.", "es=¡Hasta luego! Me yamo Pablo.", "says 'luego' with two"},
        {s1, "es=Me yamo Pablo.", "es=Me yamo Pablo, [[R2w'iDo]].", nullptr},
        {s1, "es=Me yamo Pablo.", "es=Me yamo Pablo. Es bilingüe.", "says 'bilingüe' with two"},
        {s1, "es=Me yamo Pablo.", "es=Me yamo Mario. Es serio y glorioso.", nullptr},
        // The transcription column.
        {w1, "[ˈɡɾa.θjas]", "[ˈgɾa.θjas]",
         "第01课.tsv:4: warning: '[ˈgɾa.θjas]' has ASCII g; IPA writes ɡ (U+0261)"},
        {w4, "[ˈsi.ʝa]", "[ˈsi.ʎa]",
         "第04课.tsv:4: warning: '[ˈsi.ʎa]' has [ʎ]; the course writes ll as [ʝ]"},
        {w4, "[ben.ˈta.na]", "[bem.ˈta.na]", "'[bem.ˈta.na]': a nasal before [t]"},
        {w4, "[ˈsi.ʝa]", "[ˈsiz.ka]", "'[ˈsiz.ka]': [z] is the s before a voiced consonant"},
        // Noun phrases tagged as set phrases.
        {"words/西班牙语会话/问候-情景会话.tsv", "de nada\t[de ˈna.ða]\tphr.",
         "libro nuevo\t[ˈli.βɾo ˈnwe.βo]\tphr.",
         "问候-情景会话.tsv:7: warning: 'libro nuevo' is a noun phrase: tag it with its gender"},
        {"words/西班牙语会话/问候-情景会话.tsv", "de nada\t[de ˈna.ða]\tphr.",
         "la casa\t[la ˈka.sa]\tphr.", "'la casa' is a noun phrase"},
        {"words/西班牙语会话/问候-情景会话.tsv", "de nada\t[de ˈna.ða]\tphr.",
         "¡Libro, por favor!\t[ˈli.βɾo poɾ fa.ˈβoɾ]\tphr.", "'¡Libro, por favor!' is a noun"},
        // Transcriptions inside documents and explanations, at their own line.
        {"documents/introduction.txt", "<p>五个元音：a、e、i、o、u。</p>",
         "<p>五个元音：a、e、i、o、u。</p>\n<p>gato [ˈga.to]</p>",
         "introduction.txt:9: warning: '[ˈga.to]' has ASCII g"},
        {"sounds/ll.txt", "读 [ʝ]", "读 [ʎ]", "ll.txt:10: warning: '[ʎ]' has [ʎ]"},
        // Plain brackets in a document are not transcriptions.
        {"documents/introduction.txt", "<p>五个元音：a、e、i、o、u。</p>",
         "<p>[见 grammar 一节]</p>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : c.to);
        QTemporaryDir dir;
        const QString course = QDir(dir.path()).filePath("course");
        copyTree(fixtureCourse(), course);
        editFile(QDir(course).filePath(c.file), u(c.from), u(c.to));
        const QStringList lines = standardWarnings(course);
        if (!c.expected) {
            EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
            continue;
        }
        EXPECT_EQ(lines.filter(u(c.expected)).size(), 1) << lines.join('\n').toStdString();
    }
}

TEST(StandardCheck, NasalsAndGlidesFollowTheSoundsAroundThem) {
    const struct {
        const char* ipa;
        const char* problem;  // part of the one message expected, or empty for none
    } cases[] = {
        {"[ˈbaŋ.ko]", ""},
        {"[ˈban.ko]", "a nasal before [k] is written [ŋ]"},
        {"[ˈteŋ.ɡo]", ""},
        {"[ˈaŋ.xel]", ""},
        {"[ˈan.xel]", "a nasal before [x] is written [ŋ]"},
        {"[kom.ˈpra]", ""},
        {"[kon.ˈpra]", "a nasal before [p] is written [m]"},
        {"[um ˈba.so]", ""},
        {"[un ˈba.so]", "a nasal before [b] is written [m]"},
        {"[eɱ.ˈfeɾ.mo]", ""},
        {"[en.ˈfeɾ.mo]", "a nasal before [f] is written [ɱ]"},
        {"[ˈaɲ.tʃo]", ""},
        {"[ˈan.tʃo]", "a nasal before [tʃ] is written [ɲ]"},
        {"[ˈkoɲ.ʝu.xe]", ""},
        {"[ˈben.ta.na]", ""},
        {"[bem.ˈta.na]", "a nasal before [t] is written [n]"},
        {"[ˈim.no]", ""},
        {"[ˈkan̪.to]", ""},
        {"[ˈun ˈo.so]", ""},
        {"[ˈun ˈβa.so]", "after a nasal [β] is the stop [b]"},
        {"[ˈkan.ðo]", "after a nasal [ð] is the stop [d]"},
        {"[ˈteŋ.ɣo]", "after a nasal [ɣ] is the stop [ɡ]"},
        {"[sei̯s]", ""},
        {"[ˈau̯.la]", ""},
        {"[ˈbjen]", ""},
        {"[ˈkwi.ða.ðo]", ""},
        {"[sejs]", "the glide after a vowel is written [i̯]/[u̯]"},
        {"[ˈaw.la]", "the glide after a vowel is written [i̯]/[u̯]"},
        {"[ˈbi̯en]", "the glide before a vowel is written [j]/[w]"},
        // s is voiced before a voiced consonant, in a word and across words, and only there.
        {"[ˈmiz.mo]", ""},
        {"[ˈiz.la]", ""},
        {"[ˈdez.ðe]", ""},
        {"[ˈbwe.noz ˈði.as]", ""},
        {"[loz ˈɾe.ʝes]", ""},
        {"[ˈka.sa]", ""},
        {"[ˈes.ta]", ""},
        {"[ˈlos ˈo.xos]", ""},
        {"[z]", ""},
        {"[ˈmis.mo]", "s before a voiced [m] is written [z]"},
        {"[ˈbwe.nos ˈði.as]", "s before a voiced [ð] is written [z]"},
        {"[ˈmu.tʃas ˈɣɾa.θjas]", "s before a voiced [ɣ] is written [z]"},
        {"[ˈez.ta]", "[z] is the s before a voiced consonant; here it is [s]"},
        {"[ˈka.za]", "[z] is the s before a voiced consonant; here it is [s]"},
        {"[ˈtɾez]", "[z] is the s before a voiced consonant; here it is [s]"},
    };
    for (const auto& c : cases) {
        const QStringList problems = coursegen::phoneticProblems(u(c.ipa));
        if (!*c.problem) {
            EXPECT_TRUE(problems.isEmpty()) << c.ipa << ": " << problems.join('\n').toStdString();
        } else {
            ASSERT_EQ(problems.size(), 1) << c.ipa << ": " << problems.join('\n').toStdString();
            EXPECT_TRUE(problems[0].contains(u(c.problem))) << problems[0].toStdString();
        }
    }
}

TEST(StandardCheck, WordsTheVoiceSaysWithoutTheirNeutralSyllableAreFound) {
    const struct {
        const char* said;
        const char* words;  // joined by a space; empty for none
    } cases[] = {
        {"这儿", "这儿"},
        {"你在哪儿？", "哪儿"},
        {"一会儿见", "会儿"},
        {"我有一个妹妹和一个弟弟。", "妹妹 弟弟"},
        {"谢谢，很舒服。", "谢谢 舒服"},
        {"谢谢 xie4 xie5", "谢谢"},
        // 儿 with its own tone, and syllables the voice already says neutral.
        {"我女儿", ""},
        {"婴儿", ""},
        {"儿子和儿童", ""},
        {"桌子上的书吗", ""},
        {"天天", ""},
        {"ni3 na3 er5？", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(coursegen::fullToneWordsSaid(u(c.said)).join(' '), u(c.words)) << c.said;
}

TEST(StandardCheck, NeutralSyllablesWithAFullToneAreFound) {
    const struct {
        const char* shown;
        const char* spoken;
        const char* slips;  // joined by ", "; empty for none
    } cases[] = {
        // The noun suffix 子, but not where 子 has its own tone.
        {"勺子", "shao2 zi3", "勺子 zi3 → zi5"},
        {"勺子", "shao2 zi5", ""},
        {"我妻子", "wo3 qi1 zi3", "妻子 zi3 → zi5"},
        {"电子邮件", "dian4 zi3 you2 jian4", ""},
        {"男子", "nan2 zi3", ""},
        {"子女", "zi3 nv3", ""},
        {"他的子女", "ta1 de5 zi3 nv3", ""},
        {"自己", "zi4 ji3", ""},
        // The 儿 ending, but not 儿子, 儿童 or 女儿.
        {"那儿", "na4 er2", "那儿 er2 → er5"},
        {"在哪儿？", "zai4 na3 er2？", "哪儿 er2 → er5"},
        {"我儿子", "wo3 er2 zi5", ""},
        {"他女儿", "ta1 nv3 er2", ""},
        {"儿童", "er2 tong2", ""},
        {"而且", "er2 qie3", ""},
        // Reduplicated kinship and courtesy words, 舒服.
        {"谢谢", "xie4 xie4", "谢谢 xie4 → xie5"},
        {"很好，谢谢。", "hen3 hao3，xie4 xie4。", "谢谢 xie4 → xie5"},
        {"我哥哥和姐姐", "wo3 ge1 ge1 he2 jie3 jie3", "哥哥 ge1 → ge5, 姐姐 jie3 → jie5"},
        {"很舒服", "hen3 shu1 fu2", "舒服 fu2 → fu5"},
        {"看看", "kan4 kan4", ""},
        // The particles in their neutral reading only.
        {"我们", "wo3 men2", "们 men2 → men5"},
        {"你好吗？", "ni3 hao3 ma1？", "吗 ma1 → ma5"},
        {"走吧", "zou3 ba4", "吧 ba4 → ba5"},
        {"我的书", "wo3 de4 shu1", "的 de4 → de5"},
        {"的确", "di2 que4", ""},
        {"了解", "liao3 jie3", ""},
        {"酒吧", "jiu3 ba1", ""},
        {"为什么呢", "wei4 shen2 me5 ne5", ""},
        // A spoken form that does not pair with the shown characters is left alone.
        {"谢谢（口语）", "xie4 xie4 ni3", ""},
        {"我去银行", "我去yin2 hang2", ""},
        {"谢谢", "谢xie4", "谢谢 xie4 → xie5"},
    };
    for (const auto& c : cases) {
        const QStringList slips = coursegen::neutralToneSlips(u(c.shown), u(c.spoken));
        EXPECT_EQ(slips.join(", "), u(c.slips)) << c.shown << " / " << c.spoken;
    }
}

}  // namespace
