/*
 * Writes the fixture databases of the export tests into the current program folder. withDatabase
 * creates one database under the connection name Fixture, builds the schema of the given kind,
 * lets a callback insert rows and then releases the name, so the three calls run one after
 * another. The catalogue links each book to its data file, unit and lesson. The two data files
 * named there then receive the word and sentence rows.
 */
#include "ExportCourse.h"

#include "ExportTestSupport.h"

#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StoreKeys.h"

#include <QSqlQuery>
#include <functional>

namespace {

// The inner block ends the query and the database handle before release, so nothing of the Fixture
// connection is still in use at that point.
void withDatabase(const QString& relative, Schema::Kind kind,
                  const std::function<void(QSqlQuery&)>& fill) {
    Databases::instance().bind("Fixture", relative, Databases::Access::Create);
    {
        QSqlDatabase db = Databases::instance().database("Fixture");
        Schema::create(db, kind);
        QSqlQuery q(db);
        fill(q);
    }
    Databases::instance().release("Fixture");
}

}  // namespace

const QStringList kWords{"uno", "dos", "tres"};
const QStringList kSentences{"¿Qué tal?", "Muy bien."};

void writeExportCourse() {
    // The word book's rows go in the TB_c tables and the text book's in the TB_j tables. Each book
    // row names the data file filled below.
    withDatabase("Data/m_Data.dat", Schema::Kind::Catalogue, [](QSqlQuery& q) {
        q.exec("insert into TB_cBook values ('现代西班牙语', 'xd.dat')");
        q.exec("insert into TB_cUnit values ('现代西班牙语', '现代西班牙语第一册')");
        q.exec("insert into TB_cLesson values ('现代西班牙语第一册', '现代西班牙语第一册第01课')");
        q.exec("insert into TB_jBook values ('西班牙语会话', 'hh.dat')");
        q.exec("insert into TB_jUnit values ('西班牙语会话', '问候')");
        q.exec("insert into TB_jLesson values ('问候', '问候-情景会话')");
    });
    withDatabase("Data/xd.dat", Schema::Kind::WordBook, [](QSqlQuery& q) {
        // Item i gets a Spanish tone of 400 + 150·i Hz for 300 ms and a Chinese one of 1300 +
        // 150·i Hz for 200 ms. So uno is 400/1300 Hz and tres is 700/1600 Hz. The word and meaning
        // texts go through StoreKeys::encipher for their fields.
        for (int i = 0; i < kWords.size(); ++i) {
            q.prepare(
                "insert into TB_Word (DanCi, YinBiao, CiXing, CiYi, Sound_Vq, Sound_Chi, Lesson, "
                "Unit, Book) values (?,?,?,?,?,?,?,?,?)");
            for (const QVariant& v :
                 {QVariant(StoreKeys::encipher(StoreKeys::Field::DanCi, kWords[i])),
                  QVariant("[" + kWords[i] + "]"), QVariant("num."),
                  QVariant(
                      StoreKeys::encipher(StoreKeys::Field::CiYi, QString("数字%1").arg(i + 1))),
                  QVariant(mp3Of(toneClip(400 + 150 * i, 300))),
                  QVariant(mp3Of(toneClip(1300 + 150 * i, 200))),
                  QVariant("现代西班牙语第一册第01课"), QVariant("现代西班牙语第一册"),
                  QVariant("现代西班牙语")})
                q.addBindValue(v);
            q.exec();
        }
    });
    withDatabase("Data/hh.dat", Schema::Kind::SentenceBook, [](QSqlQuery& q) {
        // Sentence i speaks Spanish at 500 + 200·i Hz for 400 ms. The WAV clip is 22050 Hz mono,
        // unlike the 44.1 kHz stereo MP3s.
        for (int i = 0; i < kSentences.size(); ++i) {
            q.prepare(
                "insert into TB_Sentence (JuZi, JuYi, Sound_Vq, Sound_Chi, Lesson, Unit, Book) "
                "values (?,?,?,?,?,?,?)");
            // The second sentence's Chinese clip is a WAV recording.
            const QByteArray chinese =
                i == 1 ? wavOf(toneClip(1500, 200, 22050, 1)) : mp3Of(toneClip(1300, 200));
            for (const QVariant& v :
                 {QVariant(StoreKeys::encipher(StoreKeys::Field::JuZi, kSentences[i])),
                  QVariant(
                      StoreKeys::encipher(StoreKeys::Field::JuYi, QString("句子%1").arg(i + 1))),
                  QVariant(mp3Of(toneClip(500 + 200 * i, 400))), QVariant(chinese),
                  QVariant("问候-情景会话"), QVariant("问候"), QVariant("西班牙语会话")})
                q.addBindValue(v);
            q.exec();
        }
    });
}
