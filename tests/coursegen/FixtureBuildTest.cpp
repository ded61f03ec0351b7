// The fixture course built once, then every database, clip and file checked against its
// sources.
#include "BuiltFixture.h"
#include "CourseReader.h"
#include "CourseTestUtil.h"
#include "audio/AudioStream.h"
#include "store/StoreKeys.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

using namespace cgtest;
using StoreKeys::Field;

// All tests share the single build that builtFixture() makes. SetUpTestSuite checks once that it
// succeeded, printing its diagnostics otherwise, before any test reads the output.
class FixtureBuild : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const BuiltFixture& f = builtFixture();
        ASSERT_TRUE(f.result.ok) << f.result.diagnostics.lines().join('\n').toStdString();
        // `ms` is in milliseconds and is printed as seconds; `clips.made` is the number of clips
        // the build made.
        std::printf("fixture course built cold in %.1f s (%d clips)\n", f.ms / 1000.0,
                    f.result.clips.made);
    }
    // Resolves a path relative to the fixture build's output folder.
    static QString path(const QString& relative) {
        return QDir(builtFixture().out).filePath(relative);
    }
    static QString sql(const char* text) { return QString::fromUtf8(text); }
};

// Samples are interleaved, so the frame range is scaled by the channel count. At stereo, frames
// 0..2646 cover samples 0..5292. The result is the largest absolute sample, or 0 for an empty
// range.
float peakOf(const Pcm& pcm, qint64 fromFrame, qint64 toFrame) {
    float peak = 0;
    for (qint64 i = fromFrame * pcm.channels; i < toFrame * pcm.channels; ++i)
        peak = std::max(peak, std::abs(pcm.samples[size_t(i)]));
    return peak;
}

// A synthesized clip: the course format, some speech, silence over its first 60 ms and its
// last 100 ms.
void expectSpeechClip(const QByteArray& mp3, const QString& what) {
    // Tags every failure below with the clip being checked.
    SCOPED_TRACE(what.toStdString());
    const auto pcm = decodeMemory(mp3);
    ASSERT_TRUE(pcm.has_value());
    EXPECT_EQ(pcm->rate, 44100);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_GT(pcm->durationMs(), 250);
    EXPECT_GT(peakOf(*pcm, 0, pcm->frames()), 0.05f);
    // rate * 60 / 1000 is 2646 frames at 44100 Hz, i.e. the first 60 ms.
    EXPECT_LT(peakOf(*pcm, 0, pcm->rate * 60 / 1000), 0.01f);
    // rate / 10 is 4410 frames, i.e. the last 100 ms. A peak below 0.01 there counts as silence,
    // while a peak above 0.05 anywhere counts as speech.
    EXPECT_LT(peakOf(*pcm, pcm->frames() - pcm->rate / 10, pcm->frames()), 0.01f);
}

// Only checks that the listed files exist; other files are allowed. Any path containing ".tmp"
// anywhere in the output tree fails the test.
TEST_F(FixtureBuild, WritesEveryFileAndNoTemporaries) {
    const QStringList expected = {"Data/m_Data.dat",
                                  "Data/xdxby.dat",
                                  "Data/hhdc.dat",
                                  "Data/hhjz.dat",
                                  "Data/VoiceDB.dat",
                                  "Data/GData.dat",
                                  "Data/Resource.dat",
                                  "Data/TempDB.dat",
                                  "Data/VoiceName.Dat",
                                  "Data/u_Data.dat",
                                  "Data/Spa.mp3",
                                  "Data/Chi.mp3",
                                  "MuteData/1.MP3",
                                  "MuteData/2.MP3",
                                  "MuteData/3.MP3",
                                  "MuteData/4.MP3",
                                  "MuteData/5.MP3",
                                  "ok.wav",
                                  "no.wav",
                                  "click.wav",
                                  "fail.wav",
                                  "WRONG.wav",
                                  "pass.wav",
                                  "Win.wav",
                                  "Help/Main.htm",
                                  "Help/Words.htm"};
    for (const QString& file : expected)
        EXPECT_TRUE(QFileInfo(path(file)).isFile()) << file.toStdString();
    QDirIterator it(builtFixture().out, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) EXPECT_FALSE(it.next().contains(".tmp")) << it.filePath().toStdString();
}

// These queries have no ORDER BY, so the comparisons depend on the order the rows were inserted.
// The user libraries come last in both book tables. 西班牙语会话 appears in both book tables, with
// different files for words and for sentences.
TEST_F(FixtureBuild, CatalogueListsBooksUnitsAndLessonsInOrderWithTheUserLibraries) {
    Db db(path("Data/m_Data.dat"));
    EXPECT_EQ(db.rows("SELECT Book, DBFileName FROM TB_cBook"),
              (std::vector<QVariantList>{{sql("现代西班牙语"), "xdxby.dat"},
                                         {sql("西班牙语会话"), "hhdc.dat"},
                                         {sql("用户词库"), "u_Data.dat"}}));
    EXPECT_EQ(db.rows("SELECT Book, DBFileName FROM TB_jBook"),
              (std::vector<QVariantList>{{sql("西班牙语会话"), "hhjz.dat"},
                                         {sql("用户句子"), "u_Data.dat"}}));
    EXPECT_EQ(db.rows("SELECT Book, Unit FROM TB_cUnit"),
              (std::vector<QVariantList>{{sql("现代西班牙语"), sql("现代西班牙语第一册")},
                                         {sql("现代西班牙语"), sql("现代西班牙语第二册")},
                                         {sql("西班牙语会话"), sql("问候")}}));
    const auto lessons = db.rows("SELECT Unit, Lesson FROM TB_cLesson");
    // Six word lessons in all. Index 4 is the first lesson of the second volume.
    ASSERT_EQ(lessons.size(), 6u);
    EXPECT_EQ(lessons[0],
              (QVariantList{sql("现代西班牙语第一册"), sql("现代西班牙语第一册第01课")}));
    EXPECT_EQ(lessons[4],
              (QVariantList{sql("现代西班牙语第二册"), sql("现代西班牙语第二册第01课")}));
    EXPECT_EQ(db.rows("SELECT Unit, Lesson FROM TB_jLesson"),
              (std::vector<QVariantList>{{sql("问候"), sql("问候-情景会话")},
                                         {sql("问候"), sql("问候-常用句型")},
                                         {sql("介绍"), sql("介绍-情景会话")}}));
}

// Reads the course sources again and compares every stored row with its entry.
TEST_F(FixtureBuild, EveryStoredTextDeciphersBackToItsSource) {
    coursegen::Diagnostics diag;
    const coursegen::Course course = coursegen::readCourse(fixtureCourse(), diag);
    // Word books: each lesson's rows in source order, as the program reads them (by lesson, in
    // row-id order); no row of the book is left over.
    for (const coursegen::Book& book : course.wordBooks) {
        // Rows are gathered lesson by lesson in catalogue order, each lesson by rowid, which is
        // the order the program reads them in.
        Db db(path("Data/" + book.fileName));
        std::vector<QVariantList> rows;
        for (const auto& unit : book.units)
            for (const auto& lesson : unit.lessons)
                for (const QVariantList& r :
                     db.rows(QStringLiteral("SELECT DanCi, YinBiao, CiXing, CiYi, Lesson, Unit, "
                                            "Book FROM TB_Word WHERE Lesson = '%1' ORDER BY rowid")
                                 .arg(lesson.name)))
                    rows.push_back(r);
        // Comparing with the total count catches rows stored under a lesson name the catalogue
        // does not have.
        EXPECT_EQ(qsizetype(rows.size()), db.value("SELECT COUNT(*) FROM TB_Word").toLongLong());
        size_t i = 0;
        for (const auto& unit : book.units)
            for (const auto& lesson : unit.lessons)
                for (const auto& e : course.wordLesson(book.name, lesson.name)->entries) {
                    ASSERT_LT(i, rows.size());
                    const QVariantList& r = rows[i++];
                    // DanCi and CiYi are stored enciphered; YinBiao and CiXing are compared in
                    // clear.
                    EXPECT_EQ(StoreKeys::decipher(Field::DanCi, r[0].toString()), e.word);
                    EXPECT_EQ(r[1].toString(), e.phonetic);
                    EXPECT_EQ(r[2].toString(), e.partOfSpeech);
                    EXPECT_EQ(StoreKeys::decipher(Field::CiYi, r[3].toString()), e.meaning);
                    EXPECT_EQ(r.mid(4), (QVariantList{lesson.name, unit.name, book.name}));
                }
        EXPECT_EQ(i, rows.size());
    }
    Db words(path("Data/xdxby.dat"));
    // The text is stored enciphered, as upper-case hexadecimal, never in clear.
    const QString stored =
        words.value(sql("SELECT DanCi FROM TB_Word WHERE YinBiao = '[se.ˈɲoɾ]'")).toString();
    EXPECT_EQ(StoreKeys::decipher(Field::DanCi, stored), sql("señor"));
    // The cipher text must be whole blocks of 16 upper-case hex digits, i.e. 8 bytes per block.
    EXPECT_TRUE(QRegularExpression("^([0-9A-F]{16})+$").match(stored).hasMatch())
        << stored.toStdString();

    Db sentences(path("Data/hhjz.dat"));
    std::vector<QVariantList> rows;
    // Only the first sentence book is checked, and its lessons are looked up under 西班牙语会话.
    for (const auto& unit : course.sentenceBooks.front().units)
        for (const auto& lesson : unit.lessons)
            for (const QVariantList& r :
                 sentences.rows(QStringLiteral("SELECT JuZi, JuYi, Lesson, Unit, Book FROM "
                                               "TB_Sentence WHERE Lesson = '%1' ORDER BY rowid")
                                    .arg(lesson.name)))
                rows.push_back(r);
    EXPECT_EQ(qsizetype(rows.size()),
              sentences.value("SELECT COUNT(*) FROM TB_Sentence").toLongLong());
    size_t i = 0;
    for (const auto& unit : course.sentenceBooks.front().units)
        for (const auto& lesson : unit.lessons)
            for (const auto& e : course.sentenceLesson(sql("西班牙语会话"), lesson.name)->entries) {
                ASSERT_LT(i, rows.size());
                EXPECT_EQ(StoreKeys::decipher(Field::JuZi, rows[i][0].toString()), e.sentence);
                EXPECT_EQ(StoreKeys::decipher(Field::JuYi, rows[i][1].toString()), e.translation);
                EXPECT_EQ(rows[i][2].toString(), lesson.name);
                ++i;
            }
    EXPECT_EQ(i, rows.size());
    EXPECT_EQ(StoreKeys::decipher(Field::JuZi, rows.front()[0].toString()),
              sql("¡Hola, Ana! ¿Qué tal?"));
}

// In each row the first column names the clip for the trace, and every later column is a clip.
TEST_F(FixtureBuild, EverySynthesizedClipDecodesAndEndsInSilence) {
    struct Source {
        const char* file;
        const char* query;
    };
    // The word-book query leaves out the [ˈu.no] row, whose clips are recordings checked in the
    // next test.
    const Source sources[] = {
        {"Data/xdxby.dat",
         "SELECT DanCi, Sound_Vq, Sound_Chi FROM TB_Word WHERE YinBiao <> '[ˈu.no]'"},
        {"Data/hhdc.dat", "SELECT DanCi, Sound_Vq, Sound_Chi FROM TB_Word"},
        {"Data/hhjz.dat", "SELECT JuZi, Sound_Vq, Sound_Chi FROM TB_Sentence"},
        {"Data/VoiceDB.dat", "SELECT Letter, Sound FROM SpanishLetter"},
        {"Data/VoiceDB.dat", "SELECT Word, Sound FROM WordSample"},
        {"Data/VoiceDB.dat", "SELECT CVoice, Sound FROM CombineVoice"},
    };
    int clips = 0;
    for (const Source& s : sources) {
        Db db(path(s.file));
        for (const QVariantList& row : db.rows(sql(s.query)))
            for (int c = 1; c < row.size(); ++c, ++clips)
                expectSpeechClip(row[c].toByteArray(),
                                 QString("%1 %2").arg(s.file, row[0].toString()));
    }
    // Word and sentence rows carry two clips each, hence the doubled terms; each VoiceDB row
    // carries one.
    EXPECT_EQ(clips, 2 * (8 + 2 + 1 + 7 + 20) + 2 * 15 + 2 * 9 + 7 + 21 + 18);
    expectSpeechClip(readFile(path("Data/Spa.mp3")), "Spa.mp3");
    expectSpeechClip(readFile(path("Data/Chi.mp3")), "Chi.mp3");
}

TEST_F(FixtureBuild, RecordedClipsReplaceSpeech) {
    Db db(path("Data/xdxby.dat"));
    const auto row =
        db.rows(sql("SELECT Sound_Vq, Sound_Chi FROM TB_Word WHERE YinBiao = '[ˈu.no]'"));
    ASSERT_EQ(row.size(), 1u);
    // A recorded MP3 is stored as it is; a WAV recording is encoded with its own length.
    EXPECT_EQ(row[0][1].toByteArray(), readFile(fixtureCourse() + "/audio/uno-zh.mp3"));
    const auto wav = decodeFile(fixtureCourse() + "/audio/uno.wav");
    const auto stored = decodeMemory(row[0][0].toByteArray());
    ASSERT_TRUE(wav && stored);
    EXPECT_EQ(stored->rate, 44100);
    // The WAV recording is re-encoded at 44100 Hz and must keep its length within 60 ms.
    EXPECT_NEAR(double(stored->durationMs()), double(wav->durationMs()), 60.0);
}

TEST_F(FixtureBuild, SoundsKeepTheirSamplesCombinationsAndHtmlExplanations) {
    Db db(path("Data/VoiceDB.dat"));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM SpanishLetter").toInt(), 7);
    // Explain is read as bytes and decoded as UTF-8. The blank line between the paragraphs must
    // survive.
    const QString explain = QString::fromUtf8(
        db.value(sql("SELECT Explain FROM SpanishLetter WHERE Letter = 'b'")).toByteArray());
    EXPECT_EQ(explain, sql("<h2>B b（be）</h2>\n<p>浊辅音 [b]，两个元音之间读 [β]。</p>\n\n<p>b 与 "
                           "v 读音相同。</p>"));
    EXPECT_FALSE(db.value(sql("SELECT Sound FROM SpanishLetter WHERE Letter = 'ñ'"))
                     .toByteArray()
                     .isEmpty());
    EXPECT_EQ(db.rows(sql("SELECT Word, Chinese FROM WordSample WHERE Letter = 'll'")),
              (std::vector<QVariantList>{{sql("llamar"), sql("叫；称呼")},
                                         {sql("calle"), sql("街道")},
                                         {sql("silla"), sql("椅子")}}));
    EXPECT_EQ(db.rows("SELECT CVoice FROM CombineVoice WHERE Letter = 'b' ORDER BY ID"),
              (std::vector<QVariantList>{{"ba"}, {"be"}, {"bi"}, {"bo"}, {"bu"}, {"bla"}}));
    // The letter a has no combinations at all.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM CombineVoice WHERE Letter = 'a'").toInt(), 0);
}

TEST_F(FixtureBuild, DocumentOutlinesWithUtf8HtmlDocuments) {
    Db db(path("Data/GData.dat"));
    // Parent is null only for the root "0", and the outline number doubles as the key.
    EXPECT_EQ(db.rows("SELECT Key, Parent IS NULL, List FROM Introduction_TV"),
              (std::vector<QVariantList>{{"0", 1, sql("语音入门")},
                                         {"1", 0, sql("发音概说")},
                                         {"2", 0, sql("元音")},
                                         {"2.1", 0, sql("二合元音")}}));
    EXPECT_EQ(db.value("SELECT Parent FROM Introduction_TV WHERE Key = '2.1'").toString(), "2");
    // Heading nodes without text have no document row.
    EXPECT_EQ(db.rows("SELECT Title FROM Introduction_Data"),
              (std::vector<QVariantList>{{sql("发音概说")}, {sql("元音")}, {sql("二合元音")}}));
    EXPECT_EQ(db.rows("SELECT Title FROM Tavrelin_Data"),
              (std::vector<QVariantList>{{sql("名词的性")}, {sql("名词的数")}, {sql("规则动词")}}));
    const QByteArray doc =
        db.value(sql("SELECT Data FROM Tavrelin_Data WHERE Title = '名词的数'")).toByteArray();
    EXPECT_EQ(QString::fromUtf8(doc),
              sql("<h2>名词的数</h2>\n<p>以元音结尾的名词加 -s：libro → libros。</p>"));
    // The VqSpanish outline must hold six nodes.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM VqSpanish_TV").toInt(), 6);
}

// Mean difference between horizontal neighbours, 0..255: drawn scenes are smooth, noise is not.
double roughness(const QImage& image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < gray.height(); y += 4) {
        const uchar* line = gray.constScanLine(y);
        for (int x = 1; x < gray.width(); ++x) sum += std::abs(int(line[x]) - int(line[x - 1]));
    }
    return sum / ((gray.height() / 4.0) * (gray.width() - 1));
}

TEST_F(FixtureBuild, ResourceHoldsIconsAndSmoothDistinctJpegPictures) {
    // Icons must be 32×32 ICO images with a transparent corner. More than 1024 / 6 = 170 pixels
    // must have alpha above 128.
    Db db(path("Data/Resource.dat"));
    const auto icons = db.rows("SELECT ICO FROM ICO ORDER BY ID");
    EXPECT_GE(icons.size(), 15u);
    QSet<QByteArray> seen;
    for (const QVariantList& row : icons) {
        const QByteArray bytes = row[0].toByteArray();
        const QImage image = QImage::fromData(bytes, "ICO");
        EXPECT_EQ(image.size(), QSize(32, 32));
        // A shape on a transparent ground: clear corners, a good part of the square covered.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        int covered = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) covered += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(covered, 32 * 32 / 6);
        seen.insert(bytes);
    }
    // The set only grows for distinct bytes, so equal sizes mean no icon is a copy of another; the
    // pictures below are checked the same way.
    EXPECT_EQ(seen.size(), qsizetype(icons.size()));
    const auto pictures = db.rows("SELECT PIC FROM PIC ORDER BY ID");
    EXPECT_GE(pictures.size(), 24u);
    seen.clear();
    for (const QVariantList& row : pictures) {
        const QByteArray bytes = row[0].toByteArray();
        // Every picture must start with FF D8, the JPEG start-of-image marker.
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
        const QImage image = QImage::fromData(bytes);
        EXPECT_EQ(image.size(), QSize(800, 600));
        // Pictures must be 800×600 with a mean neighbour difference under 12 out of 255.
        EXPECT_LT(roughness(image), 12.0);
        seen.insert(bytes);
    }
    EXPECT_EQ(seen.size(), qsizetype(pictures.size()));
}

// Pause files 1 to 5 must each last their number of seconds within 30 ms, with a peak under 0.001.
TEST_F(FixtureBuild, PauseFilesAreSilentStereoAt128kbps) {
    for (int seconds = 1; seconds <= 5; ++seconds) {
        SCOPED_TRACE(seconds);
        const QByteArray bytes = readFile(path(QString("MuteData/%1.MP3").arg(seconds)));
        const auto pcm = decodeMemory(bytes);
        ASSERT_TRUE(pcm.has_value());
        EXPECT_EQ(pcm->rate, 44100);
        EXPECT_EQ(pcm->channels, 2);
        EXPECT_NEAR(double(pcm->durationMs()), seconds * 1000.0, 30.0);
        EXPECT_LT(pcm::peak(*pcm), 0.001f);
        // 128 kbit/s is 16000 bytes a second.
        EXPECT_NEAR(double(bytes.size()), seconds * 16000.0, 1500.0);
        // MPEG-1 layer III frame header: bitrate index 9 is 128 kbit/s, 44.1 kHz, not mono.
        const qsizetype frame = bytes.indexOf("\xFF\xFB");
        ASSERT_GE(frame, 0);
        // The high nibble of the third header byte is the bitrate index, and 9 means 128 kbit/s.
        EXPECT_EQ(uchar(bytes[frame + 2]) >> 4, 9);
        // Bits 2–3 of the third byte are the sample-rate index, and 0 means 44.1 kHz.
        EXPECT_EQ((uchar(bytes[frame + 2]) >> 2) & 3, 0);
        // The top two bits of the fourth byte are the channel mode, and 3 would mean mono.
        EXPECT_NE(uchar(bytes[frame + 3]) >> 6, 3);
    }
}

// Each sound effect must be a RIFF file lasting 20 ms to 2 s, with a peak above 0.3 and its last
// 50 frames quiet. All seven must differ in their bytes.
TEST_F(FixtureBuild, SoundEffectsAreShortDistinctWavFilesEndingQuietly) {
    QSet<QByteArray> seen;
    for (const char* name :
         {"ok.wav", "no.wav", "click.wav", "fail.wav", "WRONG.wav", "pass.wav", "Win.wav"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = readFile(path(name));
        EXPECT_TRUE(bytes.startsWith("RIFF"));
        const auto pcm = decodeMemory(bytes);
        ASSERT_TRUE(pcm.has_value());
        EXPECT_GT(pcm->durationMs(), 20);
        EXPECT_LT(pcm->durationMs(), 2000);
        EXPECT_GT(pcm::peak(*pcm), 0.3f);
        EXPECT_LT(peakOf(*pcm, pcm->frames() - 50, pcm->frames()), 0.01f);
        seen.insert(bytes);
    }
    EXPECT_EQ(seen.size(), 7);
}

// The user database has its tables but no rows, while the progress database has no tables at all,
// since its sqlite_master is empty.
TEST_F(FixtureBuild, LearnerDatabasesStartEmptyAndHelpIsCopied) {
    Db user(path("Data/u_Data.dat"));
    for (const char* table :
         {"TB_cUnit", "TB_cLesson", "TB_Word", "TB_jUnit", "TB_jLesson", "TB_Sentence"})
        EXPECT_EQ(user.value(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0) << table;
    Db progress(path("Data/TempDB.dat"));
    EXPECT_EQ(progress.value("SELECT COUNT(*) FROM sqlite_master").toInt(), 0);
    Db names(path("Data/VoiceName.Dat"));
    EXPECT_EQ(names.rows("SELECT Name FROM VoiceName"),
              (std::vector<QVariantList>{{"Rosa"}, {"Mei Ling"}}));
    // The help pages must match their sources byte for byte.
    for (const char* page : {"Main.htm", "Words.htm"})
        EXPECT_EQ(readFile(path(QString("Help/") + page)),
                  readFile(fixtureCourse() + "/help/" + page));
}

}  // namespace
