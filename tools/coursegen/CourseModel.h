#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The course as read from the text sources, before anything is built. Every item keeps the
// file and line it came from so that later checks can point at it.
namespace coursegen {

struct SourceRef {
    QString file;  // as shown in messages: the course folder joined with the relative path
    int line = 0;  // from 1; 0 for "the whole file"
};

struct Lesson {
    QString name;
    SourceRef ref;
    // A dialogue of two speakers (sentence lessons only): its lines alternate two voices.
    bool dialogue = false;
    // Keys of the grammar outline's documents that go with the lesson (its grammar sections and
    // culture note: "grammar=" and "culture=" columns), in the order the line names them.
    QStringList documents;
};

struct Unit {
    QString name;
    SourceRef ref;
    std::vector<Lesson> lessons;
};

struct Book {
    QString name;
    QString fileName;  // the book database under Data/
    SourceRef ref;
    std::vector<Unit> units;
    // A sentence book may follow a word book lesson by lesson (its n-th lesson uses the words
    // of that book's first n lessons); empty when it follows none.
    QString wordBook;
};

// Recorded clips named by a source line; empty when the clip is synthesized.
struct RecordedClips {
    QString spanish;
    QString chinese;
};

// What the clips say instead of the shown text ("es=" / "zh=" columns); empty when not given.
struct SpokenForms {
    QString spanish;
    QString chinese;
};

struct WordEntry {
    QString word, phonetic, partOfSpeech, meaning;
    RecordedClips clips;
    SpokenForms spoken;
    SourceRef ref;
};

struct SentenceEntry {
    QString sentence, translation;
    RecordedClips clips;
    SpokenForms spoken;
    SourceRef ref;
    QStringList alternatives;  // other right answers of an exercise ("alt=" columns)
    // Narration inside a dialogue lesson ("voice=narrator"): said in the one monologue voice,
    // outside the speakers' turns.
    bool narrator = false;
};

// A lesson file of words or sentences, matched to its catalogue lesson by book and name.
template <typename Entry>
struct LessonFile {
    QString book;
    QString lesson;
    QString path;  // as shown in messages
    std::vector<Entry> entries;
};

struct Sample {
    QString word, chinese;
    QString spokenWord;  // "es=" column, or empty
    SourceRef ref;
};

struct Combination {
    QString syllable;
    QString spoken;  // "es=" column, or empty
    SourceRef ref;
};

// One letter or sound of Spanish: its model clip, samples, syllables and explanation.
struct SoundEntry {
    QString key;
    QString speak;
    QString speakSpoken;  // "es=" column of the speak line, or empty
    QString clip;         // recorded model clip, or empty
    std::vector<Sample> samples;
    std::vector<Combination> combinations;
    QString explainHtml;
    std::vector<int> explainLines;  // the source line of each line of explainHtml
    SourceRef ref;                  // the file (line 0)
    SourceRef speakRef;
};

struct DocNode {
    QString key, parent, caption;
    QString html;                // may be empty for a heading node
    std::vector<int> htmlLines;  // the source line of each line of html
    SourceRef ref;
};

struct DocOutline {
    QString path;
    std::vector<DocNode> nodes;
};

// Words the first-use check accepts besides the word lists (allowed.txt): names anywhere, and
// grammar words (articles, prepositions, pronouns…) from the word lesson that teaches them.
struct AllowedWords {
    QString path;  // as shown in messages; empty when the course has no such file
    QStringList names;
    struct FromLesson {
        QString lesson;  // a lesson of [words]
        QStringList words;
        SourceRef ref;
    };
    std::vector<FromLesson> grammar;
};

struct HelpPage {
    QString name;  // file name inside help/
    QString path;  // as shown in messages
};

struct Course {
    QString folder;  // the course folder as given
    std::vector<Book> wordBooks;
    std::vector<Book> sentenceBooks;
    std::vector<LessonFile<WordEntry>> wordLessons;
    std::vector<LessonFile<SentenceEntry>> sentenceLessons;
    std::vector<SoundEntry> sounds;
    DocOutline introduction;
    DocOutline grammar;
    std::vector<HelpPage> help;
    AllowedWords allowed;

    const LessonFile<WordEntry>* wordLesson(const QString& book, const QString& lesson) const;
    const LessonFile<SentenceEntry>* sentenceLesson(const QString& book,
                                                    const QString& lesson) const;
    // The absolute path of a recorded clip named in a source (relative to course/audio/).
    QString audioPath(const QString& clip) const;
};

}  // namespace coursegen
