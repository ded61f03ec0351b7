/*
 * Works out which Spanish words a sentence lesson may use and warns about the rest. formsOf
 * expands each word-list entry into the forms it is taken to teach: verb conjugations with
 * spelling and stem changes, irregular tables, plurals, feminines and adverbs. The generation
 * over-generates on purpose. checkFirstUse pairs the sentence lessons of a book, in order, with
 * the lessons of its word book. It gathers the known forms lesson by lesson. Then it checks every
 * sentence word with isKnownForm, which also strips attached pronouns.
 */
#include "FirstUse.h"

#include <QHash>
#include <QRegularExpression>

namespace coursegen {
namespace {

// Pronouns that attach to the end of verb forms. They are stripped from dictionary entries
// (verbOf) and from sentence words (isKnownForm).
const QStringList kClitics = {"me", "te", "se", "nos", "os", "lo", "la", "los", "las", "le", "les"};

// Only lowercase acute vowels are mapped; ü, ñ and capitals stay as they are. Forms are compared
// this way so that a stress mark alone never makes a mismatch.
QString withoutAccents(QString w) {
    static const QHash<QChar, QChar> plain = {
        {u'á', 'a'}, {u'é', 'e'}, {u'í', 'i'}, {u'ó', 'o'}, {u'ú', 'u'}};
    for (QChar& c : w) c = plain.value(c, c);
    return w;
}

// Irregular forms the regular paradigm misses; `prefixed` verbs lend them to their compounds
// (devolver, mantener, introducir).
struct Irregular {
    const char* infinitive;
    // When true, the forms also go to any verb whose infinitive ends in this one, with the extra
    // leading letters prepended.
    bool prefixed;
    // Forms separated by single spaces.
    const char* forms;
};
// addVerbForms scans every row. "ducir" has no verb of its own here and serves only its compounds:
// introducir gives introduje.
const Irregular kIrregular[] = {
    {"ser", false,
     "soy eres es somos sois son era eras éramos erais eran fui fuiste fue fuimos fuisteis "
     "fueron sea seas seamos seáis sean sé sido siendo fuera fueras"},
    {"estar", false,
     "estoy estás está estamos estáis están estuve estuviste estuvo estuvimos estuvisteis "
     "estuvieron esté estés estemos estéis estén estuviera"},
    {"ir", false,
     "voy vas va vamos vais van iba ibas íbamos ibais iban fui fuiste fue fuimos fuisteis fueron "
     "vaya vayas vayamos vayáis vayan ve id yendo ido iré irás irá iremos iréis irán iría irías "
     "iríamos irían fuera"},
    {"haber", false, "hay he has ha hemos habéis han había habías habíamos habían hubo habrá haya"},
    {"tener", true,
     "tengo tienes tiene tenemos tenéis tienen tuve tuviste tuvo tuvimos tuvisteis tuvieron tenga "
     "tengas tengamos tengáis tengan ten tendré tendrás tendrá tendremos tendréis tendrán tendría "
     "tendrías tendríamos tendrían tuviera"},
    {"hacer", true,
     "hago haces hace hacemos hacéis hacen hice hiciste hizo hicimos hicisteis hicieron haga "
     "hagas hagamos hagáis hagan haz hecho haré harás hará haremos haréis harán haría hiciera"},
    {"poder", false,
     "puedo puedes puede podemos podéis pueden pude pudiste pudo pudimos pudisteis pudieron "
     "podré podrás podrá podremos podréis podrán podría podrías podríamos podrían pudiendo "
     "pudiera"},
    {"querer", false,
     "quiero quieres quiere queremos queréis quieren quise quisiste quiso quisimos quisisteis "
     "quisieron querré querrás querrá querremos querréis querrán querría querrías quisiera "
     "quisieras quisiéramos quisieran"},
    {"saber", false,
     "sé sabes sabe sabemos sabéis saben supe supiste supo supimos supisteis supieron sepa sepas "
     "sepamos sepáis sepan sabré sabrás sabrá sabremos sabrán sabría supiera"},
    {"decir", true,
     "digo dices dice decimos decís dicen dije dijiste dijo dijimos dijisteis dijeron diga digas "
     "digamos digáis digan di dicho diciendo diré dirás dirá diremos diréis dirán diría"},
    {"venir", true,
     "vengo vienes viene venimos venís vienen vine viniste vino vinimos vinisteis vinieron venga "
     "vengas vengamos vengáis vengan ven viniendo vendré vendrás vendrá vendremos vendréis "
     "vendrán vendría"},
    {"poner", true,
     "pongo pones pone ponemos ponéis ponen puse pusiste puso pusimos pusisteis pusieron ponga "
     "pongas pongamos pongáis pongan pon puesto pondré pondrás pondrá pondremos pondréis pondrán "
     "pondría"},
    {"salir", false,
     "salgo sal salga salgas salgamos salgáis salgan saldré saldrás saldrá saldremos saldréis "
     "saldrán saldría"},
    {"dar", false, "doy das da damos dais dan di diste dio dimos disteis dieron dé des demos den"},
    {"ver", false,
     "veo ves ve vemos veis ven vi viste vio vimos visteis vieron vea veas veamos veáis vean veía "
     "veías veíamos veíais veían visto"},
    {"traer", true,
     "traigo traes trae traemos traéis traen traje trajiste trajo trajimos trajisteis trajeron "
     "traiga traigas traigamos traigan trayendo traído"},
    {"oír", false, "oigo oyes oye oímos oís oyen oí oíste oyó oyeron oiga oigan oyendo oído"},
    {"caer", false, "caigo caes cae caí caíste cayó cayeron caiga caigan cayendo caído"},
    {"ducir", true, "duje dujiste dujo dujimos dujisteis dujeron"},
    {"abrir", false, "abierto abierta abiertos abiertas"},
    {"escribir", false, "escrito escrita escritos escritas"},
    {"volver", true, "vuelto vuelta"},
    {"romper", false, "roto rota"},
    {"morir", false, "muerto muerta"},
    {"reír", false, "río ríes ríe reímos reís ríen reí rio rieron riendo reído ría rías rían"},
    {"freír", false,
     "frío fríes fríe freímos freís fríen freí frio frieron friendo frito frita fritos fritas "
     "fría frías frían"},
};

// Spelling keeps the sound of the stem's last consonant before the ending.
QString spelled(const QString& stem, const QString& ending, QChar conjugation) {
    // An empty ending returns the stem unchanged.
    if (ending.isEmpty()) return stem;
    // Only the ending's first letter matters, with its accent removed, so "é" counts as e.
    const QChar first = withoutAccents(ending.left(1))[0];
    const bool frontVowel = first == 'e' || first == 'i';
    if (conjugation == 'a' && first == 'e') {
        // buscar + é gives busqué, pagar + é gives pagué, and empezar + é gives empecé.
        if (stem.endsWith('c')) return stem.chopped(1) + "qu" + ending;
        if (stem.endsWith('g')) return stem + "u" + ending;
        if (stem.endsWith('z')) return stem.chopped(1) + "c" + ending;
    }
    if (conjugation != 'a' && !frontVowel) {
        // The stem "sigu" (seguir after e→i) + o gives sigo.
        if (stem.endsWith("gu")) return stem.chopped(1) + ending;
        // coger + o gives cojo.
        if (stem.endsWith('g')) return stem.chopped(1) + "j" + ending;
        if (stem.endsWith('c')) {
            const QChar before = stem.size() > 1 ? stem[stem.size() - 2] : QChar();
            // A vowel before the c gives zc and a consonant gives z: conocer gives conozco, vencer
            // gives venzo.
            return stem.chopped(1) + (QStringLiteral("aeiou").contains(before) ? "zc" : "z") +
                   ending;
        }
    }
    return stem + ending;
}

// The regular forms of a verb, with the stem-vowel changes (e→ie/i, o→ue/u, u→ue) and the
// y of vowel stems (leyó, incluyo) over-generated: a form no one writes harms nothing here.
void addVerbForms(const QString& infinitive, QSet<QString>& out) {
    const QString inf = withoutAccents(infinitive);
    // Nothing is added unless the accent-free word ends in -ar, -er or -ir; oír passes as "oir".
    if (inf.size() < 2 || !inf.endsWith('r')) return;
    const QChar c = inf[inf.size() - 2];
    if (c != 'a' && c != 'e' && c != 'i') return;
    const QString stem = inf.chopped(2);
    out << infinitive;
    QStringList stems = {stem};
    // -iar and -uar verbs that stress the glide: envío, gradúo.
    if (c == 'a' && (stem.endsWith('i') || stem.endsWith('u')))
        stems << stem.chopped(1) + (stem.endsWith('i') ? u'í' : u'ú');
    // The last occurrence of each vowel is used, and every change is produced whether or not the
    // verb has it. pensar gets both piens- and pins-.
    const qsizetype e = stem.lastIndexOf('e'), o = stem.lastIndexOf('o'), u = stem.lastIndexOf('u');
    if (e >= 0) stems << QString(stem).replace(e, 1, "ie") << QString(stem).replace(e, 1, "i");
    if (o >= 0) stems << QString(stem).replace(o, 1, "ue") << QString(stem).replace(o, 1, "u");
    // The u→ue change applies only without an o, as in jugar giving juega.
    if (u >= 0 && o < 0) stems << QString(stem).replace(u, 1, "ue");
    static const QStringList ar = {
        "o",    "as",   "a",      "amos",  "áis",  "an",  "é",    "aste",   "ó",   "asteis", "aron",
        "aba",  "abas", "ábamos", "abais", "aban", "e",   "es",   "emos",   "éis", "en",     "ad",
        "ando", "ado",  "ada",    "ados",  "adas", "ara", "aras", "áramos", "aran"};
    static const QStringList er = {"o",     "es",    "e",       "emos",   "éis",   "en",   "í",
                                   "iste",  "ió",    "imos",    "isteis", "ieron", "ía",   "ías",
                                   "íamos", "íais",  "ían",     "a",      "as",    "amos", "áis",
                                   "an",    "ed",    "iendo",   "ido",    "ida",   "idos", "idas",
                                   "iera",  "ieras", "iéramos", "ieran"};
    static const QStringList ir = {"imos", "ís", "id"};
    // -ir verbs share the -er endings and add their own three endings at the inner loop.
    const QStringList& endings = c == 'a' ? ar : er;
    // Taken from the original stem: leer has the stem "le", giving leyó and leyendo. The check on
    // a trailing u below covers incluir, giving incluyo.
    const bool vowelStem = !stem.isEmpty() && QStringLiteral("aeiou").contains(stem.back());
    // ir has no stem: its forms are all in the irregular table.
    if (stem.isEmpty()) stems.clear();
    for (const QString& s : stems) {
        for (const QString& end : endings) out << spelled(s, end, c);
        if (c == 'i')
            for (const QString& end : ir) out << s + end;
        if (vowelStem || s.endsWith('u')) {
            for (const char* end : {"yó", "yeron", "yendo", "ído", "ída", "íste", "ímos", "yo",
                                    "yes", "ye", "yen", "ya", "yas", "yan"})
                out << s + QString::fromUtf8(end);
        }
    }
    // Regular futures and conditionals build on the accent-free infinitive, so hablar gives
    // hablaré and hablaría. Irregular ones such as tendré come only from the table.
    for (const char* end :
         {"é", "ás", "á", "emos", "éis", "án", "ía", "ías", "íamos", "íais", "ían"})
        out << inf + QString::fromUtf8(end);
    for (const Irregular& irr : kIrregular) {
        const QString base = QString::fromUtf8(irr.infinitive);
        // Matches the exact infinitive or the same letters without accents.
        const bool same = infinitive == base || inf == withoutAccents(base);
        const bool compound = irr.prefixed && inf.endsWith(withoutAccents(base));
        if (!same && !compound) continue;
        // devolver minus volver leaves "de", which gives devuelto. For an exact match the prefix
        // is empty.
        const QString prefix = inf.chopped(withoutAccents(base).size());
        for (const QString& f : QString::fromUtf8(irr.forms).split(' ')) out << prefix + f;
    }
}

// The word is never empty here because it comes from spanishWords.
void addNominalForms(const QString& w, bool adjective, QSet<QString>& out) {
    const QString plain = withoutAccents(w);
    const QChar last = w.back();
    // A final unaccented vowel takes -s and a final accented one takes both -s and -es. z becomes
    // -ces: lápiz gives lápices.
    if (QStringLiteral("aeiou").contains(last)) {
        out << w + "s";
    } else if (QStringLiteral("áéíóú").contains(last)) {
        out << w + "s" << w + "es";
    } else if (last == 'z') {
        out << w.chopped(1) + "ces";
    } else if (w.size() >= 2 && w[w.size() - 2] != plain[plain.size() - 2]) {
        // A final stressed syllable loses its accent mark in the plural (lección → lecciones,
        // autobús → autobuses), a stressed vowel in hiatus keeps it (país → países).
        out << plain + "es" << w + "es";
    } else if (last != 's' || w.size() < 4) {
        static const QHash<QString, QString> gainsMark = {{"examen", "exámenes"},
                                                          {"joven", "jóvenes"},
                                                          {"imagen", "imágenes"},
                                                          {"orden", "órdenes"},
                                                          {"origen", "orígenes"}};
        // papel gives papeles, while the listed words gain a mark.
        out << gainsMark.value(w, w + "es");
    }
    // alumno gives alumna and alumnas; the -os plural comes from the vowel case above.
    if (w.endsWith('o')) out << w.chopped(1) + "a" << w.chopped(1) + "as";
    // Nationalities and the like in -l take -a as well: español → española.
    if (w.endsWith('l')) out << w + "a" << w + "as";
    // These endings take the feminine on the accent-free spelling: profesor gives profesora,
    // francés gives francesa.
    if (w.endsWith("or") || w.endsWith(u'ó' + QString("n")) || w.endsWith(u'é' + QString("s")) ||
        w.endsWith(u'á' + QString("n")))
        out << plain + "a" << plain + "as";
    if (adjective) {
        // The adverb builds on the feminine for -o: rápido gives rápidamente, fácil gives
        // fácilmente.
        out << (w.endsWith('o') ? w.chopped(1) + "a" : w) + "mente";
        static const QHash<QString, QString> shortened = {
            {"bueno", "buen"},  {"malo", "mal"},     {"primero", "primer"}, {"tercero", "tercer"},
            {"grande", "gran"}, {"alguno", "algún"}, {"ninguno", "ningún"}, {"ciento", "cien"}};
        if (shortened.contains(w)) out << shortened.value(w);
    }
    // uno also teaches its article forms.
    if (w == "uno")
        out << "un"
            << "una"
            << "unos"
            << "unas";
}

}  // namespace

// Runs of Unicode letters, lowercased. Digits, punctuation and apostrophes split words, and text
// with no letters gives an empty list.
QStringList spanishWords(const QString& text) {
    static const QRegularExpression word(QStringLiteral(R"(\p{L}+)"));
    QStringList words;
    for (auto m = word.globalMatch(text); m.hasNext();) words << m.next().captured().toLower();
    return words;
}

// Single-word entries expand by part of speech. "v." adds verb forms. adv., prep., conj. and
// interj. add nothing. Anything else, including an empty value, adds nominal forms, with adverbs
// and shortened forms for adj. and num.
QSet<QString> formsOf(const QString& entry, const QString& partOfSpeech) {
    QSet<QString> out;
    const QStringList words = spanishWords(entry);
    for (const QString& w : words) out << w;
    // A verb may carry a pronoun (llamarse, pasarlo bien).
    auto verbOf = [](const QString& w) {
        for (const QString& c : kClitics)
            if (w.endsWith(c) && w.chopped(c.size()).endsWith('r')) return w.chopped(c.size());
        return w;
    };
    // Words of a phrase that are not infinitives, such as "la" and "compra", add nothing in
    // addVerbForms.
    if (words.size() != 1) {
        // A phrase teaches its words, and a verb phrase (hacer la compra) its verb's forms.
        if (partOfSpeech == "v." || partOfSpeech == "phr.")
            for (const QString& w : words) addVerbForms(verbOf(w), out);
        return out;
    }
    const QString w = words.front();
    if (partOfSpeech == "v.") {
        addVerbForms(verbOf(w), out);
    } else if (partOfSpeech != "adv." && partOfSpeech != "prep." && partOfSpeech != "conj." &&
               partOfSpeech != "interj.") {
        addNominalForms(w, partOfSpeech == "adj." || partOfSpeech == "num.", out);
    }
    return out;
}

// Tries every way of stripping one and then two pronouns, checking each remainder and its
// accent-free spelling. For dámelo, "lo" leaves dáme, then "me" leaves dá, and the accent-free
// "da" is known from dar.
bool isKnownForm(const QString& word, const QSet<QString>& known) {
    if (known.contains(word)) return true;
    // Up to two pronouns attached to an infinitive, gerund or command (dámelo, probármela);
    // the accent they call for goes away with them.
    QStringList bases = {word};
    for (int round = 0; round < 2; ++round) {
        QStringList next;
        for (const QString& b : bases)
            for (const QString& c : kClitics)
                if (b.size() > c.size() + 1 && b.endsWith(c)) next << b.chopped(c.size());
        for (const QString& b : next)
            if (known.contains(b) || known.contains(withoutAccents(b))) return true;
        bases = next;
    }
    return false;
}

// Only sentence books that name a word book are checked. The n-th sentence lesson of the book
// knows the entries of word lessons 1 to n, the allowed names and the grammar words tied to those
// lessons.
void checkFirstUse(const Course& course, Diagnostics& diag) {
    QSet<QString> names;
    // Lowercased once and used to seed every book's known set.
    for (const QString& n : course.allowed.names) names << n.toLower();
    for (const Book& book : course.sentenceBooks) {
        if (book.wordBook.isEmpty()) continue;
        const auto wordBook = std::find_if(course.wordBooks.begin(), course.wordBooks.end(),
                                           [&](const Book& b) { return b.name == book.wordBook; });
        if (wordBook == course.wordBooks.end()) continue;  // reported by the validator
        std::vector<QString> wordLessons;
        for (const Unit& unit : wordBook->units)
            for (const Lesson& lesson : unit.lessons) wordLessons.push_back(lesson.name);
        // A fresh copy per book keeps each book's knowledge separate.
        QSet<QString> known = names;
        size_t taught = 0;
        for (const Unit& unit : book.units) {
            for (const Lesson& lesson : unit.lessons) {
                // This exits only the current unit, but every later unit breaks at once too, so
                // all remaining lessons are skipped.
                if (taught == wordLessons.size()) break;  // reported by the validator
                const QString upTo = wordLessons[taught++];
                if (const auto* words = course.wordLesson(wordBook->name, upTo))
                    for (const WordEntry& e : words->entries)
                        known.unite(formsOf(e.word, e.partOfSpeech));
                // Grammar words are tied to word lessons by name, and are added when that word
                // lesson is reached.
                for (const auto& from : course.allowed.grammar)
                    if (from.lesson == upTo)
                        for (const QString& w : from.words) known << w.toLower();
                const auto* file = course.sentenceLesson(book.name, lesson.name);
                // A lesson with no sentence file still uses up its word lesson, because taught has
                // already advanced.
                if (!file) continue;
                for (const SentenceEntry& e : file->entries) {
                    QStringList unknown;
                    // The sentence and its alternatives are checked together, and each unknown
                    // word is listed once per entry in the order met.
                    QStringList texts = e.alternatives;
                    texts.prepend(e.sentence);
                    for (const QString& text : texts)
                        for (const QString& w : spanishWords(text))
                            if (!isKnownForm(w, known) && !unknown.contains(w)) unknown << w;
                    // One warning per entry, at that entry's file and line.
                    if (!unknown.isEmpty())
                        diag.warning(e.ref, QStringLiteral("not in the word lists up to %1 nor "
                                                           "allowed.txt: %2")
                                                .arg(upTo, unknown.join(' ')));
                }
            }
        }
    }
}

}  // namespace coursegen
