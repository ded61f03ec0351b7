// A learner's library of 100,000 words in one unit, each figure against a floor measured in the
// same run:
//  - the import of 100,000 rows (clips left to the clip maker) against inserting the same rows,
//    already enciphered, with one prepared statement in one transaction; goal <= 3 s;
//  - what the import leaves to the clip maker: its scan for waiting entries, and wake() on the
//    GUI thread;
//  - the grid of a 5,000-word group opened in the library frame (entries read, deciphered, shown
//    and painted) against a plain SELECT of the same rows; goal <= 100 ms;
//  - a 5,000-word and a 15-word group loaded into study as every study frame loads a lesson,
//    against a plain SELECT of the same rows, and against a course lesson of 5,000 words loaded
//    the same way; the lesson-load goal is <= 3x the course lesson's plain SELECT;
//  - the lesson menu's "用户词库" book with 300 groups in 30 units, and a unit of 6,667 groups,
//    opened (filled and shown) against a menu of as many plain items; the tallest menu must fit
//    the screen (it scrolls);
//  - clip making on the maker's thread with the course's voices, ms per entry, against the
//    synthesis alone.
#include "audio/Speech.h"
#include "audio/SpeechClip.h"
#include "components/UserClipMaker.h"
#include "components/WordLesson.h"
#include "core/ProgramFolder.h"
#include "frames/library/LibraryEntryModel.h"
#include "frames/library/TUserWordFrame.h"
#include "frames/support/TestFrameContext.h"
#include "shell/CatalogueMenus.h"
#include "store/BulkInsert.h"
#include "store/Databases.h"
#include "store/LibraryImport.h"
#include "store/Schema.h"
#include "store/UserClips.h"
#include "store/UserSchema.h"
#include "store/WorkingTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const StoreKeys::FieldKeys kKeys = StoreKeys::FieldKeys::builtIn();
constexpr int kEntries = 100000;
constexpr int kBigGroup = 5000;

double timedMs(const std::function<void()>& work, int runs = 1) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

QVector<QStringList> wordRows(int count, const QString& tag) {
    QVector<QStringList> rows;
    rows.reserve(count);
    for (int i = 1; i <= count; ++i)
        rows << QStringList{QStringLiteral("palabra %1 %2").arg(tag).arg(i), QStringLiteral("n."),
                            QStringLiteral("第%1个词的意思").arg(i)};
    return rows;
}

ImportPlan planFor(const QString& unit, const QString& group = {}) {
    ImportPlan plan;
    plan.unit = unit;
    plan.group = group;
    plan.textColumn = 0;
    plan.partOfSpeechColumn = 1;
    plan.meaningColumn = 2;
    return plan;
}

void makeFiles() {
    Databases& db = Databases::instance();
    db.bind("Build", "Data/u_Data.dat", Databases::Access::Create);
    {
        QSqlDatabase user = db.database("Build");
        UserSchema::upgrade(user);
    }
    db.release("Build");
    db.bind("Build", "Data/m_Data.dat", Databases::Access::Create);
    {
        QSqlDatabase menu = db.database("Build");
        Schema::create(menu, Schema::Kind::Catalogue);
        QSqlQuery q(menu);
        q.exec("insert into TB_cBook values ('用户词库', 'u_Data.dat')");
    }
    db.release("Build");
    db.bind("User_Data", "Data/u_Data.dat", Databases::Access::ReadWrite);
    db.bind("Menu_Data", "Data/m_Data.dat", Databases::Access::ReadOnly);
    db.bind("Word_Data", "Data/u_Data.dat", Databases::Access::ReadOnly);
}

// The same rows, enciphered beforehand, inserted with one prepared statement in a scratch table.
double insertFloorMs(const QVector<QStringList>& rows) {
    QSqlDatabase db = Databases::instance().database("User_Data");
    QSqlQuery q(db);
    q.exec(
        "create table Floor (ID INTEGER PRIMARY KEY AUTOINCREMENT, DanCi TEXT, CiYi TEXT, "
        "Book TEXT, Unit TEXT, Lesson TEXT, CiXing TEXT)");
    QVector<QVector<QVariant>> values;
    values.reserve(rows.size());
    for (const QStringList& r : rows)
        values << QVector<QVariant>{StoreKeys::encipher(StoreKeys::Field::DanCi, r[0], kKeys),
                                    StoreKeys::encipher(StoreKeys::Field::CiYi, r[2], kKeys),
                                    QStringLiteral("用户词库"),
                                    QStringLiteral("F"),
                                    QStringLiteral("F第1组"),
                                    r[1]};
    const double ms = timedMs([&] {
        db.transaction();
        BulkInsert insert(db, "Floor", {"DanCi", "CiYi", "Book", "Unit", "Lesson", "CiXing"});
        qint64 rowid = 0;
        for (const QVector<QVariant>& v : values) insert.insert(v, -1, &rowid);
        db.commit();
    });
    q.exec("drop table Floor");
    return ms;
}

double plainSelectMs(const QString& alias, const QString& group) {
    return timedMs(
        [&] {
            QSqlQuery q(Databases::instance().database(alias));
            q.setForwardOnly(true);
            q.prepare(
                "select rowid, DanCi, YinBiao, CiXing, CiYi, Lesson, Unit, Book From TB_Word "
                "Where Lesson=?");
            q.addBindValue(group);
            q.exec();
            int n = 0;
            while (q.next())
                for (int i = 0; i < 8; ++i) n += q.value(i).isValid();
        },
        5);
}

// The same words as a lesson of a course book, each with two 12 KB clips in its row.
void makeCourseBook(const QVector<QStringList>& rows) {
    Databases::instance().bind("Build", "Data/book.dat", Databases::Access::Create);
    QSqlDatabase db = Databases::instance().database("Build");
    Schema::create(db, Schema::Kind::WordBook);
    db.transaction();
    BulkInsert insert(
        db, "TB_Word",
        {"DanCi", "YinBiao", "CiXing", "CiYi", "Sound_Vq", "Sound_Chi", "Lesson", "Unit", "Book"});
    const QByteArray clip(12 * 1024, 'x');
    qint64 rowid = 0;
    for (const QStringList& r : rows)
        insert.insert({StoreKeys::encipher(StoreKeys::Field::DanCi, r[0], kKeys), QString(), r[1],
                       StoreKeys::encipher(StoreKeys::Field::CiYi, r[2], kKeys), clip, clip,
                       QStringLiteral("Libro"), QStringLiteral("U"), QStringLiteral("B")},
                      -1, &rowid);
    db.commit();
    db = {};
    Databases::instance().release("Build");
}

// Opens a menu, as a click does, and returns the time until it is shown.
double openMenuMs(QMenu* menu) {
    return timedMs([menu] {
        menu->popup(QPoint(0, 0));
        QApplication::processEvents();
        menu->hide();
    });
}

QMenu* subMenuAt(QMenu* menu, int index) {
    return menu->actions().value(index)->menu();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    ProgramFolder::setRoot(folder.path());
    makeFiles();

    // --- import ----------------------------------------------------------------------------
    const QVector<QStringList> rows = wordRows(kEntries, "A");
    const double floorMs = insertFloorMs(rows);
    ImportResult imported;
    UserLibrary words(LibraryKind::words(), kKeys);
    words.addUnit("Unidad");
    const double importMs = timedMs([&] {
        imported =
            LibraryImport::run("User_Data", LibraryKind::words(), kKeys, planFor("Unidad"), rows);
    });
    if (!imported.ok || imported.imported != kEntries) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(imported.error));
        return 1;
    }
    std::printf(
        "GOAL import of %d words into one unit (%lld groups): %.0f ms (goal <= 3000 ms) %s; "
        "floor (same rows enciphered beforehand, one prepared insert) %.0f ms, ratio "
        "%.2f\n",
        kEntries, static_cast<long long>(imported.newGroups.size()), importMs,
        importMs <= 3000 ? "met" : "NOT MET", floorMs, importMs / floorMs);
    QSqlDatabase user = Databases::instance().database("User_Data");
    int waiting = 0;
    // Scanned as the clip maker scans, on a connection of the same file.
    const double scanMs =
        timedMs([&] { waiting = UserClips::pendingCount(user, LibraryKind::words()); }, 3);
    std::printf(
        "  clips deferred to the maker: %d entries waiting, found in %.1f ms on its "
        "thread\n",
        waiting, scanMs);
    {
        UserClipMaker idle("User_Data", kKeys, [](bool, const QString&) { return QByteArray(); });
        QElapsedTimer t;
        t.start();
        idle.wake();
        std::printf("  wake() on the GUI thread: %.3f ms\n", t.nsecsElapsed() / 1e6);
        idle.stop();
    }

    // --- a 5,000-word group --------------------------------------------------------------------
    const QVector<QStringList> bigRows = wordRows(kBigGroup, "B");
    words.addUnit("Grande");
    LibraryImport::run("User_Data", LibraryKind::words(), kKeys, planFor("Grande", "Grande第1组"),
                       bigRows);
    words.addGroup("Grande", "小组");
    const double selectBig = plainSelectMs("User_Data", "Grande第1组");
    double gridMs = 0;
    {
        TestFrameContext ctx;
        TUserWordFrame frame(ctx.context);
        frame.resize(1000, 600);
        frame.show();
        frame.StartFrame();
        frame.Timer1Timer();
        QApplication::processEvents();
        frame.sListBox1->setCurrentRow(frame.sListBox1->count() - 1);
        frame.Timer2Timer();
        // Best of five, each measured from the click on the group to the painted grid.
        double best = 1e30;
        for (int i = 0; i < 5; ++i) {
            frame.sListBox2->setCurrentRow(1);
            frame.Timer3Timer();
            frame.sListBox2->setCurrentRow(0);
            QElapsedTimer t;
            t.start();
            frame.Timer3Timer();
            frame.DBGridEh1->viewport()->repaint();
            QApplication::processEvents();
            best = std::min(best, t.nsecsElapsed() / 1e6);
        }
        gridMs = best;
        if (frame.model->rowCount() != kBigGroup) {
            std::fprintf(stderr, "the grid shows %d rows\n", frame.model->rowCount());
            return 1;
        }
    }
    std::printf(
        "grid of a %d-word group opened in the library frame: %.1f ms (goal <= 100 ms) "
        "%s; floor (plain SELECT of its rows) %.1f ms, ratio %.1f\n",
        kBigGroup, gridMs, gridMs <= 100 ? "met" : "NOT MET", selectBig, gridMs / selectBig);

    // --- groups into study -------------------------------------------------------------------
    // The floor is the course lesson-load goal's: the rows' text fields read and dropped.
    WorkingTable table("WordTemp");
    const auto loadMs = [&table](const QString& lesson) {
        return timedMs(
            [&] { WordLesson::load(table, lesson, true, WordLesson::Variant::Learning, kKeys); },
            5);
    };
    makeCourseBook(bigRows);
    Databases::instance().bind("Word_Data", "Data/book.dat", Databases::Access::ReadOnly);
    const double courseMs = loadMs("Libro");
    const double courseSelect = plainSelectMs("Word_Data", "Libro");
    Databases::instance().bind("Word_Data", "Data/u_Data.dat", Databases::Access::ReadOnly);
    std::printf(
        "%d-word course lesson loaded (12 KB clips a word in its book): %.2f ms; floor "
        "(plain SELECT) %.2f ms, ratio %.2f\n",
        kBigGroup, courseMs, courseSelect, courseMs / courseSelect);
    for (const auto& [group, count] :
         {std::pair<QString, int>{"Grande第1组", kBigGroup}, {"Unidad第3000组", 15}}) {
        const double ms = loadMs(group);
        const double select = plainSelectMs("Word_Data", group);
        const double budget = 3 * courseSelect;
        std::printf(
            "%d-word user group loaded into study: %.2f ms; floor (plain SELECT) %.2f ms, "
            "ratio %.2f; %s\n",
            table.recordCount(), ms, select, ms / select,
            count == kBigGroup
                ? qPrintable(QStringLiteral("vs the course lesson of the same size %1, "
                                            "within its goal (<= 3x its floor): %2")
                                 .arg(ms / courseMs, 0, 'f', 2)
                                 .arg(ms <= budget ? "met" : "NOT MET"))
                : "");
        if (table.recordCount() != count) return 1;
    }
    table.close();

    // --- menus ---------------------------------------------------------------------------------
    for (int u = 1; u <= 30; ++u) {
        const QString unit = QStringLiteral("单元%1").arg(u);
        words.addUnit(unit);
        for (int g = 2; g <= 10; ++g) words.addGroup(unit, QStringLiteral("第%1组").arg(g));
    }
    CatalogueMenus menus({});
    menus.rebuild(MenuKind::Word);
    menus.waitForWorkers();
    QMenu* book = subMenuAt(menus.menu(MenuKind::Word), 0);
    const double bookMs = openMenuMs(book);
    QMenu* unit = subMenuAt(book, 2 + 15);  // after Unidad and Grande: one of 30 units of 10
    const double unitMs = openMenuMs(unit);
    QMenu* huge = subMenuAt(book, 0);  // "Unidad": 6,667 groups
    const double hugeMs = openMenuMs(huge);
    QMenu plain;
    for (int i = 0; i < huge->actions().size(); ++i) plain.addAction(QString::number(i));
    const double plainMs = openMenuMs(&plain);
    const int screenHeight = QApplication::primaryScreen()->availableGeometry().height();
    std::printf(
        "user word book menu (%lld units) opened: %.1f ms; a unit of %lld groups %.1f ms; "
        "a unit of %lld groups %.1f ms, floor (menu of as many plain items) %.1f ms, "
        "ratio %.2f; tallest menu %d px on a %d px screen %s\n",
        static_cast<long long>(book->actions().size()), bookMs,
        static_cast<long long>(unit->actions().size()), unitMs,
        static_cast<long long>(huge->actions().size()), hugeMs, plainMs, hugeMs / plainMs,
        huge->height(), screenHeight, huge->height() <= screenHeight ? "fits" : "OVERFLOWS");

    // --- clip making -------------------------------------------------------------------------
    if (!speech::isAvailable()) {
        std::printf("clip making: espeak-ng is missing, not measured\n");
    } else {
        UserLibrary clipWords(LibraryKind::words(), kKeys);
        clipWords.addUnit("Voz");
        QStringList spanish, chinese;
        for (int i = 0; i < 20; ++i) {
            spanish << QStringLiteral("palabra número %1").arg(i + 1);
            chinese << QStringLiteral("第%1个词").arg(i + 1);
            clipWords.addEntry("Voz", "Voz第1组", {0, spanish.back(), "n.", chinese.back()});
        }
        // Only these entries: the imported ones would keep the maker busy for hours. (A wait for
        // the menu worker may have run it here and closed this thread's connections.)
        user = Databases::instance().database("User_Data");
        QSqlQuery(user).exec(
            "insert or replace into WordClip (ID, Spanish, Chinese) select ID, DanCi, CiYi "
            "from TB_Word where Unit <> 'Voz'");
        UserClipMaker maker("User_Data", kKeys);
        const double makeMs = timedMs([&] {
            maker.wake();
            maker.waitForIdle();
        });
        const double synthMs = timedMs([&] {
            for (int i = 0; i < spanish.size(); ++i) {
                speech::synthesize(spanish[i], speech::kSpanishVoice, speech::kSpanishClipTempo);
                speech::synthesize(chinese[i], speech::kChineseVoice, speech::kChineseClipTempo);
            }
        });
        const double clipMs = timedMs([&] {
            for (int i = 0; i < spanish.size(); ++i) {
                speech::clipOfShownText(false, spanish[i]);
                speech::clipOfShownText(true, chinese[i]);
            }
        });
        const double n = spanish.size();
        std::printf(
            "clip making on the maker's thread: %.1f ms per entry (Spanish and Chinese "
            "clip); floors: the same clips made on the calling thread %.1f ms (ratio "
            "%.2f), the synthesis alone %.1f ms (ratio %.2f)\n",
            makeMs / n, clipMs / n, makeMs / clipMs, synthMs / n, makeMs / synthMs);
        if (UserClips::pendingCount(user, LibraryKind::words()) != 0) return 1;
    }
    user = {};
    Databases::instance().reset();
    return 0;
}
