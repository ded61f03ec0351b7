/*
 * Drives the main window through its start, quit, navigation, skin, timer and first-page
 * behaviour, with probe frames opened as its modules. The fixture registers the probe frames but
 * leaves each test to call start, so a test can first write Config.ini or register a frame of its
 * own. Timer-driven steps are checked by confirming the timer is armed, then calling its handler
 * directly, so no test has to wait. Dialog answers are queued on the fixture before the action
 * that asks, and settings are read back to see what the window stored.
 */
#include "ShellFixture.h"

#include "components/ShellState.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "shell/CatalogueMenus.h"
#include "shell/FirstPage.h"
#include "shell/HelpViewer.h"
#include "shell/ReviewDueCount.h"
#include "shell/Startup.h"
#include "shell/TAboutForm.h"
#include "shell/TBarFrame.h"
#include "shell/TMainForm.h"
#include "shell/TMiniForm.h"
#include "widgets/BalloonHint.h"
#include "widgets/LinkLines.h"
#include "widgets/NavigationBar.h"
#include "widgets/SkinManager.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTest>

namespace {

// Receives file and mailto links: QDesktopServices calls the invokable open with each URL, which
// is recorded here rather than launched.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> urls;
    Q_INVOKABLE void open(const QUrl& url) { urls << url; }
};

class MainFormTest : public ::testing::Test {
  protected:
    // Only the frames are registered here; each test calls fx.start itself, after any setup it
    // needs first.
    void SetUp() override { registerProbeFrames(); }
    void TearDown() override { unregisterProbeFrames(); }

    TMainForm& main() { return *fx.program().main; }
    ShellState& state() { return fx.program().hub->state(); }
    Settings& settings() { return fx.program().hub->settings(); }

    ShellFixture fx;
};

TEST_F(MainFormTest, FirstRunDefaultsAndHelpOpensOnce) {
    fx.start();
    main().show();
    // The first run with no stored settings gives a normal window, skin scheme 0 and the help
    // shown once.
    EXPECT_EQ(main().windowTitle(), "Vocalo西班牙语 v4.0");
    EXPECT_FALSE(main().isMaximized());
    EXPECT_EQ(SkinManager::instance().scheme(), 0);
    ASSERT_NE(main().helpViewer(), nullptr);
    EXPECT_TRUE(main().helpViewer()->isVisible());
    EXPECT_TRUE(main().helpViewer()->browser()->toPlainText().contains("帮助"));
    // Read with default true, so the check passes only if the window really wrote false.
    EXPECT_FALSE(settings().readBool("SystemSet", "FirstRun", true));
    EXPECT_EQ(main().firstPage()->title()->text(), "V o c a l o 西 班 牙 语");

    // The next run does not open it again.
    fx.dialogs.answerMessage(Dialogs::Yes);
    main().close();
    fx.start();
    main().show();
    // No help viewer is made at all on the second run, since FirstRun is now stored as false.
    EXPECT_EQ(main().helpViewer(), nullptr);
}

TEST_F(MainFormTest, QuitQuestionDeclinedStillSavesWindowState) {
    fx.start();
    main().show();
    main().showMaximized();
    fx.dialogs.answerMessage(Dialogs::No);
    // A declined quit makes close return false and keeps the window shown.
    EXPECT_FALSE(main().close());
    EXPECT_EQ(fx.dialogs.messageTexts().last(), "确认要退出『Vocalo西班牙语』吗？");
    // The defaults passed to readInteger are the opposite of the expected values (0 here, 1
    // below), so a key that was never written fails the check.
    EXPECT_EQ(settings().readInteger("SystemSet", "MyFormState", 0), 1);
    EXPECT_TRUE(main().isVisible());

    // Yes closes the frame showing (its saves run) before the window goes.
    main().openModule(Shell::WordFrame01);
    // The static counter is reset so that only this close is counted.
    ProbeFrame::closed = 0;
    main().showNormal();
    fx.dialogs.answerMessage(Dialogs::Yes);
    EXPECT_TRUE(main().close());
    // The open frame's close runs exactly once, and MyFormState 0 records the normal, unmaximised
    // window.
    EXPECT_EQ(ProbeFrame::closed, 1);
    EXPECT_EQ(settings().readInteger("SystemSet", "MyFormState", 1), 0);
}

TEST_F(MainFormTest, FirstPageButtonOpensGroupThenFrameWithButtonPressed) {
    fx.start();
    main().show();
    // Button 3 opens navigation group 1 at once and arms a 100 ms timer; the frame opens only on
    // that tick, which the test plays by calling the handler.
    main().firstPage()->button(3)->click();  // "单词复习"
    EXPECT_EQ(main().navigationBar()->openIndex(), 1);
    QTimer* timer = main().timer("ButtonClickTimer");
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_EQ(main().currentFrame(), nullptr);
    main().ButtonClickTimerTimer();
    ASSERT_NE(main().currentFrame(), nullptr);
    EXPECT_EQ(main().currentFrame()->objectName(), "WordFrame02");
    EXPECT_EQ(state().currentModule(), Shell::WordFrame02);
    // The frame's button in the group bar is shown pressed, and the first page is hidden.
    EXPECT_TRUE(main().openGroupFrame()->button(1)->isChecked());
    EXPECT_FALSE(main().firstPage()->isVisible());
    auto* probe = static_cast<ProbeFrame*>(main().currentFrame());
    EXPECT_EQ(probe->started, 1);
    // Placement fills the work area less a 5-pixel margin.
    EXPECT_EQ(probe->geometry(), main().workArea()->rect().adjusted(5, 5, -5, -5));
}

TEST_F(MainFormTest, F12ReturnsToFirstPageAndClosesTheFrame) {
    fx.start();
    main().show();
    main().openModule(Shell::WordFrame01);
    ProbeFrame::closed = 0;
    // F12 does not return at once but arms the 200 ms Timer1; the handler called below is its
    // tick, which closes the frame and shows the first page.
    QTest::keyClick(&main(), Qt::Key_F12);
    QTimer* timer = main().timer("Timer1");
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 200);
    main().FirstPage_SpeedButtonClick();  // the tick of Timer1
    EXPECT_EQ(main().currentFrame(), nullptr);
    EXPECT_EQ(ProbeFrame::closed, 1);
    // Module 0 means no frame is open.
    EXPECT_EQ(state().currentModule(), 0);
    EXPECT_TRUE(main().firstPage()->isVisible());
}

TEST_F(MainFormTest, ArrowAndEnterKeysGoToTheFrame) {
    fx.start();
    main().show();
    main().openModule(Shell::WordFrame01);
    auto* probe = static_cast<ProbeFrame*>(main().currentFrame());
    QTest::keyClick(&main(), Qt::Key_Left);
    QTest::keyClick(&main(), Qt::Key_Return);
    // The main window passes these keys on to the open frame, in the order they were pressed.
    EXPECT_EQ(probe->keys, (QList<int>{Qt::Key_Left, Qt::Key_Return}));
}

// A frame that declares a fixed size (the alphabet and phonetics boards) is centred at that size
// where the work area has room for it and a margin; otherwise, like every frame, it fills the
// area less 5 pixels on each side.
TEST_F(MainFormTest, FixedSizeFramesAreCentredWhereTheyFit) {
    FrameTraits traits;
    traits.fixedSize = QSize(804, 626);
    // Registered before start with a fixed size of 804x626 in its traits, so the shell sees the
    // fixed size when the frame opens.
    FrameRegistry::add(Shell::VoiceFrame2, {[](FrameContext& context, QWidget* parent) {
                                                return new ProbeFrame(context, "VoiceFrame2",
                                                                      Shell::VoiceFrame2, parent);
                                            },
                                            traits});
    fx.start();
    main().show();
    main().openModule(Shell::VoiceFrame2);
    // Expected placements: 822x670 centres at (822-804)/2=9 and (670-626)/2=22. At 814 wide the 10
    // spare pixels leave no room, so the frame fills 804x660 even though its height would fit; 636
    // high likewise gives 812x626. At 1600x900 it centres at (398, 137).
    const struct {
        int width, height;
        QRect expected;
    } cases[] = {
        {822, 670, QRect(9, 22, 804, 626)},     {815, 637, QRect(6, 6, 804, 626)},
        {814, 670, QRect(5, 5, 804, 660)},      {822, 636, QRect(5, 5, 812, 626)},
        {1600, 900, QRect(398, 137, 804, 626)},
    };
    for (const auto& c : cases) {
        // Resizing the work area re-places the frame, so each case is checked right after its own
        // resize.
        main().workArea()->resize(c.width, c.height);
        EXPECT_EQ(main().currentFrame()->geometry(), c.expected) << c.width << "x" << c.height;
    }
    // Frames without a fixed size always fill the area.
    main().openModule(Shell::WordFrame01);
    main().workArea()->resize(1600, 900);
    // 1600x900 less 5 pixels on each side gives 1590x890 at (5, 5).
    EXPECT_EQ(main().currentFrame()->geometry(), QRect(5, 5, 1590, 890));
    // Removed so that this registration does not outlast the test.
    FrameRegistry::remove(Shell::VoiceFrame2);
}

TEST_F(MainFormTest, SameFrameButtonRestartsTheFrame) {
    fx.start();
    main().show();
    main().openModule(Shell::WordFrame01);
    // The QPointer turns null once the frame is deleted, which shows when the deletion takes
    // place.
    QPointer<StudyFrame> first = main().currentFrame();
    const int closed = ProbeFrame::closed;
    main().openModule(Shell::WordFrame01);
    // The old instance is closed and hidden at once, and destroyed when control returns to the
    // event loop (never in the middle of its own handlers).
    EXPECT_EQ(ProbeFrame::closed, closed + 1);
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
    // Runs the pending deleteLater deletions, as the event loop would when control returns to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(static_cast<ProbeFrame*>(main().currentFrame())->started, 1);
}

TEST_F(MainFormTest, SkinButtonAppliesAndRemembersTheScheme) {
    fx.start();
    main().show();
    for (int scheme : {3, 0, 4}) {
        // Scheme n's button is sSpeedButton(10+n), so 3, 0 and 4 click buttons 13, 10 and 14; the
        // 0 between them shows that a return to the default is stored too.
        main().findChild<QToolButton*>(QStringLiteral("sSpeedButton%1").arg(10 + scheme))->click();
        EXPECT_EQ(settings().readInteger("SystemSet", "SkinColor", -1), scheme);
        EXPECT_EQ(SkinManager::instance().scheme(), scheme);
    }
    // Schemes give distinct palettes, and scheme 2 gives a dark green title shadow.
    EXPECT_NE(SkinManager::palette(1).color(QPalette::Window),
              SkinManager::palette(0).color(QPalette::Window));
    EXPECT_EQ(SkinManager::titleShadowColor(2), QColor(0, 0x80, 0));
}

TEST_F(MainFormTest, HintAndTipCountersCountDownPerRun) {
    // Removed first so the write below is the whole file; FirstRun=0 keeps the help viewer from
    // opening.
    QFile::remove(fx.folder.root() + "Config.ini");
    fx.folder.write("Config.ini", "[SystemSet]\nHint_TS=2\nFirstPageTS=1\nFirstRun=0\n");
    fx.start();
    // The start reads the counter as written; after show, both stored counters have each dropped
    // by one.
    EXPECT_EQ(state().hintCounter(), 2);
    main().show();
    EXPECT_EQ(settings().readInteger("SystemSet", "Hint_TS", -1), 1);
    EXPECT_EQ(settings().readInteger("SystemSet", "FirstPageTS", -1), 0);
    // The tip shows once, after the first frame is placed.
    main().openModule(Shell::WordFrame01);
    // Plays the tip timer's tick after a frame is placed; FirstPageTS was 1 at the start, so the
    // tip shows.
    main().FirstPageTS_TimerTimer();
    EXPECT_TRUE(main().balloon()->isVisible());
    EXPECT_EQ(main().balloon()->text(), "点击这里或按F12键，返回到首页（导航页面）！");
    // Its button is in the status bar: the balloon opens above it, on the screen.
    EXPECT_TRUE(main().balloon()->pointsDown());
    EXPECT_TRUE(main().screen()->availableGeometry().contains(main().balloon()->geometry()))
        << main().balloon()->geometry().y();
    main().balloon()->hide();
    main().openModule(Shell::WordFrame02);
    // The tip does not come back for the next frame opened in the same run.
    main().FirstPageTS_TimerTimer();
    EXPECT_FALSE(main().balloon()->isVisible());
}

TEST_F(MainFormTest, HintCounterCountsDownPerStartThenStaysAtZero) {
    fx.folder.write("Config.ini", "[SystemSet]\nHint_TS=3\nFirstRun=0\n");
    QList<int> counters;
    // Five starts on the same folder, each reading the counter the start before it left behind.
    for (int run = 0; run < 5; ++run) {
        fx.start();
        counters << state().hintCounter();
    }
    // Each start lowers the stored count by one, and it never goes below zero.
    EXPECT_EQ(counters, (QList<int>{3, 2, 1, 0, 0}));
    EXPECT_EQ(settings().readInteger("SystemSet", "Hint_TS", -1), 0);
}

TEST_F(MainFormTest, StudyTimeAndFeedbackTexts) {
    ManualClock clock;
    fx.start();
    main().show();  // the study time counts from the first show
    // 2 h 5 min 9 s is 7,509,000 ms; the extra 999 ms stays short of the next second, so the label
    // shows 02:05:09, with seconds truncated rather than rounded.
    clock.advance((2 * 3600 + 5 * 60 + 9) * 1000 + 999);
    main().Timer_JSTimer();
    EXPECT_EQ(main().findChild<QLabel*>("StatusTime")->text(), "时间［02:05:09］");
    EXPECT_EQ(main().timer("Timer_JS")->interval(), 100);
    EXPECT_TRUE(main().timer("Timer_JS")->isActive());

    // The first page's contact lines open the home page, the feedback mail and the help.
    settings().writeString("SystemSet", "FeedbackMail", "ayuda@vocalo.test");
    // Built from the stored address and a fixed date, so the link text is known for the checks at
    // the end.
    const QString link = TMainForm::feedbackMailLink(main().feedbackAddress(), QDate(2026, 3, 7));
    EXPECT_TRUE(link.startsWith("mailto:ayuda@vocalo.test?"));
    EXPECT_TRUE(main().homePage().endsWith("/Help/Main.htm"));
    auto* contacts = main().firstPage()->findChild<LinkLines*>("ContactLabel");
    ASSERT_NE(contacts, nullptr);
    ASSERT_EQ(contacts->lines().size(), 3);
    UrlRecorder opened;
    // Both schemes go to the recorder, so the clicks open nothing outside the test.
    QDesktopServices::setUrlHandler("file", &opened, "open");
    QDesktopServices::setUrlHandler("mailto", &opened, "open");
    // Clicked where each link is drawn; a press that leaves its link before the release follows
    // nothing, and a click on a caption neither.
    QTest::mouseClick(contacts, Qt::LeftButton, {}, contacts->linkRect(0).center());
    QTest::mouseClick(contacts, Qt::LeftButton, {}, contacts->linkRect(1).center());
    QTest::mousePress(contacts, Qt::LeftButton, {}, contacts->linkRect(0).center());
    QTest::mouseRelease(contacts, Qt::LeftButton, {}, contacts->linkRect(1).center());
    // 8 pixels left of the first link's left edge falls on its caption.
    QTest::mouseClick(contacts, Qt::LeftButton, {}, contacts->linkRect(0).topLeft() - QPoint(8, 0));
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("mailto");
    // Only the two full clicks on links count: the home page as a file URL, then the mail link.
    ASSERT_EQ(opened.urls.size(), 2);
    EXPECT_EQ(opened.urls[0], QUrl(main().homePage()));
    EXPECT_TRUE(opened.urls[1].toString().startsWith("mailto:ayuda@vocalo.test?"));
    // The third line is the help, as support (opened already on this first run: closed first).
    EXPECT_EQ(contacts->lines()[2].caption, "技术支持：");
    ASSERT_NE(main().helpViewer(), nullptr);
    // This first run opened the help already, so it is closed first to show that the third link
    // opens it again.
    main().helpViewer()->close();
    ASSERT_FALSE(main().helpViewer()->isVisible());
    QTest::mouseClick(contacts, Qt::LeftButton, {}, contacts->linkRect(2).center());
    EXPECT_TRUE(main().helpViewer()->isVisible());
    EXPECT_TRUE(main().firstPage()->findChild<QLabel*>("MakerLabel")->isVisible());
    EXPECT_TRUE(contacts->isVisible());
    // Line breaks in the body are percent-encoded as %0D%0A, and the body carries the date passed
    // in.
    EXPECT_TRUE(link.contains("subject=《Vocalo西班牙语》用户反馈信息"));
    EXPECT_TRUE(link.contains("Zelkor软件，您好！%0D%0A%0D%0A     日    期：2026年03月07日%0D%0A"));
    EXPECT_TRUE(link.contains(
        "     软件名称：Vocalo西班牙语 4.0 Build 2017.12.15%0D%0A     反馈问题：%0D%0A%0D%0A"));
}

// A navigation icon draws itself on a button as its pixmap looks, and greys when disabled.
TEST(NavigationIcon, DrawsAsItsPixmapAndGreysWhenDisabled) {
    const QIcon icon = navigationIcon("单词初记", 3, navigationIconFont());
    // Asked for 64x64, the icon reports 40x40: it does not scale up past its own pixmap.
    EXPECT_EQ(icon.actualSize(QSize(64, 64)), QSize(40, 40));
    const QImage normal = icon.pixmap(QSize(64, 64)).toImage();
    ASSERT_EQ(normal.size(), QSize(40, 40));
    QImage drawn(40, 40, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter p(&drawn);
        icon.paint(&p, QRect(0, 0, 40, 40));
    }
    // apart is the largest red, green or alpha difference between the pixmap and the painted icon;
    // coloured counts opaque pixels with saturation above 60, out of 1600.
    int apart = 0, coloured = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const QColor a = normal.pixelColor(x, y), b = drawn.pixelColor(x, y);
            apart = std::max({apart, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                              std::abs(a.alpha() - b.alpha())});
            if (a.alpha() == 255 && a.hsvSaturation() > 60) ++coloured;
        }
    }
    // The painted icon matches the pixmap within 2 per channel, and over 400 clearly coloured
    // pixels show it is neither grey nor blank.
    EXPECT_LE(apart, 2);
    EXPECT_GT(coloured, 400);
    // Disabled: the style's disabled look of that pixmap.
    const QImage disabled = icon.pixmap(QSize(40, 40), QIcon::Disabled).toImage();
    EXPECT_NE(disabled, normal);
    // The disabled pixmap equals what the style makes from the normal pixmap.
    EXPECT_EQ(disabled,
              QIcon(QPixmap::fromImage(normal)).pixmap(QSize(40, 40), QIcon::Disabled).toImage());
}

TEST_F(MainFormTest, FramesWithoutCodeKeepTheirButtonsDisabled) {
    fx.start();
    main().show();
    // The probe setup registers no frame for group 3, so its buttons stay disabled but still carry
    // a tooltip, while group 1's buttons are enabled.
    main().navigationBar()->openGroup(3);  // games: not registered here
    TBarFrame* games = main().openGroupFrame();
    ASSERT_NE(games, nullptr);
    EXPECT_FALSE(games->button(0)->isEnabled());
    EXPECT_FALSE(games->button(0)->toolTip().isEmpty());
    main().navigationBar()->openGroup(1);
    EXPECT_TRUE(main().openGroupFrame()->button(0)->isEnabled());
}

}  // namespace

namespace {

TEST_F(MainFormTest, ShellButtonsAreAllWorkingAndTheGrammarIsShown) {
    fx.start();
    main().show();
    for (const char* name : {"Backups_SpeedButton", "Restore_SpeedButton"})
        EXPECT_TRUE(main().findChild<QToolButton*>(name)->isEnabled()) << name;
    // Group, button index and expected caption of buttons that must exist and not be hidden.
    const struct {
        int group;
        int button;
        const char* caption;
    } buttons[] = {{1, 2, "迷你单词"}, {4, 0, "系统设置"}, {2, 3, "语法学习"}};
    for (const auto& b : buttons) {
        main().navigationBar()->openGroup(b.group);
        QToolButton* button = main().openGroupFrame()->button(b.button);
        ASSERT_NE(button, nullptr) << b.caption;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_FALSE(button->isHidden()) << b.caption;
    }
    // The mini window's button opens it in place of the main window.
    main().navigationBar()->openGroup(1);
    // Button 2 of group 1 opens the mini window and hides the main window; closing the mini window
    // shows the main window again.
    main().openGroupFrame()->button(2)->click();
    ASSERT_NE(main().miniForm(), nullptr);
    EXPECT_TRUE(main().miniForm()->isVisible());
    EXPECT_FALSE(main().isVisible());
    main().miniForm()->close();
    EXPECT_TRUE(main().isVisible());
}

// The review count and the removal of killed writers' temporaries wait for the window's first
// drawing, then happen on their own.
TEST_F(MainFormTest, ReviewCountAndStaleFilesWaitForTheFirstDrawing) {
    QStringList stale;
    for (const char* name : {"Config.ini.Ab12Cd", "Backup/bk.dat.part"}) {
        // The folder returns each written path; each file's modification time is then set a minute
        // back.
        stale << fx.folder.write(name, "x");
        QFile file(stale.last());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                         QFileDevice::FileModificationTime);
    }
    fx.start();
    // One turn of the event loop before show, to see that the start alone triggers neither task.
    QCoreApplication::processEvents();
    // -1 means the count has not run yet, and the first page has no due label.
    EXPECT_EQ(main().reviewDue().count(), -1);
    EXPECT_EQ(main().firstPage()->findChild<QLabel*>("ReviewDueLabel"), nullptr);
    for (const QString& path : stale) EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    main().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main()));
    QCoreApplication::processEvents();  // the turn after the drawing starts the count
    // Waits for the stale-file removal to finish before checking that the files are gone.
    fx.program().hub->waitForStaleFiles();
    for (const QString& path : stale) EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    // Waits for the count, then one more turn of the event loop passes its result to both labels.
    main().reviewDue().wait();
    QCoreApplication::processEvents();
    EXPECT_EQ(main().reviewDue().count(), 0);
    const QLabel* due = main().firstPage()->findChild<QLabel*>("ReviewDueLabel");
    ASSERT_NE(due, nullptr);
    EXPECT_TRUE(due->text().contains("今日复习：0"));
    EXPECT_EQ(main().findChild<QLabel*>("StatusReview")->text(), "今日复习：0");
}

}  // namespace

#include "MainFormTest.moc"
