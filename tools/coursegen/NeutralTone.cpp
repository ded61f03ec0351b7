#include "NeutralTone.h"

#include "SpokenText.h"

#include <QRegularExpression>
#include <QSet>
#include <optional>
#include <vector>

namespace coursegen {
namespace {

// One character of the shown text with the syllable the spoken form gives it.
struct Pair {
    QChar han;
    bool wordStart;    // after punctuation or a note: no word runs across
    QString syllable;  // numbered pinyin, or empty where the spoken form keeps the character
};

const QSet<QString> kFullToneZi = {"电子", "男子", "女子", "孔子", "老子", "原子", "分子",
                                   "离子", "王子", "君子", "天子", "才子", "弟子", "瓜子",
                                   "莲子", "棋子", "母子", "父子", "长子", "游子", "赤子"};
const QSet<QString> kFullToneEr = {"女儿", "婴儿", "孤儿", "幼儿", "健儿", "男儿",
                                   "胎儿", "宠儿", "少儿", "患儿", "育儿", "混血儿"};
// 子 and 儿 starting a word (儿子, 儿童, 子女) keep their tone.
const QString kAfterWordStart = QStringLiteral("子童女科歌孙");
const QSet<QString> kReduplicated = {"谢谢", "妈妈", "爸爸", "哥哥", "姐姐", "弟弟",
                                     "妹妹", "爷爷", "奶奶", "叔叔", "姑姑", "舅舅",
                                     "姥姥", "伯伯", "婶婶", "太太", "宝宝"};
const QSet<QString> kNeutralFu = {"舒服", "衣服"};
// Particles and their neutral syllable; other readings (的确 di2, 了解 liao3) differ in letters.
const QHash<QChar, QString> kParticles = {{u'们', "men"}, {u'的', "de"}, {u'了', "le"},
                                          {u'吗', "ma"},  {u'呢', "ne"}, {u'吧', "ba"}};
const QSet<QString> kFullToneParticle = {"酒吧", "网吧", "吧台", "吗啡", "干吗", "呢子", "的士"};

// The spoken form as units: a Han character (kept as it is) or a numbered pinyin syllable;
// nullopt when it holds anything else (stray Latin letters are reported elsewhere).
std::optional<QStringList> unitsOf(const QString& spoken) {
    // Han letters only: PCRE counts the Chinese punctuation as Han too.
    static const QRegularExpression token(QStringLiteral(R"((?=\p{L})\p{Han}|\p{Latin}+\d?)"));
    QStringList units;
    for (auto m = token.globalMatch(spoken); m.hasNext();) {
        const QString t = m.next().captured();
        if (t.front().script() != QChar::Script_Han && !strayLatin(t).isEmpty())
            return std::nullopt;
        units << t;
    }
    return units;
}

std::optional<std::vector<Pair>> pairUp(const QString& shown, const QString& spoken) {
    const auto units = unitsOf(spoken);
    if (!units) return std::nullopt;
    std::vector<Pair> pairs;
    bool start = true;
    for (const QChar c : withoutNotes(shown)) {
        if (!c.isLetter() || c.script() != QChar::Script_Han) {
            start = true;
            continue;
        }
        pairs.push_back({c, start, QString()});
        start = false;
    }
    if (pairs.size() != size_t(units->size())) return std::nullopt;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const QString& unit = (*units)[qsizetype(i)];
        if (unit.front().script() == QChar::Script_Han) {
            if (unit.front() != pairs[i].han) return std::nullopt;  // a rewritten text
        } else {
            pairs[i].syllable = unit.toLower();
        }
    }
    return pairs;
}

QString lettersOf(const QString& syllable) {
    return syllable.chopped(1);
}
bool isNeutral(const QString& syllable) {
    return syllable.endsWith('5');
}

// A 儿 at index i of a run of Han letters that ends the word before it (那儿, 一会儿).
bool isErEnding(const QString& run, qsizetype i) {
    if (run[i] != u'儿' || i == 0) return false;
    if (i + 1 < run.size() && kAfterWordStart.contains(run[i + 1])) return false;
    const QString word = run.mid(std::max<qsizetype>(0, i - 2), std::min<qsizetype>(i, 2) + 1);
    return std::none_of(kFullToneEr.begin(), kFullToneEr.end(),
                        [&](const QString& w) { return word.endsWith(w); });
}

}  // namespace

QStringList fullToneWordsSaid(const QString& said) {
    static const QRegularExpression hanRun(QStringLiteral(R"((?:(?=\p{L})\p{Han})+)"));
    QStringList words;
    auto add = [&](const QString& w) {
        if (!words.contains(w)) words << w;
    };
    for (auto m = hanRun.globalMatch(said); m.hasNext();) {
        const QString run = m.next().captured();
        for (qsizetype i = 1; i < run.size(); ++i) {
            const QString pair = run.mid(i - 1, 2);
            if (kReduplicated.contains(pair) || kNeutralFu.contains(pair))
                add(pair);
            else if (isErEnding(run, i))
                add(pair);
        }
    }
    return words;
}

QStringList neutralToneSlips(const QString& shown, const QString& spoken) {
    const auto pairs = pairUp(shown, spoken);
    if (!pairs) return {};
    const auto& p = *pairs;
    // The last n characters of the word up to and including character i.
    auto tail = [&](size_t i, size_t n) {
        QString word(p[i].han);
        for (size_t k = i; word.size() < qsizetype(n) && k > 0 && !p[k].wordStart; --k)
            word.prepend(p[k - 1].han);
        return word;
    };
    auto endsWithAny = [](const QString& word, const QSet<QString>& words) {
        return std::any_of(words.begin(), words.end(),
                           [&](const QString& w) { return word.endsWith(w); });
    };
    QStringList slips;
    for (size_t i = 0; i < p.size(); ++i) {
        const QString syl = p[i].syllable;
        if (syl.isEmpty() || isNeutral(syl)) continue;
        const QString before = tail(i, 2);  // this character and the one before it
        const bool joined = before.size() == 2;
        const bool nextJoined = i + 1 < p.size() && !p[i + 1].wordStart;
        const QChar next = nextJoined ? p[i + 1].han : QChar();
        const QString after = nextJoined ? QString(p[i].han) + next : QString();
        bool neutral = false;
        QString word = before;
        if (p[i].han == u'子' && lettersOf(syl) == "zi") {
            neutral = joined && !kFullToneZi.contains(before) && !kAfterWordStart.contains(next);
        } else if (p[i].han == u'儿' && lettersOf(syl) == "er") {
            neutral =
                joined && !endsWithAny(tail(i, 3), kFullToneEr) && !kAfterWordStart.contains(next);
        } else if (joined && (kReduplicated.contains(before) || kNeutralFu.contains(before))) {
            neutral = true;
        } else if (kParticles.value(p[i].han) == lettersOf(syl)) {
            neutral = !kFullToneParticle.contains(before) && !kFullToneParticle.contains(after);
            word = QString(p[i].han);
        }
        if (neutral) slips << QStringLiteral("%1 %2 → %3").arg(word, syl, lettersOf(syl) + '5');
    }
    return slips;
}

}  // namespace coursegen
