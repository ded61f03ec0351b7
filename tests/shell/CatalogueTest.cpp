/*
 * Checks the catalogue menus the main window builds for word and sentence lessons, the learner's
 * save-to menu, and what picking a lesson does. Each test starts the shell through the fixture and
 * waits for the menu workers to finish. It then reads captions, check marks, the stored settings
 * and the database bindings. Sub-menus fill only when they are about to show, so the helpers raise
 * that signal before reading them.
 */
#include "ShellFixture.h"

#include "components/BookDatabase.h"
#include "components/ShellState.h"
#include "core/Settings.h"
#include "shell/CatalogueMenus.h"
#include "shell/Startup.h"
#include "shell/TAboutForm.h"
#include "shell/TMainForm.h"
#include "shell/UserWordSaver.h"
#include "store/Databases.h"
#include "store/Query.h"
#include "store/StoreKeys.h"
#include "store/UserLibrary.h"
#include "store/WorkingTable.h"
#include "store/WorkingTableScripts.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFontMetrics>
#include <QStyle>

namespace {

// Turns a menu into one flat list of captions, with each separator as "-", so a whole menu can be
// compared against a single list.
QStringList captions(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// The sub-menu of an item, filled as it is when it opens.
QMenu* subMenu(QMenu* menu, int index) {
    QMenu* sub = menu->actions().value(index)->menu();
    // Sub-menus are filled on demand, so raising aboutToShow here makes their actions exist before
    // the caller reads them.
    emit sub->aboutToShow();
    return sub;
}

class CatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Registered before start so the shell can open the probe frames as modules; TearDown
        // removes them again so they do not carry over into the next test.
        registerProbeFrames();
        fx.start();
        main().show();
        // Removed after the start has written its own values, so a test that reads the file back
        // sees only the sections its own actions wrote.
        QFile::remove(fx.folder.root() + "Config.ini");
    }
    void TearDown() override { unregisterProbeFrames(); }
    TMainForm& main() { return *fx.program().main; }
    ShellState& state() { return fx.program().hub->state(); }

    ShellFixture fx;
};

TEST_F(CatalogueTest, WordMenuListsCatalogueAndUserLibraryWithMarks) {
    main().openModule(Shell::WordFrame01);
    CatalogueMenus& menus = main().catalogue();
    // The menus are built by background workers; reading them before this wait could see them half
    // filled.
    menus.waitForWorkers();
    EXPECT_TRUE(menus.menusReady());
    QMenu* word = menus.menu(MenuKind::Word);
    // Captions number books from 1; the third book has no data file and is still listed.
    EXPECT_EQ(captions(word), (QStringList{"1.现代西班牙语", "2.用户词库", "3.无文件书"}));
    QMenu* units = subMenu(word, 0);
    EXPECT_EQ(captions(units), QStringList{"1.现代西班牙语第一册"});
    QMenu* lessons = subMenu(units, 0);
    EXPECT_EQ(captions(lessons),
              (QStringList{"1.现代西班牙语第一册第01课", "2.现代西班牙语第一册第02课"}));
    // Only the current book and the current lesson carry a check mark; the second lesson gets one
    // only once it is picked.
    EXPECT_TRUE(word->actions()[0]->isChecked());
    EXPECT_TRUE(lessons->actions()[0]->isChecked());
    EXPECT_FALSE(lessons->actions()[1]->isChecked());
    // The user library's units and groups come from the learner's database.
    QMenu* userUnits = subMenu(word, 1);
    EXPECT_EQ(captions(userUnits), QStringList{"1.我的单元"});
    // A learner's unit may hold thousands of groups: its menu scrolls instead of growing columns.
    for (QMenu* m : {word, userUnits, subMenu(userUnits, 0)})
        EXPECT_TRUE(m->style()->styleHint(QStyle::SH_Menu_Scrollable, nullptr, m));
    EXPECT_EQ(captions(subMenu(userUnits, 0)),
              (QStringList{"1.我的单元第一组", "2.我的单元第二组"}));
    // A book without units still has its (empty) sub-menu.
    EXPECT_TRUE(captions(subMenu(word, 2)).isEmpty());
    // And the user library is offered under "保存单词到" in the word frames' menu.
    EXPECT_EQ(captions(main().userWordMenu()), (QStringList{"用户单词管理", "-", "保存单词到"}));
    // It offers groups to save into: nothing there is a check box or marks itself.
    QMenu* saveTo = main().userWordMenu()->actions()[2]->menu();
    // ASSERT stops the test here, since the lines below dereference the save-to menu.
    ASSERT_NE(saveTo, nullptr);
    QAction* unit = saveTo->actions()[0];
    EXPECT_FALSE(unit->isCheckable());
    QAction* group = subMenu(saveTo, 0)->actions()[0];
    EXPECT_FALSE(group->isCheckable());
    // Triggering a group saves into it but leaves no check mark on the group or its unit, unlike
    // the lesson menus above.
    group->trigger();
    EXPECT_FALSE(group->isChecked());
    EXPECT_FALSE(unit->isChecked());
}

// A learner's unit name of any length keeps the menu narrow: shortened in the middle, so the
// group number stays in view, and whole in the tooltip.
TEST_F(CatalogueTest, LongUserNamesAreShortenedInTheMenus) {
    // 14 letters repeated 20 times make a 280-character name, far wider than the menu allows.
    const QString name = QString("UnidadDeRepaso").repeated(20);
    UserLibrary words(LibraryKind::words(), StoreKeys::FieldKeys::builtIn());
    ASSERT_TRUE(words.addUnit(name).ok());
    // The unit was added straight to the learner's database, so the save-to menu is rebuilt to
    // pick it up.
    main().catalogue().rebuildUserWordMenu();
    QMenu* saveTo = main().userWordMenu()->actions()[2]->menu();
    ASSERT_NE(saveTo, nullptr);
    QAction* unit = nullptr;
    // The unit is found by its tooltip, which holds the full name, because its caption is
    // shortened.
    for (QAction* a : saveTo->actions())
        if (a->toolTip() == name) unit = a;
    ASSERT_NE(unit, nullptr);
    // U+2026 is the horizontal ellipsis that marks where the name was cut.
    EXPECT_TRUE(unit->text().contains(QChar(0x2026))) << unit->text().toStdString();
    // Measured in the menu's own font, the shortened caption must fit within 420 pixels.
    EXPECT_LE(QFontMetrics(saveTo->font()).horizontalAdvance(unit->text()), 420);
    emit unit->menu()->aboutToShow();
    const QAction* group = unit->menu()->actions().value(0);
    ASSERT_NE(group, nullptr);
    // The group caption is cut too, yet keeps its ending so the group number stays visible; its
    // tooltip is the full unit name followed by the group suffix.
    EXPECT_TRUE(group->text().endsWith("第1组")) << group->text().toStdString();
    EXPECT_EQ(group->toolTip(), name + "第1组");
    // Short names stay as they are.
    EXPECT_EQ(saveTo->actions()[0]->text(), "1.我的单元");
}

TEST_F(CatalogueTest, LessonPickStoresKeysInOrderReloadsAndMovesMarks) {
    main().openModule(Shell::WordFrame01);
    main().catalogue().waitForWorkers();
    auto* probe = static_cast<ProbeFrame*>(main().currentFrame());
    QMenu* lessons = subMenu(subMenu(main().catalogue().menu(MenuKind::Word), 0), 0);
    // Picks the second lesson, index 1.
    lessons->actions()[1]->trigger();

    // The pick reaches the open frame exactly once and updates both its stored lesson and its
    // label.
    EXPECT_EQ(probe->picks, 1);
    EXPECT_EQ(probe->lesson(MenuKind::Word).lesson, "现代西班牙语第一册第02课");
    EXPECT_EQ(probe->lessonLabel()->text(), "现代西班牙语第一册第02课");
    QFile ini(fx.folder.root() + "Config.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // simplified() folds the line breaks into spaces. Indices are zero-based, so the second lesson
    // stores LessonIdx=1 while its caption shows 2.
    EXPECT_EQ(QString::fromUtf8(ini.readAll()).simplified(),
              "[WordSteno] BookIdx=0 BookName=现代西班牙语 UnitIdx=0 UnitName=现代西班牙语第一册 "
              "LessonIdx=1 LessonName=现代西班牙语第一册第02课");
    // The pick also binds the lesson's data file to the Word_Data alias.
    EXPECT_TRUE(Databases::instance().filePath("Word_Data").endsWith("xd.dat"));

    // The pick starts a menu rebuild, so the test waits and fetches the sub-menus again before
    // checking that the mark moved from the first lesson to the second.
    main().catalogue().waitForWorkers();
    lessons = subMenu(subMenu(main().catalogue().menu(MenuKind::Word), 0), 0);
    EXPECT_FALSE(lessons->actions()[0]->isChecked());
    EXPECT_TRUE(lessons->actions()[1]->isChecked());
}

TEST_F(CatalogueTest, SentencePickGoesToTheSentenceFrame) {
    main().openModule(Shell::TextFrame01);
    main().catalogue().waitForWorkers();
    QMenu* sentence = main().catalogue().menu(MenuKind::Sentence);
    EXPECT_EQ(captions(sentence), QStringList{"1.西班牙语会话"});
    subMenu(subMenu(sentence, 0), 0)->actions()[0]->trigger();
    EXPECT_EQ(fx.program().hub->settings().readString("Sentence", "LessonName", ""),
              "问候-情景会话");
    // Picking a sentence lesson stores it under the Sentence section and binds its data file to
    // Sentence_Data.
    EXPECT_TRUE(Databases::instance().filePath("Sentence_Data").endsWith("hh.dat"));
}

TEST_F(CatalogueTest, BookWithoutItsFileIsReportedAndNothingBound) {
    // Two cases: a book the catalogue lists but whose file is absent, and a name the catalogue
    // does not hold; both must give the same message.
    for (const QString& book : {QStringLiteral("无文件书"), QStringLiteral("不存在的书")}) {
        // Each pass starts from a fresh binding table with only the menu database bound, so the
        // first case cannot leave Word_Data bound for the second.
        Databases::instance().reset();
        Databases::instance().bind("Menu_Data", "data\\m_Data.dat", Databases::Access::ReadOnly);
        fx.dialogs.clear();
        EXPECT_FALSE(openBookDatabase(fx.dialogs, MenuKind::Word, book));
        EXPECT_EQ(fx.dialogs.messageTexts(),
                  QStringList{book + " 数据库文件不存在，请重新安装『Vocalo西班牙语』软件"});
        EXPECT_FALSE(Databases::instance().isBound("Word_Data"));
    }
}

TEST_F(CatalogueTest, LessonMenuIsGraftedIntoTheFullScreenMenuOnce) {
    // The two separators in a row mark where the lesson item is to be inserted.
    const auto fill = [](QMenu& menu) {
        for (const char* caption : {"自动播放", "停止播放"})
            menu.addAction(QString::fromUtf8(caption));
        menu.addSeparator();
        menu.addSeparator();
        menu.addAction(QStringLiteral("返回(ESC)"));
    };
    QMenu fullScreen;
    fill(fullScreen);
    main().catalogue().setFullScreenMenu(&fullScreen);
    main().openModule(Shell::WordFrame01);
    main().catalogue().waitForWorkers();
    // A second, explicit rebuild shows that the item is inserted only once, not once per rebuild.
    main().catalogue().rebuild(MenuKind::Word);
    main().catalogue().waitForWorkers();
    EXPECT_EQ(captions(&fullScreen),
              (QStringList{"自动播放", "停止播放", "-", "选择课程", "-", "返回(ESC)"}));
    // The grafted item is named SelectLesson and carries the Word menu itself.
    EXPECT_EQ(fullScreen.actions()[3]->objectName(), "SelectLesson");
    EXPECT_EQ(fullScreen.actions()[3]->menu(), main().catalogue().menu(MenuKind::Word));
    // Detached while the local menu still exists and before the second case hands over another
    // menu.
    main().catalogue().detachGrafts();

    // A full-screen menu made after the rebuild gets the lesson menu when it is handed over.
    QMenu late;
    fill(late);
    // A menu handed over after the rebuild gets the item at once, without another rebuild.
    main().catalogue().setFullScreenMenu(&late);
    EXPECT_EQ(captions(&late),
              (QStringList{"自动播放", "停止播放", "-", "选择课程", "-", "返回(ESC)"}));
    EXPECT_EQ(late.actions()[3]->menu(), main().catalogue().menu(MenuKind::Word));
    main().catalogue().detachGrafts();
    // Cleared so the catalogue keeps no pointer to the stack menu once the test ends.
    main().catalogue().setFullScreenMenu(nullptr);
}

TEST_F(CatalogueTest, SavingAWordTwiceAsksFirst) {
    // A one-row working table with word, phonetics, part of speech and meaning columns, the shape
    // the save reads from.
    WorkingTable table("WordTemp");
    ASSERT_TRUE(table.create(WorkingTableScripts::words()));
    table.append(
        {{"DanCi", "hola"}, {"YinBiao", "[ˈo.la]"}, {"CiXing", "interj."}, {"CiYi", "你好"}});
    // Counts every row in the learner's word table, to show that the declined save wrote nothing.
    const auto count = [] {
        Query q("User_Data", {"select count(*) as n from TB_Word"});
        q.open();
        return q.value("n").toInt();
    };
    const int before = count();
    // The duplicate question is answered No, so the save returns false and the row count stays as
    // it was.
    fx.dialogs.answerMessage(Dialogs::No);
    EXPECT_FALSE(saveWordToUserLibrary(table, "我的单元", "我的单元第一组",
                                       StoreKeys::FieldKeys::builtIn()));
    EXPECT_EQ(fx.dialogs.messageTexts().last(), "单词『hola』已经存在，是否还要增加到单词库中？");
    EXPECT_EQ(count(), before);
    // Another group takes it without a question, enciphered like the course texts.
    fx.dialogs.clear();
    EXPECT_TRUE(saveWordToUserLibrary(table, "我的单元", "我的单元第二组",
                                      StoreKeys::FieldKeys::builtIn()));
    EXPECT_TRUE(fx.dialogs.asked().empty());
    Query q("User_Data", {"select * from TB_Word where Lesson=:dept1"});
    // The group name is stored in the Lesson column, so this finds the row saved into the second
    // group.
    q.setParam("dept1", "我的单元第二组");
    ASSERT_TRUE(q.open());
    ASSERT_EQ(q.recordCount(), 1);
    // Stored texts are enciphered per field, so each one is deciphered with its own field key
    // before comparing.
    EXPECT_EQ(StoreKeys::decipher(StoreKeys::Field::DanCi, q.text("DanCi")), "hola");
    EXPECT_EQ(StoreKeys::decipher(StoreKeys::Field::CiYi, q.text("CiYi")), "你好");
    // The Book column gets the user library's name, and Unit gets the unit passed to the save.
    EXPECT_EQ(q.text("Book"), "用户词库");
    EXPECT_EQ(q.text("Unit"), "我的单元");
}

}  // namespace
