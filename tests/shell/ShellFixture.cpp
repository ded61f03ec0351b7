/*
 * Builds the program folder's databases before any program starts. Each makeDatabase call binds a
 * temporary "Fixture" connection with create access, lays down the schema of one kind, runs the
 * seed statements and releases the connection. The catalogue lists three word books, one of whose
 * files is not created here, plus a sentence book; the user library gets one unit, two lessons and
 * one word. ProbeFrame stands in for the study modules: registerProbeFrames adds a factory for it
 * to FrameRegistry under three modules, and each instance counts the starts, picks and keys it
 * receives. The fixture owns the program and ends it before resetting Databases.
 */
#include "ShellFixture.h"

#include "components/ShellState.h"
#include "shell/Startup.h"
#include "shell/TAboutForm.h"
#include "shell/TMainForm.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/StoreKeys.h"

#include <QSqlQuery>

namespace {

// Any failing statement ends the whole run with qFatal, naming the statement, so no test ever runs
// on a half-built database.
void run(QSqlDatabase& db, const QStringList& statements) {
    QSqlQuery q(db);
    for (const QString& s : statements)
        if (!q.exec(s)) qFatal("fixture: %s", qPrintable(s));
}

void makeDatabase(const QString& relative, Schema::Kind kind, const QStringList& rows) {
    Databases::instance().bind("Fixture", relative, Databases::Access::Create);
    {
        QSqlDatabase db = Databases::instance().database("Fixture");
        Schema::create(db, kind);
        run(db, rows);
    }
    Databases::instance().release("Fixture");
}

}  // namespace

// Shared by all probe frames, so it counts closes across every instance.
int ProbeFrame::closed = 0;

ShellFixture::ShellFixture() {
    makeDatabase(
        "Data/m_Data.dat", Schema::Kind::Catalogue,
        {"insert into TB_cBook values ('现代西班牙语', 'xd.dat')",
         "insert into TB_cBook values ('用户词库', 'u_Data.dat')",
         "insert into TB_cBook values ('无文件书', 'missing.dat')",
         "insert into TB_cUnit values ('现代西班牙语', '现代西班牙语第一册')",
         "insert into TB_cLesson values ('现代西班牙语第一册', '现代西班牙语第一册第01课')",
         "insert into TB_cLesson values ('现代西班牙语第一册', '现代西班牙语第一册第02课')",
         "insert into TB_jBook values ('西班牙语会话', 'hh.dat')",
         "insert into TB_jUnit values ('西班牙语会话', '问候')",
         "insert into TB_jLesson values ('问候', '问候-情景会话')"});
    // The word and sentence books start empty; tests add their own rows.
    makeDatabase("Data/xd.dat", Schema::Kind::WordBook, {});
    makeDatabase("Data/hh.dat", Schema::Kind::SentenceBook, {});
    // The word is enciphered the same way the program reads DanCi.
    const QString hola = StoreKeys::encipher(StoreKeys::Field::DanCi, "hola");
    makeDatabase("Data/u_Data.dat", Schema::Kind::User,
                 {"insert into TB_cUnit (Book, Unit) values ('用户词库', '我的单元')",
                  "insert into TB_cLesson (Book, Unit, Lesson) values ('用户词库', '我的单元', "
                  "'我的单元第一组')",
                  "insert into TB_cLesson (Book, Unit, Lesson) values ('用户词库', '我的单元', "
                  "'我的单元第二组')",
                  "insert into TB_Word (DanCi, Book, Unit, Lesson) values ('" + hola +
                      "', '用户词库', '我的单元', '我的单元第一组')"});
    folder.write("Help/Main.htm", "<html><body><h1>帮助</h1></body></html>");
    folder.write("ok.wav", QByteArray());
}

ShellFixture::~ShellFixture() {
    // The program goes first, while the database connections it may hold still exist.
    program_.reset();
    Databases::instance().reset();
}

void ShellFixture::start() {
    program_.reset();  // one program at a time
    // The argument false starts the program without the splash.
    program_ = startProgram(false);
}

ProbeFrame::ProbeFrame(FrameContext& context, const QString& name, int module, QWidget* parent)
    : StudyFrame(context, name, module, parent), label_(new QLabel(this)) {
    // The sentence module shows its sentence lesson on the label; both word modules show their
    // word lesson.
    setLessonLabel(label_, module == Shell::TextFrame01 ? MenuKind::Sentence : MenuKind::Word);
    setLessonNames(MenuKind::Word, defaultWordLesson());
    setLessonNames(MenuKind::Sentence, defaultSentenceLesson());
}

void ProbeFrame::closeFrame() {
    ++closed;
}

// TextFrame01 has only a Sentence slot. The word modules have only a Word slot: WordFrame01 under
// "WordSteno" and WordFrame02 under "WordReview".
std::optional<LessonSlot> ProbeFrame::lessonSlot(MenuKind kind) const {
    if (module() == Shell::TextFrame01)
        return kind == MenuKind::Sentence ? std::optional<LessonSlot>({"Sentence", ""})
                                          : std::nullopt;
    if (kind != MenuKind::Word) return std::nullopt;
    return LessonSlot{module() == Shell::WordFrame01 ? "WordSteno" : "WordReview", ""};
}

bool ProbeFrame::mainWindowKey(int key) {
    // Every key is recorded and claimed by returning true.
    keys << key;
    return true;
}

void registerProbeFrames() {
    const struct {
        int module;
        const char* name;
    } frames[] = {{Shell::WordFrame01, "WordFrame01"},
                  {Shell::WordFrame02, "WordFrame02"},
                  {Shell::TextFrame01, "TextFrame01"}};
    for (const auto& f : frames) {
        const int module = f.module;
        const QString name = QLatin1String(f.name);
        FrameTraits traits;
        // The two word modules get the word and user-word menus; only TextFrame01 gets the
        // sentence menu.
        traits.wordMenu = module != Shell::TextFrame01;
        traits.sentenceMenu = module == Shell::TextFrame01;
        traits.userWordMenu = module != Shell::TextFrame01;
        // module and name are captured by value, so the factory stays valid after the loop ends.
        FrameRegistry::add(module, {[module, name](FrameContext& context, QWidget* parent) {
                                        return new ProbeFrame(context, name, module, parent);
                                    },
                                    traits});
    }
}

void unregisterProbeFrames() {
    for (int m : {Shell::WordFrame01, Shell::WordFrame02, Shell::TextFrame01})
        FrameRegistry::remove(m);
}
