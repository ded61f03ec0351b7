/*
 * Checks a course against its own writing standard and reports warnings, and one kind of error,
 * through Diagnostics. checkStandard() first collects the single-word nouns. It then runs words
 * and sentences through checkSpanish() and checkChinese(), word transcriptions through
 * phoneticProblems() and word entries through checkNounPhrase(). Sound pages and document outlines
 * go through checkHtml(), which applies phoneticProblems() to each bracketed transcription. The
 * Spanish check looks for ll or [ʎ] and for diphthongs the voice splits; the Chinese check looks
 * for stray Latin, neutral-tone slips, polyphonic characters and texts with nothing left to say.
 */
#include "StandardCheck.h"

#include "NeutralTone.h"
#include "SpokenText.h"

#include <QRegularExpression>
#include <QSet>

namespace coursegen {
namespace {

// A single word carrying one of these tags goes into the noun set that checkNounPhrase uses.
const QString kNounTags[] = {QStringLiteral("m."), QStringLiteral("f."), QStringLiteral("m./f.")};

// Nasal assimilation: the nasal written before a consonant (m before n stays: himno).
struct Rule {
    QString before;  // a consonant, as written in the transcription
    QString nasal;   // the nasal it takes
};
// Order matters: phoneticProblems takes the first rule whose consonant starts the rest, so tʃ
// comes before t.
const Rule kAssimilation[] = {
    {"k", "ŋ"}, {"ɡ", "ŋ"}, {"x", "ŋ"}, {"p", "m"}, {"b", "m"}, {"m", "m"}, {"f", "ɱ"}, {"tʃ", "ɲ"},
    {"ʝ", "ɲ"}, {"t", "n"}, {"d", "n"}, {"s", "n"}, {"θ", "n"}, {"l", "n"}, {"ɾ", "n"}, {"r", "n"},
};
// A phone found here is checked against kAssimilation and for a following fricative.
const QString kNasals = QStringLiteral("nmŋɱɲ");
// s is voiced [z] before these.
const QString kVoiced = QStringLiteral("bβdðɡɣlmnɲʝrɾ");

// The sounds of a transcription without syllable, stress and word marks.
QString phonesOf(const QString& ipa) {
    // Drops only the marks; for example, [ˈkam.po] becomes kampo.
    QString out;
    for (const QChar c : ipa)
        if (c != '.' && c != ' ' && c != u'ˈ' && c != u'ˌ' && c != '[' && c != ']' && c != '/')
            out += c;
    return out;
}

void checkChinese(const QString& shown, const QString& spoken, const SourceRef& ref,
                  Diagnostics& diag) {
    // When a spoken form is given, only that form is checked, and the shown text's own problems
    // are not reported.
    if (!spoken.isEmpty()) {
        const QStringList stray = strayLatin(spoken);
        if (!stray.isEmpty())
            diag.warning(ref, QStringLiteral("the spoken form 'zh=%1' has Latin letters that are "
                                             "not numbered pinyin: %2")
                                  .arg(spoken, stray.join(' ')));
        const QStringList slips = neutralToneSlips(shown, spoken);
        if (!slips.isEmpty())
            diag.warning(ref, QStringLiteral("the spoken form 'zh=%1' gives neutral syllables a "
                                             "full tone: %2")
                                  .arg(spoken, slips.join(", ")));
        const QStringList fullTone = fullToneWordsSaid(spoken);
        if (!fullTone.isEmpty())
            diag.warning(ref, QStringLiteral("the spoken form 'zh=%1' leaves %2 to the Chinese "
                                             "voice, which says them without their neutral "
                                             "syllable; write them in pinyin")
                                  .arg(spoken, fullTone.join(' ')));
        return;
    }
    const QString said = speakableChinese(shown);
    // The only case these checks report as an error rather than a warning.
    if (said.isEmpty()) {
        diag.error(ref, QStringLiteral("nothing of '%1' is left to say in Chinese; give its "
                                       "spoken form (zh=)")
                            .arg(shown));
        return;
    }
    // Checks the text as it will be said, not as it is shown.
    const QStringList fullTone = fullToneWordsSaid(said);
    if (!fullTone.isEmpty())
        diag.warning(ref, QStringLiteral("'%1': the Chinese voice says %2 without their neutral "
                                         "syllable; give its spoken form (zh=)")
                              .arg(shown, fullTone.join(' ')));
    const QString polyphonic = polyphonicIn(said);
    if (!polyphonic.isEmpty())
        diag.warning(ref, QStringLiteral("'%1' has the 多音字 %2, which the Chinese voice may "
                                         "misread; give its spoken form (zh=)")
                              .arg(shown, polyphonic));
    static const QRegularExpression latin(QStringLiteral(R"(\p{Latin})"));
    // Only Latin outside the bracketed notes is reported.
    if (withoutNotes(shown).contains(latin))
        diag.warning(ref, QStringLiteral("'%1' has Latin letters, which the Chinese clip leaves "
                                         "out; give its spoken form (zh=)")
                              .arg(shown));
}

void checkSpanish(const QString& shown, const QString& spoken, const SourceRef& ref,
                  Diagnostics& diag) {
    // Unbalanced [[ and ]] would leave the phoneme split below unreliable, so the other Spanish
    // checks are skipped.
    if (spoken.count("[[") != spoken.count("]]")) {
        diag.warning(ref, QStringLiteral("the spoken form 'es=%1' opens phonemes with [[ and does "
                                         "not close them with ]]")
                              .arg(spoken));
        return;
    }
    // What the voice reads by its spelling rules: the spoken form without its phonemes.
    static const QRegularExpression phonemeRun(QStringLiteral(R"(\[\[.*?\]\])"));
    // Without a spoken form the shown text is read. Phoneme runs are cut out so their letters are
    // not taken as spelling, but they are kept apart for the l^ test.
    QString letters = spoken.isEmpty() ? shown : spoken;
    QString phonemes;
    for (auto m = phonemeRun.globalMatch(letters); m.hasNext();) phonemes += m.next().captured();
    letters.remove(phonemeRun);
    // espeak-ng's phoneme for [ʎ] is l^.
    if (letters.contains("ll", Qt::CaseInsensitive) || phonemes.contains("l^"))
        diag.warning(ref,
                     spoken.isEmpty()
                         ? QStringLiteral("'%1': the Spanish voice says ll as [ʎ]; give its "
                                          "spoken form with [ʝ] (es=)")
                               .arg(shown)
                         : QStringLiteral("the spoken form 'es=%1' still says [ʎ]").arg(spoken));
    // The voice splits an unstressed i/u and the next vowel into two syllables after r at the
    // start of a word, rr, a consonant with r or l, l at the start of a word, and gü: ruido,
    // barrio, prueba, biblioteca, luego, bilingüe.
    static const QRegularExpression split(
        QStringLiteral(
            R"(\b\p{L}*?(?:\br|rr|[bcdfgkpt][rl]|\bl)[iu][aeiouáéíóú]\p{L}*|\b\p{L}*?gü[eéií]\p{L}*)"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the first split diphthong is reported; for example, prueba matches through pr followed
    // by u and e.
    const auto m = split.match(letters);
    if (m.hasMatch())
        diag.warning(ref, QStringLiteral("'%1': the Spanish voice says '%2' with two syllables "
                                         "for its diphthong; give its spoken form (es=)")
                              .arg(spoken.isEmpty() ? shown : "es=" + spoken, m.captured()));
}

// Noun phrases tagged as set phrases: the phrase starts with an article or with a word the
// course itself tags as a noun.
void checkNounPhrase(const WordEntry& e, const QSet<QString>& nouns, Diagnostics& diag) {
    // Only set phrases of two or more words are checked once the edge punctuation is stripped; for
    // example, ¡La casa! becomes la and casa, and la is an article.
    if (e.partOfSpeech != "phr.") return;
    static const QRegularExpression edge(QStringLiteral(R"(^[¡¿]+|[!?.,]+$)"));
    QStringList words = e.word.toLower().split(' ', Qt::SkipEmptyParts);
    for (QString& w : words) w.remove(edge);
    if (words.size() < 2) return;
    static const QStringList articles = {"el", "la", "los", "las"};
    if (articles.contains(words[0]) || nouns.contains(words[0]))
        diag.warning(e.ref, QStringLiteral("'%1' is a noun phrase: tag it with its gender (m., "
                                           "f. or m./f.), not phr.")
                                .arg(e.word));
}

// Transcriptions inside an HTML body: a bracketed run of IPA letters.
void checkHtml(const QString& html, const std::vector<int>& lines, const SourceRef& at,
               Diagnostics& diag) {
    static const QRegularExpression transcription(
        QStringLiteral(R"(\[([\p{Latin}\x{0250}-\x{02FF}\x{0300}-\x{036F}θβðɣʝʎŋɲɱ. ]{1,40})\])"));
    // lines maps each HTML line to its source line; lines past its end fall back to the
    // reference's own line.
    const QStringList text = html.split('\n');
    for (int i = 0; i < int(text.size()); ++i) {
        const SourceRef ref{at.file, i < int(lines.size()) ? lines[size_t(i)] : at.line};
        for (auto m = transcription.globalMatch(text[i]); m.hasNext();) {
            const QString ipa = m.next().captured();
            for (const QString& problem : phoneticProblems(ipa)) diag.warning(ref, problem);
        }
    }
}

}  // namespace

QStringList phoneticProblems(const QString& ipa) {
    QStringList problems;
    if (ipa.contains('g'))
        problems << QStringLiteral("'%1' has ASCII g; IPA writes ɡ (U+0261)").arg(ipa);
    if (ipa.contains(u'ʎ'))
        problems << QStringLiteral("'%1' has [ʎ]; the course writes ll as [ʝ]").arg(ipa);
    // ASCII g was reported above and becomes ɡ here, so the checks below see a single form.
    const QString phones = phonesOf(ipa).replace('g', u'ɡ');
    // Diphthongs: the glide before the vowel is [j]/[w], the one after it [i̯]/[u̯].
    static const QRegularExpression falling(QStringLiteral("[aeiou][jw](?![aeiou])"));
    static const QRegularExpression rising(QStringLiteral("[iu]\\x{032F}[aeiou]"));
    if (phones.contains(falling))
        problems << QStringLiteral("'%1': the glide after a vowel is written [i̯]/[u̯] (hoy [oi̯])")
                        .arg(ipa);
    if (phones.contains(rising))
        problems << QStringLiteral(
                        "'%1': the glide before a vowel is written [j]/[w] (bien [bjen])")
                        .arg(ipa);
    // A lone [z] names the sound itself.
    for (int i = 0; i < phones.size() && phones != "z"; ++i) {
        // Each s before a phone of kVoiced and each z not before one is reported; for example, in
        // [mismo] the s before m is.
        const bool voicedNext = i + 1 < phones.size() && kVoiced.contains(phones[i + 1]);
        if (phones[i] == 's' && voicedNext)
            problems << QStringLiteral("'%1': s before a voiced [%2] is written [z]")
                            .arg(ipa, phones.mid(i + 1, 1));
        else if (phones[i] == 'z' && !voicedNext)
            problems << QStringLiteral(
                            "'%1': [z] is the s before a voiced consonant; here it is [s]")
                            .arg(ipa);
    }
    // For each nasal with a following phone, the first matching rule gives the nasal it expects;
    // for example, [anko] finds rule k and reports n, since k takes ŋ.
    for (int i = 0; i + 1 < phones.size(); ++i) {
        if (!kNasals.contains(phones[i])) continue;
        const QString rest = phones.mid(i + 1);
        // The first rule that matches: tʃ before t.
        for (const Rule& rule : kAssimilation) {
            if (!rest.startsWith(rule.before)) continue;
            // Comparing the first character is enough, since each nasal in kAssimilation is one
            // character.
            if (phones[i] != rule.nasal[0])
                problems << QStringLiteral("'%1': a nasal before [%2] is written [%3]")
                                .arg(ipa, rule.before, rule.nasal);
            break;
        }
        // A β, ð or ɣ right after a nasal is reported together with the stop the check expects
        // there.
        static const QHash<QChar, QChar> stops = {{u'β', 'b'}, {u'ð', 'd'}, {u'ɣ', u'ɡ'}};
        if (stops.contains(rest[0]))
            problems << QStringLiteral("'%1': after a nasal [%2] is the stop [%3]")
                            .arg(ipa, rest.left(1), stops.value(rest[0]));
    }
    return problems;
}

void checkStandard(const Course& course, Diagnostics& diag) {
    QSet<QString> nouns;
    // Single words only, lowered, so the match in checkNounPhrase ignores case.
    for (const auto& file : course.wordLessons)
        for (const WordEntry& e : file.entries)
            if (std::find(std::begin(kNounTags), std::end(kNounTags), e.partOfSpeech) !=
                    std::end(kNounTags) &&
                !e.word.contains(' '))
                nouns.insert(e.word.toLower());
    for (const auto& file : course.wordLessons) {
        for (const WordEntry& e : file.entries) {
            checkSpanish(e.word, e.spoken.spanish, e.ref, diag);
            checkChinese(e.meaning, e.spoken.chinese, e.ref, diag);
            for (const QString& problem : phoneticProblems(e.phonetic))
                diag.warning(e.ref, problem);
            checkNounPhrase(e, nouns, diag);
        }
    }
    for (const auto& file : course.sentenceLessons) {
        for (const SentenceEntry& e : file.entries) {
            checkSpanish(e.sentence, e.spoken.spanish, e.ref, diag);
            checkChinese(e.translation, e.spoken.chinese, e.ref, diag);
        }
    }
    for (const SoundEntry& s : course.sounds) {
        // The speak line is checked only for a sound without a clip.
        if (s.clip.isEmpty()) checkSpanish(s.speak, s.speakSpoken, s.speakRef, diag);
        for (const Sample& sample : s.samples)
            checkSpanish(sample.word, sample.spokenWord, sample.ref, diag);
        for (const Combination& c : s.combinations) checkSpanish(c.syllable, c.spoken, c.ref, diag);
        checkHtml(s.explainHtml, s.explainLines, s.ref, diag);
    }
    // The introduction and grammar outlines get the same transcription check as sound
    // explanations.
    for (const DocOutline* outline : {&course.introduction, &course.grammar})
        for (const DocNode& node : outline->nodes)
            checkHtml(node.html, node.htmlLines, node.ref, diag);
}

}  // namespace coursegen
