/*
 * Builds the sound database the speaking boards read. On request it also builds a catalogue, a
 * word book and a sentence book. Each file is written through the Databases registry under the
 * temporary name "Fixture", then released before the name used by the code under test is bound.
 * Clips are silent WAVs whose length in milliseconds is unique per row, so a test can tell which
 * row played from the player's duration alone. toneWav supplies real sound for the similarity
 * tests. The destructor resets the registry so each test starts with no bindings.
 */
#include "VoiceFixture.h"

#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StoreKeys.h"
#include "support/WavBytes.h"

#include <QDataStream>
#include <QDir>
#include <QIODevice>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Each value binds to the next '?' placeholder in order, so the list must follow the column order
// of the statement.
void insert(QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    q.exec();
}

void withDatabase(const QString& relative, Schema::Kind kind,
                  const std::function<void(QSqlDatabase&)>& fill) {
    auto& registry = Databases::instance();
    registry.bind("Fixture", relative, Databases::Access::Create);
    {
        QSqlDatabase db = registry.database("Fixture");
        Schema::create(db, kind);
        fill(db);
    }
    registry.release("Fixture");
}

}  // namespace

QByteArray VoiceFixture::clip(int ms) {
    return silentWav(ms);
}

// Writes a 44.1 kHz, 16-bit stereo PCM WAV. For example, 600 ms gives 26460 frames and 105840 data
// bytes, and the RIFF size is 36 more. The product 44100 × ms stays within quint32 only up to
// 97391 ms.
QByteArray VoiceFixture::toneWav(int ms, double hz) {
    const quint32 frames = 44100u * quint32(ms) / 1000u;
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    s << quint32(36 + frames * 4);
    s.writeRawData("WAVEfmt ", 8);
    // The fmt fields are: chunk size 16, format 1 (PCM), 2 channels, 44100 Hz, 176400 bytes per
    // second, 4-byte frames and 16 bits per sample.
    s << quint32(16) << quint16(1) << quint16(2) << quint32(44100) << quint32(44100 * 4)
      << quint16(4) << quint16(16);
    s.writeRawData("data", 4);
    s << quint32(frames * 4);
    for (quint32 i = 0; i < frames; ++i) {
        // The amplitude of 16000 stays within qint16. The same sample is written to both channels.
        const auto v = qint16(16000 * std::sin(2 * std::numbers::pi * hz * i / 44100));
        s << v << v;
    }
    return out;
}

VoiceFixture::VoiceFixture() {
    QDir(folder.root()).mkpath("Temp");  // where the boards write the sound they play
    auto& registry = Databases::instance();
    registry.bind("Fixture", "Data/VoiceDB.dat", Databases::Access::Create);
    {
        QSqlDatabase db = registry.database("Fixture");
        Schema::create(db, Schema::Kind::Sound);
        const QString letter = "insert into SpanishLetter values (?, ?, ?)";
        // The explanation is HTML stored as UTF-8 bytes and contains the key, so tests can find
        // the letter in the shown text.
        const auto explain = [](const QString& key) {
            return QVariant(QStringLiteral("<h2>%1</h2><p>发音说明 %1</p>").arg(key).toUtf8());
        };
        insert(db, letter, {"a", clip(110), explain("a")});
        insert(db, letter, {"ch", clip(120), explain("ch")});
        // "LL" and "Ñ" are stored upper-case while the boards ask for "ll" and "ñ", so these rows
        // check lookup across case.
        insert(db, letter, {"LL", clip(130), explain("ll")});
        insert(db, letter, {QStringLiteral("Ñ"), clip(140), explain(QStringLiteral("ñ"))});
        insert(db, letter, {"s", clip(150), explain("s")});
        // "b" has an explanation and a sample word but an empty sound, which is the silent-model
        // case.
        insert(db, letter, {"b", QByteArray(), explain("b")});

        const QString sample = "insert into WordSample values (?, ?, ?, ?)";
        insert(db, sample, {"a", "casa", QStringLiteral("房子"), clip(210)});
        insert(db, sample, {"b", "barco", QStringLiteral("船"), clip(220)});
        insert(db, sample, {"ch", "chico", QStringLiteral("男孩"), clip(230)});
        insert(db, sample, {"ch", "leche", QStringLiteral("牛奶"), clip(240)});

        const QString combine = "insert into CombineVoice (Letter, CVoice, Sound) values (?, ?, ?)";
        const QStringList ch = {"cha", "che", "chi", "cho", "chu"};
        const QStringList s = {"sa", "se", "si", "so", "su", "sal", "sol"};
        // The first three "s" rows go in before the five "ch" rows and the rest after, so the "s"
        // IDs straddle the "ch" IDs. Durations follow 410 + 10·i, so "su" (i = 4) is 450 ms and
        // "cho" is 340 ms.
        for (int i = 0; i < 3; ++i) insert(db, combine, {"s", s[i], clip(410 + 10 * i)});
        for (int i = 0; i < ch.size(); ++i) insert(db, combine, {"ch", ch[i], clip(310 + 10 * i)});
        for (int i = 3; i < s.size(); ++i) insert(db, combine, {"s", s[i], clip(410 + 10 * i)});
    }
    registry.release("Fixture");
    // The boards read the same file under another name and path spelling, read-only.
    registry.bind("Foreign_Voice", "data\\VoiceDB.dat", Databases::Access::ReadOnly);
}

void VoiceFixture::addBooks() {
    using StoreKeys::encipher;
    using StoreKeys::Field;
    withDatabase("Data/m_Data.dat", Schema::Kind::Catalogue, [](QSqlDatabase& db) {
        insert(db, "insert into TB_cBook values (?, ?)", {"现代西班牙语", "xd.dat"});
        insert(db, "insert into TB_jBook values (?, ?)", {"西班牙语会话", "hh.dat"});
    });
    withDatabase("Data/xd.dat", Schema::Kind::WordBook, [](QSqlDatabase& db) {
        const QStringList pos = {"num.", "", "num.", "num."};
        const QStringList meaning = {"一", "二", "三", "四"};
        // Each word's Spanish clip is 510 + 10·i ms, and every Chinese clip is 100 ms.
        for (int i = 0; i < 4; ++i)
            insert(db,
                   "insert into TB_Word (DanCi, YinBiao, CiXing, CiYi, Sound_Vq, Sound_Chi, "
                   "Lesson, Unit, Book) values (?,?,?,?,?,?,?,?,?)",
                   {encipher(Field::DanCi, words()[i]), "[" + words()[i] + "]", pos[i],
                    encipher(Field::CiYi, meaning[i]), clip(510 + 10 * i), clip(100),
                    "现代西班牙语第一册第01课", "现代西班牙语第一册", "现代西班牙语"});
    });
    withDatabase("Data/hh.dat", Schema::Kind::SentenceBook, [](QSqlDatabase& db) {
        const QStringList meaning = {"你好！", "怎么样？", "早上好。"};
        for (int i = 0; i < 3; ++i)
            insert(db,
                   "insert into TB_Sentence (JuZi, JuYi, Sound_Vq, Sound_Chi, Lesson, Unit, Book) "
                   "values (?,?,?,?,?,?,?)",
                   {encipher(Field::JuZi, sentences()[i]), encipher(Field::JuYi, meaning[i]),
                    clip(610 + 10 * i), clip(100), "问候-情景会话", "问候", "西班牙语会话"});
    });
    // The catalogue is bound under the name the menus read only after all three files are written.
    Databases::instance().bind("Menu_Data", "data\\m_Data.dat", Databases::Access::ReadOnly);
}

VoiceFixture::~VoiceFixture() {
    Databases::instance().reset();
}
