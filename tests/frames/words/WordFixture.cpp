/*
 * Builds a throwaway program folder for the word-frame tests and starts the program in it. The
 * constructor fills three databases through one helper that binds, creates the schema, fills and
 * releases a connection. The launch and open methods then start the program at most once and open
 * a frame. The accessors reach the main window, the hub and the current frame through the held
 * program. Tests write Config.ini before opening a frame, and the destructor destroys the program
 * before resetting the database registry.
 */
#include "WordFixture.h"

#include "audio/AudioEngine.h"
#include "audio/Player.h"
#include "components/ShellState.h"
#include "core/Settings.h"
#include "frames/words/TWordFrame01.h"
#include "frames/words/TWordFrame02.h"
#include "frames/words/WordFrames.h"
#include "shell/Startup.h"
#include "shell/TAboutForm.h"
#include "shell/TMainForm.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StoreKeys.h"
#include "support/WavBytes.h"

#include <QSqlQuery>

namespace {

// Every database goes through the same connection name, "Fixture". It is bound with create access,
// given the schema of the kind, handed to fill and then released. The inner block destroys the
// QSqlDatabase handle before release, so no handle outlives the connection, and the next call can
// bind the name again.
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

}  // namespace

QStringList WordFixture::words() {
    return {"uno",    "dos",       "tres",       "cuatro",    "cinco",      "seis",  "siete",
            "ocho",   "nueve",     "diez",       "once",      "doce",       "trece", "catorce",
            "quince", "dieciséis", "diecisiete", "dieciocho", "diecinueve", "veinte"};
}

WordFixture::WordFixture() {
    withDatabase("Data/m_Data.dat", Schema::Kind::Catalogue, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        // The book row names "xd.dat" as the book's word file, which is the word book this
        // constructor builds last.
        q.exec("insert into TB_cBook values ('现代西班牙语', 'xd.dat')");
        q.exec("insert into TB_cUnit values ('现代西班牙语', '现代西班牙语第一册')");
        // Three lessons. The word book below gives words to the first two only, so "空课" loads
        // empty.
        for (const char* lesson : {"现代西班牙语第一册第01课", "一个词", "空课"})
            q.exec(
                QString("insert into TB_cLesson values ('现代西班牙语第一册', '%1')").arg(lesson));
        // The lessons' documents as the course builder lists them; a sentence lesson of the same
        // name has its own.
        q.exec(
            "CREATE TABLE TB_LessonDoc (Section TEXT NOT NULL, Lesson TEXT NOT NULL, Title "
            "TEXT NOT NULL)");
        // Four documents: two for the first lesson, and one each in the "sentences" and "words"
        // sections for "一个词".
        for (const char* row :
             {"'words', '现代西班牙语第一册第01课', '数词'", "'sentences', '一个词', '句子的语序'",
              "'words', '一个词', '名词的性'",
              "'words', '现代西班牙语第一册第01课', '西班牙人的名字'"})
            q.exec(QString("insert into TB_LessonDoc values (%1)").arg(row));
    });
    // The user database is created with its schema and no rows.
    withDatabase("Data/u_Data.dat", Schema::Kind::User, [](QSqlDatabase&) {});
    withDatabase("Data/xd.dat", Schema::Kind::WordBook, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(
            "insert into TB_Word (DanCi, YinBiao, CiXing, CiYi, Sound_Vq, Sound_Chi, Lesson, Unit, "
            "Book) values (?,?,?,?,?,?,?,?,?)");
        // Each call inserts one word, binding values in the column order of the prepared insert.
        // DanCi and CiYi are stored through StoreKeys::encipher. The phonetic is the word in
        // brackets, for example "[uno]". Both clips are silent WAV bytes of different lengths, and
        // unit and book are fixed.
        const auto add = [&q](const QString& word, const QString& pos, const QString& meaning,
                              const QString& lesson) {
            for (const QVariant& v :
                 {QVariant(StoreKeys::encipher(StoreKeys::Field::DanCi, word)),
                  QVariant("[" + word + "]"), QVariant(pos),
                  QVariant(StoreKeys::encipher(StoreKeys::Field::CiYi, meaning)),
                  QVariant(silentWav(200)), QVariant(silentWav(100)), QVariant(lesson),
                  QVariant("现代西班牙语第一册"), QVariant("现代西班牙语")})
                q.addBindValue(v);
            q.exec();
        };
        const QStringList w = words();
        // Even indexes get "num.", so uno (i=0) and tres (i=2) have a part of speech and dos (i=1)
        // has none. Meanings count from 1, so dos gets "数字2".
        for (int i = 0; i < w.size(); ++i)
            add(w[i], i % 2 == 0 ? "num." : "", QString("数字%1").arg(i + 1),
                "现代西班牙语第一册第01课");
        add("hola", "interj.", "你好", "一个词");
    });
}

// The program is destroyed before the database registry is reset.
WordFixture::~WordFixture() {
    program_.reset();
    Databases::instance().reset();
}

TMainForm& WordFixture::main() {
    return *program_->main;
}
TAboutForm& WordFixture::hub() {
    return *program_->hub;
}
TWordFrame01& WordFixture::frame() {
    // The cast takes the current frame as a TWordFrame01 without checking it, so it holds only
    // after openWordFrame.
    return *static_cast<TWordFrame01*>(main().currentFrame());
}

TWordFrame02& WordFixture::reviewFrame() {
    return *static_cast<TWordFrame02*>(main().currentFrame());
}

// Frames are registered on every call, before the early return. A second call reuses the running
// program.
void WordFixture::launch() {
    registerWordFrames();
    if (program_) return;
    program_ = startProgram(false);
    // A null speed of 0 stops the null audio device from advancing by itself; clips end only
    // through finishClip.
    hub().audio().setNullSpeed(0);
    hub().settings().writeBool("SystemSet", "FirstRun", false);
    main().show();
}

TWordFrame01& WordFixture::openWordFrame() {
    launch();
    main().openModule(Shell::WordFrame01);
    // The timer handler is called directly instead of waiting for the interval, so the lesson is
    // loaded on return.
    frame().Timer1Timer();  // the load the mode button armed
    return frame();
}

TWordFrame02& WordFixture::openReviewFrame() {
    launch();
    main().openModule(Shell::WordFrame02);
    reviewFrame().Timer1Timer();  // the load the mode button armed
    return reviewFrame();
}

void WordFixture::finishClip() {
    // Slot 3 is the clip slot the frames speak words in. Advancing the device by 0 delivers the
    // playback-done that finishNow leaves pending.
    hub().SoundPlay().finishNow(3);
    hub().audio().advance(0);
}
