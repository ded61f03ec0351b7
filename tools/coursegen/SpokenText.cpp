/*
 * Decides what the voices say for a text, and finds the spots in Chinese text the voice may get
 * wrong: listed polyphonic characters, and Latin runs that are not numbered pinyin.
 */
#include "SpokenText.h"

#include <QRegularExpression>
#include <QSet>

namespace coursegen {

bool isSpokenColumn(const QString& column) {
    return column.startsWith(kSpanishSpokenPrefix) || column.startsWith(kChineseSpokenPrefix);
}

QString textToSay(Voice voice, const QString& shown, const QString& spoken) {
    // Any non-empty spoken form is used as it is; only without one is the shown text converted.
    if (!spoken.isEmpty()) return spoken;
    return speech::shownTextToSay(isChinese(voice), shown);
}

const QString& polyphonicCharacters() {
    static const QString list = QStringLiteral(
        "地行便假长得觉乐发重打为空背差处转数干好什调还只都着了和种少教正相量"
        "当应难累更弹传朝藏省似曾奇冲散折称薄降角结卷率参咳脏挣待分铺");
    return list;
}

QString polyphonicIn(const QString& text) {
    QString found;
    for (const QChar c : text)
        if (polyphonicCharacters().contains(c) && !found.contains(c)) found += c;
    return found;
}

QStringList strayLatin(const QString& spokenChinese) {
    // run takes a Latin run with at most one trailing digit. syllable needs an optional initial, a
    // final and a tone digit from 1 to 5 and is case-sensitive, so "di4" passes while "di" and
    // "OK" are reported.
    static const QRegularExpression run(QStringLiteral(R"(\p{Latin}+\d?)"));
    static const QRegularExpression syllable(QStringLiteral(
        "^(zh|ch|sh|[bpmfdtnlgkhjqxrzcsyw])?"
        "(a|ai|an|ang|ao|e|ei|en|eng|er|i|ia|ian|iang|iao|ie|in|ing|iong|iu|o|ong|ou|u|ua|uai|"
        "uan|uang|ue|ui|un|uo|v|ve|van|vn|ü|üe|üan|ün)[1-5]$"));
    QStringList stray;
    for (auto m = run.globalMatch(spokenChinese); m.hasNext();) {
        const QString token = m.next().captured();
        if (!syllable.match(token).hasMatch()) stray << token;
    }
    return stray;
}

}  // namespace coursegen
