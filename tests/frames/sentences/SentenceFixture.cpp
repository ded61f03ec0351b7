/*
 * Builds a throwaway program folder holding four databases (lesson catalogue, grammar document,
 * user sentence library, sentence book), then starts the program on it and opens the sentence
 * frame. The constructor fills each database through withDatabase, so every file exists before any
 * test calls configure and openFrame. openFrame starts the program only once per fixture and later
 * calls reopen the module on the same running program. The destructor drops the program before
 * resetting the database bindings.
 */
#include "SentenceFixture.h"

#include "audio/AudioEngine.h"
#include "audio/Player.h"
#include "components/ShellState.h"
#include "core/Settings.h"
#include "frames/docs/DocFrames.h"
#include "frames/sentences/SentenceFrames.h"
#include "frames/sentences/TTextFrame01.h"
#include "shell/Startup.h"
#include "shell/TAboutForm.h"
#include "shell/TMainForm.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StoreKeys.h"
#include "support/WavBytes.h"

#include <QSqlQuery>
#include <functional>

namespace {

// All files go through the one binding name "Fixture" with Create access, so each must be released
// before the next is bound under that name.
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

// Text is stored in the form the books hold it, passed through StoreKeys::encipher for its field,
// so reads in the frame and the alternate-answer lookup below match.
QString juZi(const QString& text) {
    return StoreKeys::encipher(StoreKeys::Field::JuZi, text);
}
QString juYi(const QString& text) {
    return StoreKeys::encipher(StoreKeys::Field::JuYi, text);
}

}  // namespace

QStringList SentenceFixture::sentences() {
    return {"¡Hola, Ana!", "¿Qué tal?", "Muy bien, gracias.", "¡Adiós!"};
}

QStringList SentenceFixture::translations() {
    return {"你好，安娜！", "你好吗？", "很好，谢谢。", "再见！"};
}

SentenceFixture::SentenceFixture() {
    withDatabase("Data/m_Data.dat", Schema::Kind::Catalogue, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.exec("insert into TB_jBook values ('西班牙语会话', 'hhjz.dat')");
        q.exec("insert into TB_jBook values ('用户句子', 'u_Data.dat')");
        q.exec("insert into TB_jUnit values ('西班牙语会话', '问候')");
        for (const char* lesson : {"问候-情景会话", "两句"})
            q.exec(QString("insert into TB_jLesson values ('问候', '%1')").arg(lesson));
        // TB_LessonDoc is created here by hand; it maps a lesson to a grammar title per section,
        // and "两句" names a title only under 'words', which leaves the sentence frame's grammar
        // button greyed for it.
        q.exec(
            "CREATE TABLE TB_LessonDoc (Section TEXT NOT NULL, Lesson TEXT NOT NULL, Title "
            "TEXT NOT NULL)");
        q.exec("insert into TB_LessonDoc values ('sentences', '问候-情景会话', '问候语')");
        q.exec("insert into TB_LessonDoc values ('words', '两句', '冠词')");
    });
    withDatabase("Data/GData.dat", Schema::Kind::Document, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        // Tree rows are id, parent id and title; Tavrelin_Data holds the page body keyed by that
        // title.
        for (const char* sql : {"insert into VqSpanish_TV values ('0', NULL, '西班牙语语法')",
                                "insert into VqSpanish_TV values ('1', '0', '句子')",
                                "insert into VqSpanish_TV values ('1.1', '1', '冠词')",
                                "insert into VqSpanish_TV values ('1.2', '1', '问候语')",
                                "insert into Tavrelin_Data values ('冠词', '<p>el la</p>')",
                                "insert into Tavrelin_Data values ('问候语', '<p>hola</p>')"})
            q.exec(sql);
    });
    withDatabase("Data/u_Data.dat", Schema::Kind::User, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.exec("insert into TB_jUnit (Book, Unit) values ('用户句子', '我的单元')");
        q.exec(
            "insert into TB_jLesson (Book, Unit, Lesson) values ('用户句子', '我的单元', "
            "'我的句子')");
        // One prepared statement serves both rows, with the five values bound in column order
        // before each exec.
        q.prepare("insert into TB_Sentence (JuZi, JuYi, Book, Unit, Lesson) values (?,?,?,?,?)");
        for (const auto& [s, t] :
             {std::pair{"Buenas noches.", "晚安。"}, std::pair{"Hasta mañana.", "明天见。"}}) {
            for (const QVariant& v : {QVariant(juZi(s)), QVariant(juYi(t)), QVariant("用户句子"),
                                      QVariant("我的单元"), QVariant("我的句子")})
                q.addBindValue(v);
            q.exec();
        }
    });
    withDatabase("Data/hhjz.dat", Schema::Kind::SentenceBook, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(
            "insert into TB_Sentence (JuZi, JuYi, Sound_Vq, Sound_Chi, Lesson, Unit, Book) values "
            "(?,?,?,?,?,?,?)");
        const auto add = [&q](const QString& s, const QString& t, const QString& lesson) {
            // Each book sentence gets a 200 and a 100 silent clip (Spanish then Chinese), so
            // playback can be finished by hand in the tests.
            for (const QVariant& v : {QVariant(juZi(s)), QVariant(juYi(t)),
                                      QVariant(silentWav(200)), QVariant(silentWav(100)),
                                      QVariant(lesson), QVariant("问候"), QVariant("西班牙语会话")})
                q.addBindValue(v);
            q.exec();
        };
        // Rows go in in the order of sentences(), which the tests read as record numbers 1 to 4.
        for (int i = 0; i < sentences().size(); ++i)
            add(sentences()[i], translations()[i], "问候-情景会话");
        add("Buenos días.", "早上好。", "两句");
        add("Buenas tardes.", "下午好。", "两句");
        // Other right answers of "两句", as the course builder stores them.
        q.exec("CREATE TABLE TB_SentenceAlt (Sentence INTEGER NOT NULL, JuZi TEXT)");
        // The first bound value is the alternate answer, the second the enciphered sentence whose
        // rowid it attaches to; "Buenos días." ends up with two alternates.
        q.prepare("insert into TB_SentenceAlt select rowid, ? from TB_Sentence where JuZi = ?");
        for (const auto& [sentence, other] :
             {std::pair{"Buenos días.", "Buen día."}, std::pair{"Buenos días.", "¡Buenos días!"},
              std::pair{"Buenas tardes.", "¡Buenas tardes!"}}) {
            q.addBindValue(juZi(other));
            q.addBindValue(juZi(sentence));
            q.exec();
        }
    });
}

SentenceFixture::~SentenceFixture() {
    program_.reset();
    Databases::instance().reset();
}

void SentenceFixture::configure(const QString& lesson, const QString& extra, const QString& book) {
    // The whole file is rewritten each call; extra lands inside [Sentence], so lines such as
    // "JGTime=2" become keys of that section.
    folder.write("Config.ini", ("[Sentence]\nRandomOrder=0\nBookName=" + book + "\nLessonName=" +
                                lesson + "\n" + extra + "\n[SystemSet]\nFirstRun=0\n")
                                   .toUtf8());
}

TMainForm& SentenceFixture::main() {
    return *program_->main;
}
TAboutForm& SentenceFixture::hub() {
    return *program_->hub;
}
TTextFrame01& SentenceFixture::frame() {
    // Valid only while the sentence frame is the main window's current frame, as after openFrame;
    // the cast is not checked.
    return *static_cast<TTextFrame01*>(main().currentFrame());
}

TTextFrame01& SentenceFixture::openFrame() {
    registerSentenceFrames();
    registerDocFrames();
    // The null audio device is set to speed 0 so clips end only when a test finishes them.
    if (!program_) {
        program_ = startProgram(false);
        hub().audio().setNullSpeed(0);
        main().show();
    }
    main().openModule(Shell::TextFrame01);
    frame().Timer1Timer();  // the load the mode button armed
    return frame();
}

void SentenceFixture::finishClip() {
    // Ends slot 3 now, then steps the engine by zero so the playback-done notice reaches the hub.
    hub().SoundPlay().finishNow(3);
    hub().audio().advance(0);
}
