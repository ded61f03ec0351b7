#include "DeckBuilder.h"
#include "XlsxBuilder.h"
#include "components/WordLesson.h"
#include "frames/library/LibraryEntryModel.h"
#include "frames/library/LibraryImportDialog.h"
#include "frames/library/TUserSentenceFrame.h"
#include "frames/library/TUserWordFrame.h"
#include "frames/support/TestFrameContext.h"
#include "shell/Catalogue.h"
#include "store/CodePage.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "store/WorkingTable.h"
#include "support/TempProgramFolder.h"
#include "widgets/BalloonHint.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

QStringList items(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// A user database of its own and a library frame built from test doubles.
class LibraryFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Databases::instance().bind("Build", "Data/u_Data.dat", Databases::Access::Create);
        {
            QSqlDatabase db = Databases::instance().database("Build");
            ASSERT_TRUE(Schema::create(db, Schema::Kind::User));
        }
        Databases::instance().release("Build");
        Databases::instance().bind("User_Data", "data\\u_Data.dat", Databases::Access::ReadWrite);
    }
    void TearDown() override {
        frame_.reset();
        Databases::instance().reset();
    }

    template <typename Frame>
    Frame& start() {
        auto* frame = new Frame(ctx.context);
        frame_.reset(frame);
        frame->resize(1000, 600);
        frame->show();
        QApplication::setActiveWindow(frame);
        frame->StartFrame();
        runChain(*frame);
        return *frame;
    }
    // Runs the armed steps of the loading chain in order.
    static void runChain(UserLibraryFrame& frame) {
        if (frame.Timer1.isActive()) frame.Timer1Timer();
        if (frame.Timer2.isActive()) frame.Timer2Timer();
        if (frame.Timer3.isActive()) frame.Timer3Timer();
    }
    // A unit through the frame's own prompt.
    static void addUnit(UserLibraryFrame& frame, ScriptedDialogs& dialogs, const QString& name) {
        dialogs.answerPrompt(name);
        frame.sSpeedButton1->click();
        runChain(frame);
    }
    void typeWord(TUserWordFrame& frame, const QString& word, const QString& pos,
                  const QString& meaning) {
        frame.sEdit1->setText(word);
        frame.sEdit2->setText(pos);
        frame.sMemo1->setPlainText(meaning);
        frame.sBitBtn4->click();
    }
    int count(const QString& sql) {
        QSqlQuery q(Databases::instance().database("User_Data"));
        q.exec(sql);
        return q.next() ? q.value(0).toInt() : -1;
    }

    TempProgramFolder folder;
    TestFrameContext ctx;
    std::unique_ptr<UserLibraryFrame> frame_;
};

TEST_F(LibraryFrameTest, UnitsAndGroupsThroughTheFramePrompts) {
    auto& frame = start<TUserWordFrame>();
    EXPECT_EQ(frame.sListBox1->count(), 0);
    // With no unit yet only "增加" of the units does something.
    const QList<QToolButton*> needUnitOrGroup = {
        frame.sSpeedButton2, frame.sSpeedButton3,  frame.sSpeedButton4, frame.sSpeedButton5,
        frame.sSpeedButton6, frame.sSpeedButton12, frame.sSpeedButton13};
    for (QToolButton* b : needUnitOrGroup)
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(frame.sSpeedButton1->isEnabled());
    // An empty name, then a unit, then the same name again (refused, asked anew, cancelled).
    ctx.dialogs.answerPrompt("   ");
    frame.sSpeedButton1->click();
    addUnit(frame, ctx.dialogs, " Unidad ");
    ctx.dialogs.answerPrompt("Unidad");
    ctx.dialogs.answerPrompt(std::nullopt);
    frame.sSpeedButton1->click();
    EXPECT_EQ(ctx.dialogs.messageTexts(),
              (QStringList{"单元名称不能为空！", "『 Unidad 』已经存在，请重新输入！"}));
    EXPECT_EQ(items(frame.sListBox1), QStringList{"Unidad"});
    EXPECT_EQ(items(frame.sListBox2), QStringList{"Unidad第1组"});
    EXPECT_FALSE(frame.sSpeedButton3->isEnabled());  // a single unit cannot go
    for (QToolButton* b : needUnitOrGroup) {
        if (b != frame.sSpeedButton3) {
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        }
    }

    ctx.dialogs.answerPrompt("Repaso");
    frame.sSpeedButton4->click();
    runChain(frame);
    EXPECT_EQ(items(frame.sListBox2), (QStringList{"Unidad第1组", "UnidadRepaso"}));
    EXPECT_EQ(frame.currentGroup(), "UnidadRepaso");

    // The unit is renamed with its groups; the prompt offers the old name.
    ctx.dialogs.clear();
    ctx.dialogs.answerPrompt("Tema");
    frame.sSpeedButton2->click();
    runChain(frame);
    ASSERT_FALSE(ctx.dialogs.asked().empty());
    EXPECT_EQ(ctx.dialogs.asked()[0].title, "单元名改名");
    EXPECT_EQ(ctx.dialogs.asked()[0].label, "新单元名称");
    EXPECT_EQ(items(frame.sListBox1), QStringList{"Tema"});
    EXPECT_EQ(items(frame.sListBox2), (QStringList{"Tema第1组", "TemaRepaso"}));

    // A second unit can be deleted after the question; the first is selected again.
    addUnit(frame, ctx.dialogs, "Otra");
    EXPECT_TRUE(frame.sSpeedButton3->isEnabled());
    ctx.dialogs.clear();
    ctx.dialogs.answerMessage(Dialogs::Yes);
    frame.sSpeedButton3->click();
    runChain(frame);
    EXPECT_EQ(ctx.dialogs.messageTexts(), QStringList{"确认要删除『 Otra 』的所有数据吗？"});
    EXPECT_EQ(items(frame.sListBox1), QStringList{"Tema"});
    EXPECT_EQ(frame.currentUnit(), "Tema");
    EXPECT_FALSE(frame.sSpeedButton3->isEnabled());
}

TEST_F(LibraryFrameTest, WordsTypedChangedAndDeleted) {
    auto& frame = start<TUserWordFrame>();
    addUnit(frame, ctx.dialogs, "U");
    frame.sBitBtn1->click();
    EXPECT_TRUE(frame.inEntryMode());
    EXPECT_FALSE(frame.sListBox1->parentWidget()->isEnabled());
    EXPECT_FALSE(frame.sEdit1->isReadOnly());
    // Enter walks word → part of speech → meaning → 保存, and is swallowed.
    frame.sEdit1->setFocus();
    QTest::keyClick(frame.sEdit1, Qt::Key_Return);
    EXPECT_TRUE(frame.sEdit2->hasFocus());
    QTest::keyClick(frame.sEdit2, Qt::Key_Return);
    QTest::keyClick(frame.sMemo1, Qt::Key_Return);
    EXPECT_TRUE(frame.sBitBtn4->hasFocus());
    // Reached as by Tab, so the button draws its focus mark.
    EXPECT_TRUE(frame.window()->testAttribute(Qt::WA_KeyboardFocusChange));
    EXPECT_EQ(frame.sMemo1->toPlainText(), "");
    // Missing word or meaning only moves the focus.
    typeWord(frame, "  ", "", "x");
    EXPECT_TRUE(frame.sEdit1->hasFocus());
    // From the keyboard alone: Enter leads to 保存, Return there saves.
    frame.sEdit1->setText(" año ");
    frame.sEdit2->setText(" n. ");
    frame.sMemo1->setPlainText(" 年 ");
    frame.sMemo1->setFocus();
    QTest::keyClick(frame.sMemo1, Qt::Key_Return);
    ASSERT_TRUE(frame.sBitBtn4->hasFocus());
    QTest::keyClick(frame.sBitBtn4, Qt::Key_Return);
    EXPECT_FALSE(frame.inEntryMode());
    ASSERT_EQ(frame.model->rowCount(), 1);
    EXPECT_EQ(frame.model->data(frame.model->index(0, 0), Qt::DisplayRole).toString(), "año");
    EXPECT_EQ(frame.model->data(frame.model->index(0, 2), Qt::DisplayRole).toString(), "年");
    EXPECT_TRUE(frame.sEdit1->isReadOnly());
    EXPECT_EQ(frame.sEdit1->text(), "año");

    // The same word again asks; No stays in entry mode, Yes saves a second one.
    frame.sBitBtn1->click();
    ctx.dialogs.clear();
    ctx.dialogs.answerMessage(Dialogs::No);
    typeWord(frame, "año", "", "年龄");
    EXPECT_EQ(ctx.dialogs.messageTexts(),
              QStringList{"单词『año』已经存在，是否还要增加到单词库中？"});
    EXPECT_TRUE(frame.inEntryMode());
    ctx.dialogs.answerMessage(Dialogs::Yes);
    frame.sBitBtn4->click();
    EXPECT_EQ(frame.model->rowCount(), 2);

    // Changing only the meaning asks nothing; changing the word onto another asks first.
    ctx.dialogs.clear();
    frame.DBGridEh1->selectRow(1);
    frame.sBitBtn2->click();
    frame.sMemo1->setPlainText("年纪");
    frame.sBitBtn4->click();
    EXPECT_TRUE(ctx.dialogs.asked().empty());
    EXPECT_EQ(frame.model->entry(1)->meaning, "年纪");
    frame.sBitBtn1->click();
    typeWord(frame, "mes", "", "月");
    frame.sBitBtn2->click();
    ctx.dialogs.answerMessage(Dialogs::No);
    typeWord(frame, "año", "", "月");
    EXPECT_EQ(ctx.dialogs.messageTexts(),
              QStringList{"单词『año』已经存在，是否将修改后的单词保存？"});
    frame.sBitBtn5->click();  // 放弃: nothing written, the last word shown
    EXPECT_FALSE(frame.inEntryMode());
    EXPECT_EQ(frame.model->entry(2)->text, "mes");
    EXPECT_EQ(frame.sEdit1->text(), "mes");

    // Deleting the current word after the question.
    ctx.dialogs.answerMessage(Dialogs::Yes);
    frame.sBitBtn3->click();
    EXPECT_EQ(frame.model->rowCount(), 2);
    EXPECT_EQ(count("select count(*) from TB_Word"), 2);
}

// A letter code page 1252 lacks is said before saving, never stored as "?".
TEST_F(LibraryFrameTest, TextTheCodePageCannotHoldIsRefusedBeforeSaving) {
    auto& frame = start<TUserWordFrame>();
    addUnit(frame, ctx.dialogs, "U");
    frame.sBitBtn1->click();
    ctx.dialogs.clear();
    typeWord(frame, "ŭ😀", "", "意思");
    ASSERT_EQ(ctx.dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(ctx.dialogs.messageTexts()[0].contains("ŭ😀"))
        << ctx.dialogs.messageTexts()[0].toStdString();
    EXPECT_TRUE(frame.inEntryMode());
    EXPECT_TRUE(frame.sEdit1->hasFocus());
    EXPECT_EQ(count("select count(*) from TB_Word"), 0);
}

TEST_F(LibraryFrameTest, DeletingTheLastGroupOnlyEmptiesIt) {
    auto& frame = start<TUserWordFrame>();
    addUnit(frame, ctx.dialogs, "U");
    frame.sBitBtn1->click();
    typeWord(frame, "uno", "", "一");
    ctx.dialogs.answerMessage(Dialogs::Yes);
    frame.sSpeedButton6->click();
    EXPECT_EQ(items(frame.sListBox2), QStringList{"U第1组"});
    EXPECT_EQ(frame.model->rowCount(), 0);
    EXPECT_EQ(frame.sEdit1->text(), "");
}

// An apostrophe in unit, group and word: the frame, the catalogue and a study frame's load.
TEST_F(LibraryFrameTest, ApostrophesFromCreationToStudy) {
    auto& frame = start<TUserWordFrame>();
    addUnit(frame, ctx.dialogs, "l'Hospitalet");
    ctx.dialogs.answerPrompt("O'Neill");
    frame.sSpeedButton2->click();
    runChain(frame);
    ctx.dialogs.answerPrompt("it's");
    frame.sSpeedButton5->click();
    runChain(frame);
    EXPECT_EQ(frame.currentGroup(), "O'Neillit's");
    frame.sBitBtn1->click();
    typeWord(frame, "it's", "", "它是");
    EXPECT_EQ(frame.model->rowCount(), 1);

    const QList<CatalogueUnit> units = Catalogue::readUserWordLibrary();
    ASSERT_EQ(units.size(), 1);
    EXPECT_EQ(units[0].name, "O'Neill");
    EXPECT_EQ(units[0].lessons, QStringList{"O'Neillit's"});

    Databases::instance().bind("Word_Data", "Data/u_Data.dat", Databases::Access::ReadOnly);
    WorkingTable table("WordTemp");
    ASSERT_EQ(WordLesson::load(table, "O'Neillit's", false, WordLesson::Variant::Learning,
                               StoreKeys::FieldKeys::builtIn()),
              1);
    EXPECT_EQ(table.text("DanCi"), "it's");
    EXPECT_EQ(table.text("CiYi"), "它是");
}

TEST_F(LibraryFrameTest, SentenceFrameKeysAndEdits) {
    auto& frame = start<TUserSentenceFrame>();
    addUnit(frame, ctx.dialogs, "U");
    EXPECT_EQ(frame.sListBox1->parentWidget()->property("title").toString(), "句子库单元");
    frame.sBitBtn1->click();
    frame.sMemo1->setFocus();
    QTest::keyClick(frame.sMemo1, Qt::Key_Return);
    EXPECT_TRUE(frame.sMemo2->hasFocus());
    QTest::keyClick(frame.sMemo2, Qt::Key_Return);
    EXPECT_TRUE(frame.sBitBtn4->hasFocus());
    frame.sMemo1->setPlainText("¿Qué tal?");
    frame.sMemo2->setPlainText("你好吗？");
    frame.sBitBtn4->click();
    ASSERT_EQ(frame.model->rowCount(), 1);
    EXPECT_EQ(frame.model->columnCount(), 2);
    // 修改 puts the focus on the translation; changing only it asks nothing.
    frame.sBitBtn2->click();
    EXPECT_TRUE(frame.sMemo2->hasFocus());
    ctx.dialogs.clear();
    frame.sMemo2->setPlainText("怎么样？");
    frame.sBitBtn4->click();
    EXPECT_TRUE(ctx.dialogs.asked().empty());
    EXPECT_EQ(frame.model->entry(0)->meaning, "怎么样？");
    EXPECT_EQ(count("select count(*) from TB_Sentence"), 1);
    EXPECT_EQ(count("select count(*) from TB_Word"), 0);
}

// The import dialog: preview, the checks in their order, one import however often 导 入 is
// pressed, no closing while it runs, and the frame's group list reloaded after.
TEST_F(LibraryFrameTest, ImportIntoAUnitFromTheDialog) {
    auto& frame = start<TUserWordFrame>();
    addUnit(frame, ctx.dialogs, "Tema");
    XlsxBook book;
    QVector<QStringList> rows{{"单词", "词性", "词意"}};
    for (int i = 1; i <= 40; ++i) rows << QStringList{QString("palabra%1").arg(i), "n.", "词"};
    book.sheets = {{"Hoja1", sharedTextRows(rows, book.shared)}, {"Hoja2", ""}};
    const QString path = folder.root() + "palabras.xlsx";
    ASSERT_TRUE(writeXlsx(path, book));

    frame.sSpeedButton12->click();
    LibraryImportDialog* dialog = frame.importDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "单词批量导入(单元)");
    EXPECT_EQ(dialog->sLabel4->text(), "Tema");
    EXPECT_TRUE(dialog->isModal());

    // Without a file: the balloon at 选择....
    dialog->sBitBtn2->click();
    EXPECT_EQ(dialog->balloon()->text(), "请选择Execl词库文件!");
    ctx.dialogs.answerPath(path);
    dialog->sBitBtn1->click();
    // The file is read in the reading process while the dialog waits with 取消 at hand.
    EXPECT_TRUE(dialog->isReading());
    EXPECT_FALSE(dialog->readPanel->isHidden());
    EXPECT_FALSE(dialog->sBitBtn2->isEnabled());
    ASSERT_TRUE(dialog->waitForRead());
    EXPECT_TRUE(dialog->readPanel->isHidden());
    EXPECT_EQ(dialog->sComboBox1->count(), 2);
    EXPECT_EQ(dialog->footer->text(), "记录数:40");
    EXPECT_EQ(dialog->sComboBox2->count(), 4);  // the empty entry, A1, A2, A3
    dialog->sBitBtn2->click();
    EXPECT_EQ(dialog->balloon()->text(), "请选择要导入单词的字段!");
    // The balloon opens beside the box it points at, not over it.
    const QRect box(dialog->sComboBox2->mapToGlobal(QPoint(0, 0)), dialog->sComboBox2->size());
    EXPECT_FALSE(dialog->balloon()->geometry().intersects(box));
    EXPECT_TRUE(dialog->balloon()->geometry().intersects(box.adjusted(0, 0, 0, 12)));
    dialog->sComboBox2->setCurrentIndex(1);
    dialog->sBitBtn2->click();
    EXPECT_EQ(dialog->balloon()->text(), "请选择要导入词意的字段!");
    // Another sheet resets the choices; the empty sheet has nothing to import.
    dialog->sComboBox1->setCurrentIndex(1);
    dialog->sComboBox1Change(1);
    ASSERT_TRUE(dialog->waitForRead());
    EXPECT_EQ(dialog->sComboBox2->count(), 1);
    ctx.dialogs.clear();
    dialog->sBitBtn2->click();
    EXPECT_EQ(ctx.dialogs.messageTexts(), QStringList{"没有可用的单词进行导入！"});
    dialog->sComboBox1Change(0);
    ASSERT_TRUE(dialog->waitForRead());

    dialog->sComboBox2->setCurrentIndex(1);
    dialog->sComboBox3->setCurrentIndex(2);
    dialog->sComboBox4->setCurrentIndex(3);
    dialog->sCheckBox1->setChecked(true);
    ctx.dialogs.clear();
    dialog->sBitBtn2Click();
    // The import reads the whole sheet first, then runs its worker.
    ASSERT_TRUE(dialog->isImporting());
    ASSERT_TRUE(dialog->waitForRead());
    dialog->sBitBtn2Click();  // pressed again while it runs
    // The worker is done only once its end reaches the GUI thread: until then no closing.
    ASSERT_TRUE(dialog->isImporting());
    EXPECT_FALSE(dialog->close());
    EXPECT_TRUE(dialog->isVisible());
    dialog->waitForImport();
    EXPECT_EQ(ctx.dialogs.messageTexts(), QStringList{"单词批量已导入完成!"});
    EXPECT_EQ(count("select count(*) from TB_Word"), 40);
    EXPECT_TRUE(frame.Timer2.isActive());
    runChain(frame);
    EXPECT_EQ(items(frame.sListBox2), (QStringList{"Tema第1组", "Tema第2组", "Tema第3组"}));
    EXPECT_EQ(frame.model->rowCount(), 15);
    EXPECT_EQ(frame.model->entry(0)->text, "palabra1");
}

TEST_F(LibraryFrameTest, ImportDialogSaysWhatIsWrongWithAFile) {
    auto& frame = start<TUserSentenceFrame>();
    addUnit(frame, ctx.dialogs, "U");
    frame.sSpeedButton13->click();
    LibraryImportDialog* dialog = frame.importDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "句子批量导入(组)");
    EXPECT_EQ(dialog->targetGroup(), "U第1组");
    ctx.dialogs.clear();
    dialog->loadFile(folder.write("notes.xls", "just some text\n"));
    ASSERT_TRUE(dialog->waitForRead());
    ASSERT_EQ(ctx.dialogs.messageTexts().size(), 1);
    EXPECT_EQ(ctx.dialogs.messageTexts()[0], problemText(SheetProblem::NotSpreadsheet));
    EXPECT_EQ(dialog->sEdit1->text(), "");
    EXPECT_EQ(dialog->sComboBox1->count(), 0);
    // The .xls fixture holds a formula saved without its result: that is noted beside it.
    dialog->loadFile(TempProgramFolder::fixtures() + "/sheets/words.xls");
    ASSERT_TRUE(dialog->waitForRead());
    EXPECT_FALSE(dialog->sheetNote->isHidden());
    EXPECT_TRUE(dialog->sheetNote->text().contains("公式"))
        << dialog->sheetNote->text().toStdString();
    EXPECT_EQ(dialog->footer->text(), "记录数:5");
}

// The hostile files of the reliability probe through the dialog's real reading process: one
// clear message or a bounded preview, never a crash, and the library file untouched.
TEST_F(LibraryFrameTest, HostileFilesGiveOneMessageAndLeaveTheLibraryAlone) {
    auto& frame = start<TUserWordFrame>();
    addUnit(frame, ctx.dialogs, "U");
    const auto library = [this] {
        QFile file(folder.root() + "Data/u_Data.dat");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = library();
    ASSERT_FALSE(before.isEmpty());
    frame.sSpeedButton12->click();
    LibraryImportDialog* dialog = frame.importDialog();
    ASSERT_TRUE(dialog);
    const struct {
        const char* file;
        int columns;  // of the preview, when it shows one
    } cases[] = {
        {"colneg-100000-first.xlsx", 0}, {"far-row-xfd.xlsx", 2},     {"columns-2000.xlsx", 4},
        {"CRASH-segv-freexl.xls", 0},    {"freexl-heap-read.xls", 0}, {"freexl-stack-read.xls", 0},
    };
    for (const auto& c : cases) {
        ctx.dialogs.clear();
        dialog->loadFile(TempProgramFolder::fixtures() + "/sheets/hostile/" + c.file);
        ASSERT_TRUE(dialog->waitForRead()) << c.file;
        const QStringList said = ctx.dialogs.messageTexts();
        if (c.columns == 0) {
            ASSERT_EQ(said.size(), 1) << c.file;
            EXPECT_TRUE(said[0].startsWith("所选Excel文件") || said[0].startsWith("读取所选Excel"))
                << c.file << ": " << said[0].toStdString();
            EXPECT_EQ(dialog->sEdit1->text(), "") << c.file;
        } else {
            EXPECT_TRUE(said.isEmpty()) << c.file;
            EXPECT_EQ(dialog->sDBGrid1->model()->columnCount(), c.columns) << c.file;
            EXPECT_LE(dialog->sDBGrid1->model()->rowCount(), SheetLimit::kPreviewRows) << c.file;
            // The empty entry, then the columns holding data, the last one XFD.
            EXPECT_EQ(dialog->sComboBox2->count(), c.columns + 1) << c.file;
            EXPECT_EQ(dialog->sComboBox2->itemText(c.columns), "A16384") << c.file;
        }
    }
    EXPECT_EQ(library(), before);
}

// A reading process that crashes, hangs or is cancelled: one message at most, the dialog
// ready for the next file.
TEST_F(LibraryFrameTest, ReadingProcessFailuresAreOneMessage) {
    auto& frame = start<TUserWordFrame>();
    addUnit(frame, ctx.dialogs, "U");
    frame.sSpeedButton12->click();
    LibraryImportDialog* dialog = frame.importDialog();
    ASSERT_TRUE(dialog);
    dialog->reader()->setProgram(QCoreApplication::applicationDirPath() + "/sheetread_double");
    dialog->reader()->setTimeoutMs(1000);
    const struct {
        const char* mode;
        SheetProblem problem;
    } cases[] = {{"crash", SheetProblem::Failed},
                 {"abort", SheetProblem::Failed},
                 {"garbage", SheetProblem::Failed},
                 {"hang", SheetProblem::TimedOut}};
    for (const auto& c : cases) {
        ctx.dialogs.clear();
        dialog->loadFile(c.mode);
        ASSERT_TRUE(dialog->waitForRead(10000)) << c.mode;
        EXPECT_EQ(ctx.dialogs.messageTexts(), QStringList{problemText(c.problem)}) << c.mode;
        EXPECT_TRUE(dialog->sBitBtn1->isEnabled()) << c.mode;
    }
    // 取消 ends the read at once and says nothing.
    ctx.dialogs.clear();
    dialog->reader()->setTimeoutMs(60000);
    dialog->loadFile("hang");
    ASSERT_TRUE(dialog->isReading());
    dialog->readCancel->click();
    EXPECT_FALSE(dialog->isReading());
    EXPECT_TRUE(ctx.dialogs.messageTexts().isEmpty());
    EXPECT_EQ(dialog->sEdit1->text(), "");
    EXPECT_TRUE(dialog->readPanel->isHidden());
    // And the next file reads.
    dialog->loadFile("good");
    ASSERT_TRUE(dialog->waitForRead());
    EXPECT_EQ(dialog->footer->text(), "记录数:1");
}

// Rows without a word are not imported, and the learner is told how many.
TEST_F(LibraryFrameTest, ImportSkipsRowsWithoutAWordAndSaysSo) {
    auto& frame = start<TUserWordFrame>();
    addUnit(frame, ctx.dialogs, "U");
    XlsxBook book;
    book.sheets = {
        {"S",
         sharedTextRows(
             {{"uno", "num.", "一"}, {"", "n.", "没有单词"}, {"dos", "", "二"}, {" ", "", "空白"}},
             book.shared)}};
    const QString path = folder.root() + "holes.xlsx";
    ASSERT_TRUE(writeXlsx(path, book));
    frame.sSpeedButton13->click();
    LibraryImportDialog* dialog = frame.importDialog();
    ASSERT_TRUE(dialog);
    dialog->loadFile(path);
    ASSERT_TRUE(dialog->waitForRead());
    dialog->sComboBox2->setCurrentIndex(1);
    dialog->sComboBox3->setCurrentIndex(2);
    dialog->sComboBox4->setCurrentIndex(3);
    ctx.dialogs.clear();
    dialog->sBitBtn2Click();
    dialog->waitForImport();
    EXPECT_EQ(ctx.dialogs.messageTexts(),
              QStringList{"单词批量已导入完成!\n有2行的单词为空，没有导入。"});
    EXPECT_EQ(count("select count(*) from TB_Word"), 2);
}

// A text table and a deck are chosen, previewed and imported like a sheet; the preview says how
// the text was read and what the deck's fields are; a file that is no deck is one message.
TEST_F(LibraryFrameTest, TextTablesAndDecksImportLikeSheets) {
    auto& frame = start<TUserWordFrame>();
    addUnit(frame, ctx.dialogs, "Tema");
    QString csv = "单词;词性;词意\n";
    for (int i = 1; i <= 20; ++i) csv += QString("\"niño %1; sí\";n.;男孩%1\n").arg(i);
    const QString table = folder.write("palabras.csv", encodeText(csv, CodePage::Chinese));
    Deck deck;
    deck.types = {{7, "Vocabulario", {"Palabra", "Significado"}}};
    for (int i = 1; i <= 16; ++i)
        deck.notes << DeckNote{7, {QString("<b>casa%1</b>").arg(i), "房子"}};
    const QString apkg = folder.root() + "mazo.apkg";
    ASSERT_TRUE(writeApkg(apkg, deck, DeckLayout::Newer));

    frame.sSpeedButton12->click();
    LibraryImportDialog* dialog = frame.importDialog();
    ASSERT_TRUE(dialog);
    dialog->loadFile(table);
    ASSERT_TRUE(dialog->waitForRead());
    EXPECT_EQ(dialog->sourceNote->text(), "文本文件：分隔符为分号，编码为GB18030。");
    EXPECT_EQ(dialog->footer->text(), "记录数:20");
    dialog->sComboBox2->setCurrentIndex(1);
    dialog->sComboBox3->setCurrentIndex(2);
    dialog->sComboBox4->setCurrentIndex(3);
    dialog->sCheckBox1->setChecked(true);
    ctx.dialogs.clear();
    dialog->sBitBtn2Click();
    dialog->waitForImport();
    EXPECT_EQ(ctx.dialogs.messageTexts(), QStringList{"单词批量已导入完成!"});
    EXPECT_EQ(count("select count(*) from TB_Word"), 20);
    runChain(frame);
    EXPECT_EQ(frame.model->entry(0)->text, "niño 1; sí");

    frame.sSpeedButton12->click();
    dialog = frame.importDialog();
    ASSERT_TRUE(dialog);
    dialog->loadFile(apkg);
    ASSERT_TRUE(dialog->waitForRead());
    EXPECT_EQ(dialog->sComboBox1->currentText(), "Vocabulario");
    EXPECT_EQ(dialog->sourceNote->text(), "卡组字段：A1 = Palabra，A2 = Significado");
    EXPECT_EQ(dialog->sComboBox2->itemText(1), "A1（Palabra）");
    EXPECT_EQ(dialog->footer->text(), "记录数:16");
    EXPECT_EQ(dialog->sDBGrid1->model()->index(0, 0).data().toString(), "casa1");
    dialog->sComboBox2->setCurrentIndex(1);
    dialog->sComboBox4->setCurrentIndex(2);
    ctx.dialogs.clear();
    dialog->sBitBtn2Click();
    dialog->waitForImport();
    EXPECT_EQ(ctx.dialogs.messageTexts(), QStringList{"单词批量已导入完成!"});
    EXPECT_EQ(count("select count(*) from TB_Word"), 36);

    frame.sSpeedButton12->click();
    dialog = frame.importDialog();
    ASSERT_TRUE(dialog);
    ctx.dialogs.clear();
    dialog->loadFile(folder.write("otro.apkg", "uno,一\n"));
    ASSERT_TRUE(dialog->waitForRead());
    EXPECT_EQ(ctx.dialogs.messageTexts(),
              QStringList{problemText(SheetProblem::NotSpreadsheet, SheetSource::Deck)});
    EXPECT_EQ(dialog->sEdit1->text(), "");
    EXPECT_TRUE(dialog->sourceNote->isHidden());
    EXPECT_EQ(count("select count(*) from TB_Word"), 36);
}

}  // namespace
