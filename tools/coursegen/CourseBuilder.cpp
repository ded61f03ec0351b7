/*
 * Builds a program folder from a course folder. `run` reads and validates the course, and each
 * `add…` step describes one generated file as an `Output`: its path, an input key, the clip
 * requests it needs and a write callback. Outputs whose stamps match their key are skipped unless
 * forced. The clips of every remaining output are made in one parallel pass through `ClipMaker`,
 * and missing art goes into the same `BlobCache`; then each write callback runs and its stamp is
 * recorded. Database rows are held in memory with empty byte arrays in their clip columns, and
 * `ClipSlot`s name those cells so the write callback fills them from the cache. Afterwards help
 * pages no longer in the course are deleted, and the learner databases are created only if absent.
 */
#include "CourseBuilder.h"

#include "BuildOutput.h"
#include "CourseReader.h"
#include "CourseValidator.h"
#include "DbFile.h"
#include "ResourceArt.h"
#include "RowIds.h"
#include "SoundEffects.h"
#include "SpokenText.h"
#include "core/ProgramFolder.h"
#include "store/StoreKeys.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

namespace coursegen {
namespace {

using StoreKeys::Field;

// Bumped whenever the content or layout of a generated file changes.
const QByteArray kOutputRecipe = "outputs-v1";
// Part of every art cache key and of the Resource.dat key, so changing it makes every cached
// picture miss and redraws them all.
const QByteArray kArtRecipe = "art-v2";

// The voice test clips of the settings dialog.
const QString kSpanishTest = QStringLiteral("Hola. Esta es la voz española del curso.");
const QString kChineseTest = QStringLiteral("你好，这是课程的中文语音。");

// Byte arrays enter a key raw and every other value as the UTF-8 of its string form, so a row id
// of 42 contributes the bytes "42".
QByteArray keyPart(const QVariant& v) {
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
}

class Builder {
  public:
    // Members are initialised in declaration order, and the list relies on it: `clips_` needs
    // `*speech_` and `cache_`, and `stamps_` needs `cache_`, so all three must stay declared after
    // what they use. `espeak_` is built even when a speech source is given.
    Builder(const BuildOptions& options, BuildResult& result)
        : opt_(options),
          result_(result),
          cache_(options.cache.isEmpty() ? defaultCacheFolder(options.out) : options.cache),
          espeak_(options.jobs > 0 ? options.jobs : QThread::idealThreadCount()),
          speech_(options.speech ? options.speech : &espeak_),
          clips_(*speech_, cache_),
          stamps_(cache_.folder(), options.out) {}

    bool run();

  private:
    Diagnostics& diag() { return result_.diagnostics; }
    void log(const QString& line) const {
        if (opt_.log) opt_.log(line);
    }
    QString outPath(const QString& relative) const {
        return ProgramFolder::resolve(opt_.out, relative);
    }
    // A zero or negative `jobs` option means one thread per core, the same rule the `espeak_`
    // initialiser applies.
    int jobs() const { return opt_.jobs > 0 ? opt_.jobs : QThread::idealThreadCount(); }

    // The clip of a shown text: its recorded file, else speech of its spoken form or of the
    // text itself.
    ClipRequest request(Voice voice, const QString& shown, const QString& spoken,
                        const QString& recorded, const SourceRef& ref) const {
        // An audio path is resolved against the course only when a recording is named; otherwise
        // it stays a null string and the clip is synthesized.
        return {voice, textToSay(voice, shown, spoken),
                recorded.isEmpty() ? QString() : course_.audioPath(recorded), ref};
    }
    QString clipKey(const ClipRequest& r) { return clips_.keyOf(r); }

    void addCatalogue();
    void addWordBook(const Book& book);
    void addSentenceBook(const Book& book);
    void addSounds();
    void addDocuments();
    void addResources();
    void addFixedFiles();
    void addHelp();
    void removeStaleHelp();
    bool makeArt(const std::vector<Output*>& outdated);
    bool createIfAbsent(const QString& relative, Schema::Kind kind);

    // Fields are declared in the order the constructor's initialisers depend on; see the
    // constructor.
    const BuildOptions& opt_;
    BuildResult& result_;
    Course course_;
    BlobCache cache_;
    EspeakSpeech espeak_;
    SpeechSource* speech_;
    ClipMaker clips_;
    Stamps stamps_;
    // `run` takes pointers into this vector only after every `add…` step has finished pushing, so
    // those pointers stay valid.
    std::vector<Output> outputs_;
    // `makeArt` and the Resource.dat writer both split this list at `art::iconCount()`: indices
    // below it are icons.
    std::vector<QString> artKeys_;  // icon keys then picture keys
    // Filled by `addHelp`, then read by `removeStaleHelp` after every write has succeeded.
    QSet<QString> helpPages_;       // absolute paths of the pages the course has
};

// Rows of a database output, written with one INSERT statement per table.
struct Table {
    // May also be a CREATE statement paired with one empty row, so that it runs exactly once when
    // the file is written.
    QString insert;
    std::vector<QVariantList> rows;
};

// `ok` is chained, so the first failed open or insert skips every later insert and the install.
// Tables run in vector order, so a CREATE must come before the INSERTs into its table.
bool writeDatabase(const QString& path, Schema::Kind kind, const std::vector<Table>& tables,
                   QString& error) {
    DbFile file(path);
    bool ok = file.open(kind);
    for (const Table& table : tables)
        for (const QVariantList& row : table.rows) ok = ok && file.insert(table.insert, row);
    ok = ok && file.install();
    if (!ok) error = file.error();
    return ok;
}

// A clip value in a row: filled in from the cache when the database is written.
struct ClipSlot {
    // Indices into the tables vector, into that table's rows, and into the row's values.
    size_t table, row;
    int column;
    ClipRequest request;
};

// Makes an output of database tables whose clip columns are filled at write time.
Output databaseOutput(const QString& path, const QString& relative, Schema::Kind kind,
                      std::vector<Table> tables, std::vector<ClipSlot> clipSlots,
                      QByteArrayList key, const ClipMaker& clips) {
    // The key is `kOutputRecipe`, then the schema statements, then the table values, then one key
    // per clip. A word book with two entries therefore adds four clip keys after its values.
    Output o;
    o.path = path;
    o.relative = relative;
    for (const ClipSlot& s : clipSlots) o.clips.push_back(s.request);
    // Clip keys are part of the key, so a changed voice, spoken form or recording rewrites the
    // file even when no table value changed.
    for (const ClipSlot& s : clipSlots) key << clips.keyOf(s.request).toLatin1();
    // The tables themselves are part of the inputs: a schema change rewrites the file.
    key.prepend(Schema::statements(kind).join(';').toUtf8());
    key.prepend(kOutputRecipe);
    o.inputKey = BlobCache::keyOf(key);
    // `clips` is captured by reference, so the `ClipMaker` must outlive the output. The lambda is
    // mutable because it writes the clip bytes into its own copy of the tables.
    o.write = [path, kind, tables = std::move(tables), clipSlots = std::move(clipSlots),
               &clips](QString& error) mutable {
        for (const ClipSlot& s : clipSlots) {
            const QByteArray mp3 = clips.clip(s.request);
            // An empty clip means the cache has no entry for this request, so the database is not
            // written at all.
            if (mp3.isEmpty()) {
                error = QStringLiteral("the clip of '%1' is missing from the cache")
                            .arg(s.request.text);
                return false;
            }
            // Slot row indices were taken from `rows.size()` just before each push, so they
            // address the row the slot was made for.
            tables[s.table].rows[s.row][s.column] = mp3;
        }
        return writeDatabase(path, kind, tables, error);
    };
    return o;
}

// Each table contributes its statement and then every value of every row, in row order.
QByteArrayList keyOfTables(const std::vector<Table>& tables) {
    QByteArrayList key;
    for (const Table& t : tables) {
        key << t.insert.toUtf8();
        for (const QVariantList& row : t.rows)
            for (const QVariant& v : row) key << keyPart(v);
    }
    return key;
}

// Table indices are fixed: 0–2 hold the word catalogue, 3–5 the sentence catalogue, 6 creates the
// lesson-document table and 7 fills it. The `first` argument picks the catalogue block, so the
// second call writes units to 4 and lessons to 5.
void Builder::addCatalogue() {
    std::vector<Table> tables = {
        {"INSERT INTO TB_cBook (Book, DBFileName) VALUES (?, ?)", {}},
        {"INSERT INTO TB_cUnit (Book, Unit) VALUES (?, ?)", {}},
        {"INSERT INTO TB_cLesson (Unit, Lesson) VALUES (?, ?)", {}},
        {"INSERT INTO TB_jBook (Book, DBFileName) VALUES (?, ?)", {}},
        {"INSERT INTO TB_jUnit (Book, Unit) VALUES (?, ?)", {}},
        {"INSERT INTO TB_jLesson (Unit, Lesson) VALUES (?, ?)", {}},
        // The documents of each lesson, for its "本课语法": a table the program's schema does
        // not list, made here.
        {QStringLiteral("CREATE TABLE %1 (Section TEXT NOT NULL, Lesson TEXT NOT NULL, Title TEXT "
                        "NOT NULL)")
             .arg(kLessonDocTable),
         {QVariantList()}},
        {QStringLiteral("INSERT INTO %1 (Section, Lesson, Title) VALUES (?, ?, ?)")
             .arg(kLessonDocTable),
         {}},
    };
    // A document key with no node in the grammar outline yields an empty Title, since
    // `QHash::value` returns a default string.
    QHash<QString, QString> captions;
    for (const DocNode& node : course_.grammar.nodes) captions.insert(node.key, node.caption);
    // Each call also appends one row naming the learner's book for that section, after the
    // course's own books.
    auto add = [&](const std::vector<Book>& books, size_t first, const QString& userBook) {
        for (const Book& book : books) {
            tables[first].rows.push_back({book.name, book.fileName});
            for (const Unit& unit : book.units) {
                tables[first + 1].rows.push_back({book.name, unit.name});
                for (const Lesson& lesson : unit.lessons) {
                    tables[first + 2].rows.push_back({unit.name, lesson.name});
                    // Section is "words" only for the word catalogue call (`first == 0`).
                    for (const QString& key : lesson.documents)
                        tables[7].rows.push_back(
                            {first == 0 ? QStringLiteral("words") : QStringLiteral("sentences"),
                             lesson.name, captions.value(key)});
                }
            }
        }
        // The learner's library: its units and lessons live in u_Data.dat.
        tables[first].rows.push_back({userBook, kUserFile});
    };
    add(course_.wordBooks, 0, kUserWordBook);
    add(course_.sentenceBooks, 3, kUserSentenceBook);
    const QString path = outPath("Data/m_Data.dat");
    outputs_.push_back(databaseOutput(path, "Data/m_Data.dat", Schema::Kind::Catalogue, tables, {},
                                      keyOfTables(tables), clips_));
}

// Lessons without a lesson file add no rows. `position` restarts at 0 in each lesson, so `rowIdOf`
// sees the book, the lesson and the index within it.
void Builder::addWordBook(const Book& book) {
    std::vector<Table> tables = {
        {"INSERT INTO TB_Word (rowid, DanCi, YinBiao, CiXing, CiYi, Sound_Vq, "
         "Sound_Chi, Lesson, Unit, Book) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {}}};
    std::vector<ClipSlot> clipSlots;
    for (const Unit& unit : book.units) {
        for (const Lesson& lesson : unit.lessons) {
            const auto* file = course_.wordLesson(book.name, lesson.name);
            if (!file) continue;
            int position = 0;
            for (const WordEntry& e : file->entries) {
                // The row index is read before the push, so the two slots below point at the new
                // row.
                const size_t row = tables[0].rows.size();
                tables[0].rows.push_back({rowIdOf(book.name, lesson.name, position++),
                                          StoreKeys::encipher(Field::DanCi, e.word), e.phonetic,
                                          e.partOfSpeech,
                                          StoreKeys::encipher(Field::CiYi, e.meaning), QByteArray(),
                                          QByteArray(), lesson.name, unit.name, book.name});
                // Column 5 (Sound_Vq) gets the Spanish clip and column 6 (Sound_Chi) the Chinese
                // one.
                clipSlots.push_back(
                    {0, row, 5,
                     request(Voice::Spanish, e.word, e.spoken.spanish, e.clips.spanish, e.ref)});
                clipSlots.push_back(
                    {0, row, 6,
                     request(Voice::Chinese, e.meaning, e.spoken.chinese, e.clips.chinese, e.ref)});
            }
        }
    }
    const QString relative = "Data/" + book.fileName;
    outputs_.push_back(databaseOutput(outPath(relative), relative, Schema::Kind::WordBook, tables,
                                      clipSlots, keyOfTables(tables), clips_));
}

// Table 0 holds the sentences; tables 1 and 2 are one-off CREATE statements; table 3 holds the
// alternative answers.
void Builder::addSentenceBook(const Book& book) {
    // The other right answers of exercises live in a table of their own, which every sentence
    // book has (empty where there are none), so the program's tables stay as they are.
    std::vector<Table> tables = {
        {"INSERT INTO TB_Sentence (rowid, JuZi, JuYi, Sound_Vq, Sound_Chi, "
         "Lesson, Unit, Book) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
         {}},
        {QStringLiteral("CREATE TABLE %1 (Sentence INTEGER NOT NULL, JuZi TEXT)")
             .arg(kAlternativeTable),
         {QVariantList()}},
        {QStringLiteral("CREATE INDEX %1_Sentence ON %1 (Sentence)").arg(kAlternativeTable),
         {QVariantList()}},
        {QStringLiteral("INSERT INTO %1 (Sentence, JuZi) VALUES (?, ?)").arg(kAlternativeTable),
         {}}};
    std::vector<ClipSlot> clipSlots;
    for (const Unit& unit : book.units) {
        for (const Lesson& lesson : unit.lessons) {
            const auto* file = course_.sentenceLesson(book.name, lesson.name);
            if (!file) continue;
            // Both counters restart for each lesson, so every dialogue opens in the first voices.
            // Because `&&` short-circuits, `turn` advances only on non-narrator lines of dialogue
            // lessons: lines A, B, narration, C get turns 0, 1, none, 2, so only B takes the
            // second voices.
            int position = 0, turn = 0;
            for (const SentenceEntry& e : file->entries) {
                const size_t row = tables[0].rows.size();
                // The other speaker of a dialogue says every second turn; narration takes no
                // turn and keeps the monologue voice.
                const bool other = lesson.dialogue && !e.narrator && turn++ % 2 == 1;
                const qint64 id = rowIdOf(book.name, lesson.name, position++);
                tables[0].rows.push_back({id, StoreKeys::encipher(Field::JuZi, e.sentence),
                                          StoreKeys::encipher(Field::JuYi, e.translation),
                                          QByteArray(), QByteArray(), lesson.name, unit.name,
                                          book.name});
                // Alternatives point at the sentence's row id, not its row index, matching
                // TB_Sentence.rowid.
                for (const QString& answer : e.alternatives)
                    tables[3].rows.push_back({id, StoreKeys::encipher(Field::JuZi, answer)});
                clipSlots.push_back(
                    {0, row, 3,
                     request(other ? Voice::SpanishSecond : Voice::Spanish, e.sentence,
                             e.spoken.spanish, e.clips.spanish, e.ref)});
                clipSlots.push_back(
                    {0, row, 4,
                     request(other ? Voice::ChineseSecond : Voice::Chinese, e.translation,
                             e.spoken.chinese, e.clips.chinese, e.ref)});
            }
        }
    }
    const QString relative = "Data/" + book.fileName;
    outputs_.push_back(databaseOutput(outPath(relative), relative, Schema::Kind::SentenceBook,
                                      tables, clipSlots, keyOfTables(tables), clips_));
}

// In every loop the slot's row index is read before the matching push, so each push must stay
// after its slot. Samples and combinations name no recording, so their clips always come from
// speech.
void Builder::addSounds() {
    std::vector<Table> tables = {
        {"INSERT INTO SpanishLetter (Letter, Sound, Explain) VALUES (?, ?, ?)", {}},
        {"INSERT INTO WordSample (Letter, Word, Chinese, Sound) VALUES (?, ?, ?, ?)", {}},
        {"INSERT INTO CombineVoice (Letter, CVoice, Sound) VALUES (?, ?, ?)", {}},
    };
    std::vector<ClipSlot> clipSlots;
    for (const SoundEntry& s : course_.sounds) {
        clipSlots.push_back({0, tables[0].rows.size(), 1,
                             request(Voice::Spanish, s.speak, s.speakSpoken, s.clip, s.speakRef)});
        // The explanation is stored as UTF-8 HTML.
        tables[0].rows.push_back({s.key, QByteArray(), s.explainHtml.toUtf8()});
        for (const Sample& sample : s.samples) {
            clipSlots.push_back(
                {1, tables[1].rows.size(), 3,
                 request(Voice::Spanish, sample.word, sample.spokenWord, {}, sample.ref)});
            tables[1].rows.push_back({s.key, sample.word, sample.chinese, QByteArray()});
        }
        for (const Combination& c : s.combinations) {
            clipSlots.push_back({2, tables[2].rows.size(), 2,
                                 request(Voice::Spanish, c.syllable, c.spoken, {}, c.ref)});
            tables[2].rows.push_back({s.key, c.syllable, QByteArray()});
        }
    }
    outputs_.push_back(databaseOutput(outPath("Data/VoiceDB.dat"), "Data/VoiceDB.dat",
                                      Schema::Kind::Sound, tables, clipSlots, keyOfTables(tables),
                                      clips_));
}

// Builds four tables: tree rows then document rows, first for the introduction outline and then
// for the grammar outline.
void Builder::addDocuments() {
    std::vector<Table> tables;
    auto add = [&](const DocOutline& outline, const QString& tree, const QString& docs) {
        Table nodes{QStringLiteral("INSERT INTO %1 (Key, Parent, List) VALUES (?, ?, ?)").arg(tree),
                    {}};
        Table data{QStringLiteral("INSERT INTO %1 (Title, Data) VALUES (?, ?)").arg(docs), {}};
        for (const DocNode& n : outline.nodes) {
            // Top-level nodes have no parent (null).
            nodes.rows.push_back(
                {n.key,
                 n.parent.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(n.parent),
                 n.caption});
            // Nodes whose HTML is blank (headings) get a tree row but no document row; document
            // rows are matched by caption.
            if (!n.html.trimmed().isEmpty()) data.rows.push_back({n.caption, n.html.toUtf8()});
        }
        tables.push_back(std::move(nodes));
        tables.push_back(std::move(data));
    };
    add(course_.introduction, "Introduction_TV", "Introduction_Data");
    add(course_.grammar, "VqSpanish_TV", "Tavrelin_Data");
    outputs_.push_back(databaseOutput(outPath("Data/GData.dat"), "Data/GData.dat",
                                      Schema::Kind::Document, tables, {}, keyOfTables(tables),
                                      clips_));
}

// Art keys depend only on the recipe and an index, so this output's key changes only with
// `kArtRecipe`, the Resource schema or the icon and picture counts.
void Builder::addResources() {
    QByteArrayList key = {kArtRecipe};
    for (int i = 0; i < art::iconCount(); ++i) {
        artKeys_.push_back(BlobCache::keyOf({kArtRecipe, "icon", QByteArray::number(i)}));
        key << artKeys_.back().toLatin1();
    }
    for (int i = 0; i < art::pictureCount(); ++i) {
        artKeys_.push_back(BlobCache::keyOf({kArtRecipe, "picture", QByteArray::number(i)}));
        key << artKeys_.back().toLatin1();
    }
    Output o;
    o.path = outPath("Data/Resource.dat");
    o.relative = "Data/Resource.dat";
    key.prepend(Schema::statements(Schema::Kind::Resource).join(';').toUtf8());
    key.prepend(kOutputRecipe);
    o.inputKey = BlobCache::keyOf(key);
    // The tables are built at write time from the cache, which `makeArt` has filled by then.
    o.write = [this, path = o.path](QString& error) {
        std::vector<Table> tables = {{"INSERT INTO ICO (ICO) VALUES (?)", {}},
                                     {"INSERT INTO PIC (PIC) VALUES (?)", {}}};
        for (int i = 0; i < int(artKeys_.size()); ++i) {
            const QByteArray bytes = cache_.get(artKeys_[size_t(i)]).value_or(QByteArray());
            // With three icons, indices 0–2 go to ICO and index 3 onwards to PIC.
            tables[i < art::iconCount() ? 0 : 1].rows.push_back({bytes});
        }
        return writeDatabase(path, Schema::Kind::Resource, tables, error);
    };
    outputs_.push_back(std::move(o));
}

// Draws art only when Resource.dat is being rewritten, and only for keys missing from the cache.
// Workers run in a pool sized by `jobs()`, so `ok` is atomic. `pictures` counts the attempts,
// including failed ones.
bool Builder::makeArt(const std::vector<Output*>& outdated) {
    const bool needed = std::any_of(outdated.begin(), outdated.end(), [](const Output* o) {
        return o->relative == "Data/Resource.dat";
    });
    if (!needed) return true;
    std::vector<int> missing;
    for (int i = 0; i < int(artKeys_.size()); ++i)
        if (!cache_.contains(artKeys_[size_t(i)])) missing.push_back(i);
    QThreadPool pool;
    pool.setMaxThreadCount(jobs());
    std::atomic<bool> ok{true};
    QtConcurrent::blockingMap(&pool, missing, [&](int i) {
        const QByteArray bytes =
            i < art::iconCount() ? art::iconFile(i) : art::pictureFile(i - art::iconCount());
        if (bytes.isEmpty() || !cache_.put(artKeys_[size_t(i)], bytes)) ok = false;
    });
    result_.pictures = int(missing.size());
    if (!ok) diag().error({"Data/Resource.dat", 0}, QStringLiteral("cannot draw the pictures"));
    return ok;
}

// Each fixed output's key holds only a recipe string, so it is rewritten only when that string or
// `kOutputRecipe` changes, its stamp does not match, or the build is forced.
void Builder::addFixedFiles() {
    auto fixed = [&](const QString& relative, const QByteArray& recipe,
                     std::function<bool(const QString&, QString&)> write) {
        Output o;
        o.path = outPath(relative);
        o.relative = relative;
        o.inputKey = BlobCache::keyOf({kOutputRecipe, recipe});
        o.write = [path = o.path, write](QString& error) { return write(path, error); };
        outputs_.push_back(std::move(o));
    };
    // Writes MuteData/1.MP3 through MuteData/5.MP3, each holding that many seconds of silence.
    for (int seconds = 1; seconds <= 5; ++seconds) {
        fixed(QStringLiteral("MuteData/%1.MP3").arg(seconds),
              "silence " + QByteArray::number(seconds),
              [seconds](const QString& path, QString& error) {
                  return writeFileAtomically(path, silenceMp3(seconds), &error);
              });
    }
    for (const QString& name : soundEffectNames()) {
        // The WAV is first written to a temporary file next to the target, read back and removed,
        // then written atomically to the target.
        fixed(name, "effect-v1 " + name.toUtf8(), [name](const QString& path, QString& error) {
            const QString temp = path + ".tmp.wav";
            if (!pcm::writeWav(temp, soundEffect(name))) {
                error = QStringLiteral("cannot write %1").arg(temp);
                return false;
            }
            QFile file(temp);
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            file.close();
            QFile::remove(temp);
            return writeFileAtomically(path, bytes, &error);
        });
    }
    // The schema statements are part of the key, so a schema change rewrites the file.
    fixed("Data/VoiceName.Dat",
          "voice names " + Schema::statements(Schema::Kind::VoiceNames).join(';').toUtf8(),
          [](const QString& path, QString& error) {
              return writeDatabase(
                  path, Schema::Kind::VoiceNames,
                  {{"INSERT INTO VoiceName (Name) VALUES (?)", {{"Rosa"}, {"Mei Ling"}}}}, error);
          });
    // The voice tests of the settings dialog.
    for (const auto& [relative, voice, text] :
         {std::tuple{QString("Data/Spa.mp3"), Voice::Spanish, kSpanishTest},
          std::tuple{QString("Data/Chi.mp3"), Voice::Chinese, kChineseTest}}) {
        // No spoken form and no recording, so the clip is synthesized from the text itself; the
        // reference only names the tool in messages.
        const ClipRequest r{voice, text, {}, {"coursegen", 0}};
        Output o;
        o.path = outPath(relative);
        o.relative = relative;
        o.clips = {r};
        // Keyed by the clip key, so changing the voice or the test text rewrites the file.
        o.inputKey = BlobCache::keyOf({kOutputRecipe, clipKey(r).toLatin1()});
        o.write = [this, r, path = o.path](QString& error) {
            const QByteArray mp3 = clips_.clip(r);
            if (mp3.isEmpty()) error = QStringLiteral("the clip is missing from the cache");
            return !mp3.isEmpty() && writeFileAtomically(path, mp3, &error);
        };
        outputs_.push_back(std::move(o));
    }
}

// Help pages go to the Help folder of the program folder, where the in-app viewer finds
// Main.htm; pages removed from the course are removed there too.
void Builder::addHelp() {
    // The key includes the page bytes, so an edited page is rewritten. A page that cannot be read
    // adds an error, and `run` then stops before `removeStaleHelp`, so nothing is deleted in its
    // place.
    const QDir source(QDir(course_.folder).filePath("help"));
    QSet<QString> wanted;
    for (const HelpPage& page : course_.help) {
        const QString relative = "Help/" + page.name;
        // Absolute paths are stored so that they compare equal to the iterator's absolute paths in
        // `removeStaleHelp`.
        wanted.insert(QFileInfo(outPath(relative)).absoluteFilePath());
        QFile file(source.filePath(page.name));
        if (!file.open(QIODevice::ReadOnly)) {
            diag().error({page.path, 0}, QStringLiteral("cannot read the page"));
            continue;
        }
        const QByteArray bytes = file.readAll();
        Output o;
        o.path = outPath(relative);
        o.relative = relative;
        o.inputKey = BlobCache::keyOf({kOutputRecipe, "help", bytes});
        o.write = [path = o.path, bytes](QString& error) {
            return writeFileAtomically(path, bytes, &error);
        };
        outputs_.push_back(std::move(o));
    }
    helpPages_ = wanted;
}

// Deletes every file under Help, including its subfolders, whose absolute path is not one of the
// course's pages.
void Builder::removeStaleHelp() {
    const QString helpDir = outPath("Help");
    if (!QFileInfo(helpDir).isDir()) return;
    QDirIterator it(helpDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QFileInfo(it.next()).absoluteFilePath();
        if (!helpPages_.contains(path)) QFile::remove(path);
    }
}

// An existing file is never touched. A new one is reported as written only after it has been
// installed.
bool Builder::createIfAbsent(const QString& relative, Schema::Kind kind) {
    const QString path = outPath(relative);
    if (QFileInfo::exists(path)) return true;
    DbFile file(path);
    bool ok = file.open(kind);
    // An empty database still gets a header, so the file is a database from the start.
    ok = ok && file.insert("PRAGMA user_version = 1", {});
    if (!(ok && file.install())) {
        diag().error({relative, 0}, file.error());
        return false;
    }
    result_.written << relative;
    return true;
}

// Errors are checked after reading and after describing the outputs, so nothing is written for a
// course with errors.
bool Builder::run() {
    QElapsedTimer timer;
    timer.start();
    course_ = readCourse(opt_.course, diag());
    validateCourse(course_, diag());
    if (diag().hasErrors()) return false;

    addCatalogue();
    for (const Book& book : course_.wordBooks) addWordBook(book);
    for (const Book& book : course_.sentenceBooks) addSentenceBook(book);
    addSounds();
    addDocuments();
    addResources();
    addFixedFiles();
    addHelp();
    if (diag().hasErrors()) return false;

    std::vector<Output*> outdated;
    std::vector<ClipRequest> requests;
    for (Output& o : outputs_) {
        if (!opt_.force && stamps_.isCurrent(o)) {
            result_.upToDate << o.relative;
            continue;
        }
        outdated.push_back(&o);
        // Requests from every outdated output are gathered so that a single `make` call can share
        // the work across threads.
        requests.insert(requests.end(), o.clips.begin(), o.clips.end());
    }
    log(QStringLiteral("%1 files to write, %2 up to date")
            .arg(outdated.size())
            .arg(result_.upToDate.size()));
    if (!requests.empty()) {
        QElapsedTimer clipTimer;
        clipTimer.start();
        // espeak-ng is needed only when some request has no recording and no other speech source
        // was given.
        const bool speaks = std::any_of(requests.begin(), requests.end(),
                                        [](const ClipRequest& r) { return r.recorded.isEmpty(); });
        if (speaks && !opt_.speech && !EspeakSpeech::isAvailable()) {
            diag().error({"coursegen", 0}, QStringLiteral("espeak-ng cannot be started (are the "
                                                          "packages espeak-ng-data installed?)"));
            return false;
        }
        // A fresh build speaks every clip (minutes): say how far it got, about every 2%.
        int told = 0;
        result_.clips = clips_.make(requests, jobs(), diag(), [&](int done, int total) {
            // For 1000 clips the step is 20, so progress is logged at 20, 40, and so on, and
            // always at 1000. Below 100 clips the step is 1, so every clip is logged.
            if (done != total && done - told < std::max(1, total / 50)) return;
            told = done;
            log(QStringLiteral("clips %1/%2 made, %3 s")
                    .arg(done)
                    .arg(total)
                    .arg(clipTimer.elapsed() / 1000.0, 0, 'f', 1));
        });
        log(QStringLiteral("%1 clips: %2 made (%3 synthesized), the rest cached; %4 s")
                .arg(result_.clips.requested)
                .arg(result_.clips.made)
                .arg(result_.clips.synthesized)
                .arg(clipTimer.elapsed() / 1000.0, 0, 'f', 1));
    }
    // Runs only after the clips are made, so errors reported while making clips also stop the
    // build before anything is written.
    if (!makeArt(outdated) || diag().hasErrors()) return false;

    // Writing stops at the first failure. A stamp is recorded only after a successful write, so a
    // failed output stays outdated on the next run.
    for (Output* o : outdated) {
        QString error;
        if (!o->write(error)) {
            diag().error({o->relative, 0}, QStringLiteral("cannot write: %1").arg(error));
            return false;
        }
        stamps_.record(*o);
        result_.written << o->relative;
    }
    removeStaleHelp();
    // The learner's library and unfinished drills: made once, never replaced.
    if (!createIfAbsent("Data/u_Data.dat", Schema::Kind::User) ||
        !createIfAbsent("Data/TempDB.dat", Schema::Kind::Progress))
        return false;
    log(QStringLiteral("done in %1 s").arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    return true;
}

}  // namespace

// The default cache lives inside the program folder.
QString defaultCacheFolder(const QString& out) {
    return QDir(out).filePath(".coursegen-cache");
}

// The builder exists only for this call; the write callbacks that capture it run inside `run`.
BuildResult buildCourse(const BuildOptions& options) {
    BuildResult result;
    Builder builder(options, result);
    result.ok = builder.run();
    return result;
}

}  // namespace coursegen
