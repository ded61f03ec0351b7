/*
 * Tests the document viewer at two levels: `DocOutline::build` turns (key, parent, caption) rows
 * into a tree of roots and children, and `DocOutline::document` finds a document's HTML by its
 * title. The frames `TGrammarFrame` and `TVoiceFrame1` show that tree and the chosen document. The
 * fixture creates the "Grammar" database, fills its outline and document tables, and binds it
 * again read-only before any frame reads it. Frame tests call `StartFrame` first, then drive the
 * frame through tree clicks, `showDocument`, the speed buttons, resizing and skin changes.
 */
#include "frames/docs/DocOutline.h"
#include "frames/docs/TGrammarFrame.h"
#include "frames/docs/TVoiceFrame1.h"
#include "frames/support/TestFrameContext.h"
#include "store/Databases.h"
#include "store/Schema.h"
#include "support/TempProgramFolder.h"
#include "widgets/SkinManager.h"

#include <gtest/gtest.h>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeWidget>
#include <functional>

namespace {

using DocOutline::Row;

// This is the caption of key 1.3 in `fill()`. The last test uses it to check that a title too wide
// for the tree is shortened at the narrowest window and kept whole in its tooltip.
const QString kLongTitle =
    QStringLiteral("名词的性与数在句子里的一致关系以及它在各种从句中的特殊用法");

// The tree as indented lines "caption@level", children in order.
QStringList render(const DocOutline::Tree& tree) {
    QStringList lines;
    // `std::function` lets the lambda call itself. The indent comes from the walk depth, while the
    // number after "@" is the node's own level, so each expected line checks that the two agree; "
    // 二合元音@2" is depth 2 and level 2.
    std::function<void(int, int)> walk = [&](int at, int depth) {
        const DocOutline::Node& n = tree.nodes[at];
        lines << QString(depth * 2, ' ') + n.caption + "@" + QString::number(n.level);
        for (int child : n.children) walk(child, depth + 1);
    };
    for (int root : tree.roots) walk(root, 0);
    return lines;
}

// Roots and children both keep row order. In the loop case, 乙 (parent 甲) and 甲 (parent 乙) point at
// each other; the loop is cut at 乙, the earlier row, so 乙 becomes a root with 甲 under it, and 丙
// follows. 自己 is its own parent and becomes a root.
TEST(DocOutlineTest, EveryRowAppearsOnceWhateverItsParent) {
    const struct {
        const char* what;
        QList<Row> rows;
        QStringList tree;
    } cases[] = {
        {"children after or before their parent",
         {{"2.1", "2", "二合元音"},
          {"0", "", "语音入门"},
          {"1", "0", "发音概说"},
          {"2", "0", "元音"}},
         {"语音入门@0", "  发音概说@1", "  元音@1", "    二合元音@2"}},
        {"a missing parent puts the entry at the top",
         {{"1", "", "名词"}, {"9.1", "9", "孤儿"}, {"1.1", "1", "名词的性"}},
         {"名词@0", "  名词的性@1", "孤儿@0"}},
        {"a repeated key: children find its first row",
         {{"1", "", "第一"}, {"1", "", "重复"}, {"1.1", "1", "子项"}},
         {"第一@0", "  子项@1", "重复@0"}},
        {"a parent loop is cut at its first row",
         {{"0", "", "根"},
          {"b", "a", "乙"},
          {"a", "b", "甲"},
          {"c", "b", "丙"},
          {"s", "s", "自己"}},
         {"根@0", "乙@0", "  甲@1", "  丙@1", "自己@0"}},
        {"no rows", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(render(DocOutline::build(c.rows)), c.tree);
    }
}

// A grammar database: a chapter with two sections, the second one's title twice among the
// documents, and a title with an apostrophe.
class DocViewerTest : public ::testing::Test {
  protected:
    // The database is bound for creation only while `fill` writes it, then bound read-only so the
    // frames read it as they would in the program. Members are constructed before this body runs,
    // so `folder` and `ctx` already exist here.
    DocViewerTest() {
        Databases::instance().bind("Grammar", "Data/GData.dat", Databases::Access::Create);
        fill();
        Databases::instance().bind("Grammar", "Data/GData.dat", Databases::Access::ReadOnly);
    }
    // This body runs before the members are destroyed, so the bindings are dropped before `folder`
    // and `ctx` go away, and the next test starts with no databases bound.
    ~DocViewerTest() override { Databases::instance().reset(); }

    // The rows set up the edge cases the tests rely on. 名词的数 has two documents, and only the first
    // may be shown. The title l'article is stored with its apostrophe doubled inside the SQL text.
    // The chapter 名词 has a document of its own. 细节 has none. The introduction outline sits in its
    // own tables. A failing insert reports its statement.
    static void fill() {
        QSqlDatabase db = Databases::instance().database("Grammar");
        Schema::create(db, Schema::Kind::Document);
        QSqlQuery q(db);
        for (const char* sql :
             {"insert into VqSpanish_TV values ('0', NULL, '西班牙语语法')",
              "insert into VqSpanish_TV values ('1', '0', '名词')",
              "insert into VqSpanish_TV values ('1.1', '1', '名词的性')",
              "insert into VqSpanish_TV values ('1.2', '1', '名词的数')",
              "insert into VqSpanish_TV values ('1.3', '1', "
              "'名词的性与数在句子里的一致关系以及它在各种从句中的特殊用法')",
              "insert into VqSpanish_TV values ('2', '0', '冠词')",
              "insert into VqSpanish_TV values ('2.1', '2', 'l''article')",
              "insert into VqSpanish_TV values ('2.1.1', '2.1', '细节')",
              "insert into Tavrelin_Data values ('名词', '<p>章</p>')",
              "insert into Tavrelin_Data values ('名词的性', '<p>阳性与阴性</p>')",
              "insert into Tavrelin_Data values ('名词的数', '<p>第一篇</p>')",
              "insert into Tavrelin_Data values ('名词的数', '<p>第二篇</p>')",
              "insert into Tavrelin_Data values ('l''article', '<p>撇号</p>')",
              "insert into Introduction_TV values ('0', NULL, '语音入门')",
              "insert into Introduction_TV values ('1', '0', '发音概说')",
              "insert into Introduction_Data values ('发音概说', '<p>概说</p>')"})
            EXPECT_TRUE(q.exec(sql)) << sql;
    }

    // The match is exact and recursive and must be unique, so every caption in the fixture
    // differs. When nothing matches, `value(0)` gives null and the failed expectation names the
    // caption.
    QTreeWidgetItem* item(DocumentFrame& frame, const QString& caption) {
        const auto found = frame.tree()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << caption.toStdString();
        return found.value(0);
    }
    // The view's plain text is trimmed, so one paragraph compares equal to its bare words.
    QString shown(DocumentFrame& frame) { return frame.view()->toPlainText().trimmed(); }

    TempProgramFolder folder;
    TestFrameContext ctx;
};

// The title is matched literally. The stored apostrophe is found, and a title shaped like SQL text
// finds no row and yields "".
TEST_F(DocViewerTest, DocumentsByTitleFirstRowWinsApostrophesSafe) {
    EXPECT_EQ(DocOutline::document("Grammar", "Tavrelin_Data", "名词的数"), "<p>第一篇</p>");
    EXPECT_EQ(DocOutline::document("Grammar", "Tavrelin_Data", "l'article"), "<p>撇号</p>");
    EXPECT_EQ(DocOutline::document("Grammar", "Tavrelin_Data", "' or '1'='1"), "");
}

// Only the root 西班牙语语法 is at the top, and nothing starts expanded.
TEST_F(DocViewerTest, GrammarStartsClosedAndChaptersKeepThePageInView) {
    TGrammarFrame frame(ctx.context);
    frame.StartFrame();
    EXPECT_EQ(frame.tree()->topLevelItemCount(), 1);
    EXPECT_FALSE(item(frame, "西班牙语语法")->isExpanded());
    EXPECT_FALSE(item(frame, "名词")->isExpanded());

    frame.treeItemClicked(item(frame, "名词的数"));
    EXPECT_EQ(shown(frame), "第一篇");
    // The database does hold a document titled 名词, so the page stays because 名词 is a chapter, not
    // because its document is missing.
    frame.treeItemClicked(item(frame, "名词"));  // a chapter: nothing loads
    EXPECT_EQ(shown(frame), "第一篇");
    frame.treeItemClicked(item(frame, "l'article"));
    EXPECT_EQ(shown(frame), "撇号");
    // Unlike a chapter click, a section without a document clears the view.
    frame.treeItemClicked(item(frame, "细节"));  // no document of that title
    EXPECT_EQ(shown(frame), "");
}

// A lesson's "本课语法" asks for a document by its title: the viewer opens the way to it.
TEST_F(DocViewerTest, ShowDocumentSelectsASectionOpensItsWayAndShowsIt) {
    TGrammarFrame frame(ctx.context);
    frame.StartFrame();
    ASSERT_FALSE(item(frame, "西班牙语语法")->isExpanded());
    // Showing l'article expands its ancestors 西班牙语语法 and 冠词 and makes it the current item. The
    // unrelated chapter 名词 stays closed.
    EXPECT_TRUE(frame.showDocument("l'article"));
    EXPECT_EQ(shown(frame), "撇号");
    EXPECT_EQ(frame.tree()->currentItem(), item(frame, "l'article"));
    EXPECT_TRUE(item(frame, "西班牙语语法")->isExpanded());
    EXPECT_TRUE(item(frame, "冠词")->isExpanded());
    EXPECT_FALSE(item(frame, "名词")->isExpanded());
    // A chapter title or an unknown one: nothing changes.
    for (const char* title : {"名词", "没有这一节"}) {
        SCOPED_TRACE(title);
        EXPECT_FALSE(frame.showDocument(title));
        EXPECT_EQ(shown(frame), "撇号");
        EXPECT_EQ(frame.tree()->currentItem(), item(frame, "l'article"));
    }
}

TEST_F(DocViewerTest, IntroductionStartsOpenAndCollapseKeepsTheWayToTheSelection) {
    TVoiceFrame1 voice(ctx.context);
    voice.StartFrame();
    // The introduction outline, unlike the grammar one, opens at start.
    EXPECT_TRUE(item(voice, "语音入门")->isExpanded());
    voice.treeItemClicked(item(voice, "发音概说"));  // level 1 has documents here
    EXPECT_EQ(shown(voice), "概说");

    TGrammarFrame grammar(ctx.context);
    grammar.StartFrame();
    // The grammar tree starts closed, and 名词 is expanded after this click.
    grammar.sSpeedButton3Click();
    EXPECT_TRUE(item(grammar, "名词")->isExpanded());
    grammar.tree()->setCurrentItem(item(grammar, "l'article"));
    // This collapses everything except the way to the current item. l'article itself, which has
    // the child 细节, stays open along with its ancestors.
    grammar.sSpeedButton1Click();
    EXPECT_FALSE(item(grammar, "名词")->isExpanded());
    EXPECT_TRUE(item(grammar, "西班牙语语法")->isExpanded());
    EXPECT_TRUE(item(grammar, "冠词")->isExpanded());
    EXPECT_TRUE(item(grammar, "l'article")->isExpanded());
}

TEST_F(DocViewerTest, ShownFrameKeepsAReadingColumnAtEverySize) {
    TGrammarFrame frame(ctx.context);
    frame.StartFrame();
    frame.show();
    const struct {
        int width;
        int sideWidth;
    } cases[] = {{1400, 340}, {1000, 250}, {700, 240}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // The side panel takes 340 px at 1400 px, 250 at 1000 and 240 at 700. `processEvents` lets
        // the resize reach the layout before the widths are read. At every width the reading
        // viewport stays within 300 to 760 px.
        frame.resize(c.width, 700);
        QCoreApplication::processEvents();
        EXPECT_EQ(frame.findChild<QWidget*>("pnlGroupBar")->width(), c.sideWidth);
        EXPECT_LE(frame.view()->viewport()->width(), 760);
        EXPECT_GT(frame.view()->viewport()->width(), 300);
    }
}

TEST_F(DocViewerTest, SkinChangeWhileOpenRecoloursThePanel) {
    TGrammarFrame frame(ctx.context);
    frame.StartFrame();
    frame.show();
    // Each of the `kSchemes` schemes is applied, the last one first, while the frame is shown.
    // After each one, the frame's own style sheet must carry that scheme's border colour.
    for (int scheme = SkinManager::kSchemes - 1; scheme >= 0; --scheme) {
        SCOPED_TRACE(scheme);
        SkinManager::instance().apply(scheme);
        EXPECT_TRUE(frame.styleSheet().contains(SkinManager::instance().borderColor().name()))
            << frame.styleSheet().toStdString();
    }
}

// At the narrowest window the alphabet's eight columns do not fit: words stay whole and the
// table scrolls instead; long contents titles end in "…" with the whole title as tooltip.
TEST_F(DocViewerTest, NarrowViewNeverSplitsAWordAndElidesLongTitles) {
    TGrammarFrame frame(ctx.context);
    frame.StartFrame();
    frame.show();
    frame.resize(700, 600);
    QString row;
    // Each `<td>` becomes one text block, so two rows of eight cells give 16 non-empty blocks.
    // Each block must lay out on one line, which means a cell is never wrapped inside a word.
    for (const char* word : {"H h", "hache", "I i", "i", "J j", "jota", "K k", "ka"})
        row += QStringLiteral("<td>%1</td>").arg(QLatin1String(word));
    const QString second = QString(row).replace("hache", "erre");
    frame.view()->setHtml("<table><tr>" + row + "</tr><tr>" + second + "</tr></table>");
    QCoreApplication::processEvents();
    QTextDocument* doc = frame.view()->document();
    doc->documentLayout()->documentSize();  // lays out the whole document
    int words = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b.text().isEmpty()) continue;
        ++words;
        EXPECT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString();
    }
    EXPECT_EQ(words, 16);

    // This expands the tree so the section with `kLongTitle`, at level 2, is visible. Its drawn
    // rect must end within the viewport, and its tooltip keeps the whole title.
    frame.sSpeedButton3Click();
    QCoreApplication::processEvents();
    QTreeWidget* tree = frame.tree();
    QTreeWidgetItem* longTitle = item(frame, kLongTitle);
    ASSERT_NE(longTitle, nullptr);
    EXPECT_LE(tree->visualItemRect(longTitle).right(), tree->viewport()->width());
    EXPECT_EQ(longTitle->toolTip(0), kLongTitle);
}

}  // namespace
