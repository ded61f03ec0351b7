#pragma once

#include <QString>
#include <QStringList>

namespace coursegen {

// Syllables of a Chinese spoken form ("zh=") written with a full tone where Mandarin says
// them neutral: the noun suffix 子, the 儿 ending, the second half of 谢谢 妈妈 哥哥…, 舒服 衣服,
// and 们 的 了 吗 呢 吧. Each slip reads like "谢谢 xie4 → xie5". The shown text and the spoken
// form are paired character by syllable; a spoken form that does not pair up gives none.
QStringList neutralToneSlips(const QString& shownChinese, const QString& spokenChinese);

}  // namespace coursegen
