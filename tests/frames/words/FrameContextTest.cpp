#include "WordFixture.h"
#include "frames/support/TestFrameContext.h"

#include "components/LessonGrammarButton.h"
#include "components/WordSettingsStrip.h"
#include "frames/words/ReviewRecallPage.h"
#include "frames/words/TWordFrame01.h"
#include "frames/words/TWordFrame02.h"
#include "frames/words/WordBrowsePage.h"
#include "store/Databases.h"

#include <gtest/gtest.h>
#include <QMenu>
#include <QTest>

namespace {

// The word frames built from a context of test doubles: no splash, no main window. What the
// frames ask of the shell lands in the recording host.
class FrameContextTest : public ::testing::Test {
  protected:
    FrameContextTest() {
        fx.folder.write("Config.ini", "[WordSteno]\nRandomOrder=0\n[WordReview]\nRandomOrder=0\n");
        auto& db = Databases::instance();
        db.bind("Menu_Data", "data\\m_Data.dat", Databases::Access::ReadOnly);
        db.bind("UnFinishedDB", "data\\TempDB.dat", Databases::Access::Create, false);
        ctx.state.setCurrentModule(Shell::WordFrame01);
    }

    TWordFrame01& learning() {
        auto* frame = new TWordFrame01(ctx.context, &window);
        frame->resize(1000, 660);
        window.show();
        frame->StartFrame();
        frame->Timer1Timer();  // the load the start armed
        return *frame;
    }

    WordFixture fx;
    TestFrameContext ctx;
    QWidget window;
};

TEST_F(FrameContextTest, LearningFrameLoadsAndReadsThroughItsContext) {
    TWordFrame01& frame = learning();
    EXPECT_EQ(frame.browsePage()->text->text(), "uno");
    EXPECT_EQ(frame.browsePage()->position->text(), "1/20");
    EXPECT_TRUE(ctx.dialogs.asked().empty());

    frame.sBitBtn1Click();  // 播 放: the cycle runs on the context's state and player
    EXPECT_TRUE(ctx.state.autoPlay());
    frame.cycle().AutoSpeakTimer01Timer();
    EXPECT_EQ(ctx.player.status(3), Player::Playing);
    ctx.player.finishNow(3);
    ctx.engine.advance(0);
    ctx.state.playbackDone();  // the hub's routing reaches the frame's cycle
    EXPECT_TRUE(frame.timer("AutoSpeakTimer01")->isActive() ||
                frame.timer("AutoSpeakTimer03")->isActive());

    frame.sBitBtn3Click();
    EXPECT_FALSE(ctx.state.autoPlay());
    EXPECT_EQ(ctx.player.status(3), Player::Idle);
}

TEST_F(FrameContextTest, MenusAndTheFullScreenWindowAreAskedOfTheHost) {
    TWordFrame01& frame = learning();
    QTest::mouseClick(frame.strip()->lessonLabel, Qt::LeftButton);
    EXPECT_EQ(ctx.host.lessonMenus, QList<MenuKind>{MenuKind::Word});

    frame.browsePage()->saveWord->click();
    EXPECT_EQ(ctx.host.userWordMenuUnder, frame.browsePage()->saveWord);

    frame.browsePage()->fullScreen->click();
    ASSERT_TRUE(ctx.host.window.showing);
    frame.sBitBtn5Click();  // the window follows the browse page while it shows
    EXPECT_EQ(ctx.host.window.texts, (QStringList{"dos", "数字2"}));
    EXPECT_EQ(ctx.host.window.position, "2/20");
}

TEST_F(FrameContextTest, ReviewFrameSavesWordsThroughTheHost) {
    ctx.state.setCurrentModule(Shell::WordFrame02);
    auto* frame = new TWordFrame02(ctx.context, &window);
    frame->StartFrame();
    frame->Timer1Timer();
    frame->recallPage()->saveWord->click();
    EXPECT_EQ(ctx.host.userWordMenuUnder, frame->recallPage()->saveWord);
    EXPECT_EQ(frame->recallPage()->count->text(), "总共:20");
}

// "本课语法" opens what the lesson names, through the host, and follows the lesson picked.
TEST_F(FrameContextTest, LessonGrammarOpensTheLessonsDocumentsThroughTheHost) {
    TWordFrame01& frame = learning();
    LessonGrammarButton* button = frame.grammarButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "本课语法");
    EXPECT_TRUE(button->isVisibleTo(&window));
    // Several documents: a menu in the course's order, one entry per document.
    EXPECT_TRUE(button->isEnabled());
    ASSERT_NE(button->menu(), nullptr);
    QStringList entries;
    for (QAction* a : button->menu()->actions()) entries << a->text();
    EXPECT_EQ(entries, (QStringList{"数词", "西班牙人的名字"}));
    button->menu()->actions()[1]->trigger();
    EXPECT_EQ(ctx.host.documents, QStringList{"西班牙人的名字"});

    struct Case {
        QString lesson;
        QStringList documents;  // what a click opens
        bool enabled;
    };
    // One document opens at a click; a lesson that names none greys the button.
    for (const Case& c : {Case{"一个词", {"西班牙人的名字", "名词的性"}, true},
                          Case{"空课", {"西班牙人的名字", "名词的性"}, false}}) {
        SCOPED_TRACE(c.lesson.toStdString());
        frame.setLesson(MenuKind::Word,
                        {{"现代西班牙语", "现代西班牙语第一册", c.lesson}, 0, 0, 1});
        frame.Timer1Timer();
        EXPECT_EQ(button->isEnabled(), c.enabled);
        EXPECT_EQ(button->menu(), nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(ctx.host.documents, c.documents);
    }
    frame.setLesson(MenuKind::Word,
                    {{"现代西班牙语", "现代西班牙语第一册", "现代西班牙语第一册第01课"}, 0, 0, 1});
    frame.Timer1Timer();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->titles(), (QStringList{"数词", "西班牙人的名字"}));

    // The review frame has the same button.
    ctx.state.setCurrentModule(Shell::WordFrame02);
    auto* review = new TWordFrame02(ctx.context, &window);
    review->StartFrame();
    review->Timer1Timer();
    EXPECT_EQ(review->grammarButton()->titles(), (QStringList{"数词", "西班牙人的名字"}));
}

}  // namespace
