/*
 * Builds the temporary program folder behind the game tests: a catalogue, the word book 西班牙语会话 and
 * a resource database, each made through withDatabase, plus six game sounds written as files.
 * Every sound is a silent WAV whose length comes from the word or sound name through clipMs or
 * soundMs, and the tests call the same static functions to predict what a player slot holds. After
 * filling everything, the constructor binds the catalogue and the resources read-only under the
 * names the games open. The destructor deletes the frames before it resets the databases.
 */
#include "GameFixture.h"

#include "core/ProgramFolder.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StoreKeys.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>

namespace {

// Parallel to kSizes: the lesson at index l has kSizes[l] words, and "空课" has none.
const QStringList kLessons = {"十四个", "问候-情景会话", "二十个", "空课", "七个", "八个"};
const QList<int> kSizes = {14, 15, 20, 0, 7, 8};

// The database handle lives in its own block so that it is gone before the temporary "Fixture"
// binding is released.
void withDatabase(const QString& relative, Schema::Kind kind,
                  const std::function<void(QSqlDatabase&)>& fill) {
    Databases::instance().bind("Fixture", relative, Databases::Access::Create);
    {
        QSqlDatabase db = Databases::instance().database("Fixture");
        Schema::create(db, kind);
        fill(db);
    }
    Databases::instance().release("Fixture");
}

// Silence as a small WAV (8 kHz mono), so a fixture of 70 clips stays small.
QByteArray quietWav(int ms) {
    // 8000 Hz mono at 16 bits is 8 samples, or 16 bytes, per ms; for example, 100 ms gives 1600
    // data bytes.
    const quint32 bytes = 8u * quint32(ms) * 2u;
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: the remaining 36 bytes of header plus the
    // data.
    s << quint32(36 + bytes);
    s.writeRawData("WAVEfmt ", 8);
    // The standard PCM fmt chunk: 16 bytes long, format 1, one channel, 8000 Hz, 16000 bytes per
    // second, 2-byte blocks and 16 bits per sample.
    s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
      << quint16(16);
    s.writeRawData("data", 4);
    s << bytes;
    out.append(QByteArray(qsizetype(bytes), '\0'));
    return out;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Icon n: a square of its own colour; picture n: a plain field of its own colour.
QImage art(int n, int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    // 37 and 360 share no factor, so the hues differ for every n below 360; for example, n = 1
    // gives 37° and n = 10 gives 10°.
    image.fill(QColor::fromHsv((n * 37) % 360, 200, 220));
    return image;
}

}  // namespace

QStringList GameFixture::words(const QString& lesson) {
    // Spanish stems: the word field is stored in a Western code page.
    const QStringList stems = {"catorce", "saludo", "veinte", "vacío", "siete", "ocho"};
    // An unknown lesson gives -1, and kSizes.value(-1) returns 0, so the loop never runs and stems
    // is never indexed. For example, words("七个") is "siete-1" to "siete-7".
    const auto l = kLessons.indexOf(lesson);
    QStringList list;
    for (int i = 1; i <= kSizes.value(l); ++i)
        list << (lesson == "问候-情景会话" && i == 1 ? QStringLiteral("hola (saludo)")
                                                     : QString("%1-%2").arg(stems[l]).arg(i));
    return list;
}

QString GameFixture::meaning(const QString& word) {
    return "义·" + word;
}

int GameFixture::clipMs(const QString& word) {
    // 10 ms apart within a lesson, 250 ms between lessons.
    for (int l = 0; l < kLessons.size(); ++l) {
        const auto i = words(kLessons[l]).indexOf(word);
        // For example, "siete-3" is index 2 of lesson 4, so its clip is 100 + 20 + 1000 = 1120 ms.
        // No lesson has more than 20 words, so a lesson adds at most 190 ms, which stays under the
        // 250 ms step, and no two words share a length. An unknown word gets 0.
        if (i >= 0) return 100 + 10 * int(i) + 250 * l;
    }
    return 0;
}

int GameFixture::soundMs(const QString& name) {
    const QStringList names = {"click.wav", "ok.wav",   "fail.wav",
                               "wrong.wav", "pass.wav", "win.wav"};
    // The name is lowered before the lookup, so "OK.wav" and "ok.wav" match; for example,
    // "WRONG.wav" is index 3, giving 80 ms. An unknown name gives index -1, which is 40 ms.
    return 50 + 10 * int(names.indexOf(name.toLower()));
}

GameFixture::GameFixture() {
    withDatabase("Data/m_Data.dat", Schema::Kind::Catalogue, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.exec("insert into TB_cBook values ('西班牙语会话', 'hhdc.dat')");
        q.exec("insert into TB_cUnit values ('西班牙语会话', '问候')");
        for (const QString& lesson : kLessons)
            q.exec(QString("insert into TB_cLesson values ('问候', '%1')").arg(lesson));
    });
    withDatabase("Data/hhdc.dat", Schema::Kind::WordBook, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(
            "insert into TB_Word (DanCi, YinBiao, CiXing, CiYi, Sound_Vq, Sound_Chi, Lesson, Unit, "
            "Book) values (?,?,?,?,?,?,?,?,?)");
        for (const QString& lesson : kLessons) {
            for (const QString& word : words(lesson)) {
                // The values are bound in the column order of the insert. DanCi and CiYi are
                // enciphered through StoreKeys, Sound_Vq gets the word's own length, and every
                // Chinese clip is 20 ms.
                for (const QVariant& v :
                     {QVariant(StoreKeys::encipher(StoreKeys::Field::DanCi, word)),
                      QVariant("[" + word + "]"), QVariant("n."),
                      QVariant(StoreKeys::encipher(StoreKeys::Field::CiYi, meaning(word))),
                      QVariant(quietWav(clipMs(word))), QVariant(quietWav(20)), QVariant(lesson),
                      QVariant("问候"), QVariant("西班牙语会话")})
                    q.addBindValue(v);
                q.exec();
            }
        }
    });
    withDatabase("Data/Resource.dat", Schema::Kind::Resource, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare("insert into ICO (ICO) values (?)");
        // 16 icons of 32×32 and 24 pictures of 80×60, each coloured by its own number.
        for (int n = 1; n <= 16; ++n) {
            q.addBindValue(encoded(art(n, 32, 32), "ICO"));
            q.exec();
        }
        q.prepare("insert into PIC (PIC) values (?)");
        for (int n = 1; n <= 24; ++n) {
            q.addBindValue(encoded(art(n, 80, 60), "JPEG"));
            q.exec();
        }
    });
    for (const char* name : {"click.wav", "OK.wav", "fail.wav", "WRONG.wav", "pass.wav", "Win.wav"})
        folder.write(name, quietWav(soundMs(name)));

    auto& db = Databases::instance();
    // Bound read-only under the names the games use, only after every file has been written.
    db.bind("Menu_Data", "data\\m_Data.dat", Databases::Access::ReadOnly);
    db.bind("Resource_Data", "data\\Resource.dat", Databases::Access::ReadOnly);
    window.resize(1000, 640);
}

GameFixture::~GameFixture() {
    // The frames go before the databases their working tables live in.
    qDeleteAll(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    Databases::instance().reset();
}

qint64 GameFixture::slotMs(int slot) const {
    // An idle slot gives -1 even if it held a clip earlier.
    return ctx.player.status(slot) == Player::Idle ? -1 : ctx.player.durationMs(slot);
}

void GameFixture::removeFile(const QString& relative) const {
    // The relative name is resolved against the program folder.
    QFile::remove(ProgramFolder::path(relative));
}
