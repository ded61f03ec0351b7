#pragma once

#include <QString>
#include <QStringList>

namespace coursegen {

// Syllables of a Chinese spoken form ("zh=") written with a full tone where Mandarin says
// them neutral: the noun suffix 子, the 儿 ending, the second half of 谢谢 妈妈 哥哥…, 舒服 衣服,
// and 们 的 了 吗 呢 吧. Each slip reads like "谢谢 xie4 → xie5". The shown text and the spoken
// form are paired character by syllable; a spoken form that does not pair up gives none.
QStringList neutralToneSlips(const QString& shownChinese, const QString& spokenChinese);

// Words the Chinese voice says with full tones where Mandarin has a neutral syllable when they
// are left to it as characters (a text without "zh=", or characters kept in a mixed spoken
// form): the 儿 ending (这儿 na4 er2), reduplicated kinship and courtesy words (谢谢 xie4 xie4)
// and 舒服 衣服. Its own dictionary already says 子 and the particles neutral.
QStringList fullToneWordsSaid(const QString& saidChinese);

}  // namespace coursegen
