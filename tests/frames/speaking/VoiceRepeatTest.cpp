#include "VoiceFixture.h"

#include "components/RecordingPanel.h"
#include "frames/speaking/TVoiceRepeatFrame.h"
#include "frames/support/TestFrameContext.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QSet>
#include <memory>

namespace {

const QString kSection = QStringLiteral("VoiceRepeat");

// The frame on the fixture's books in study order, started and loaded.
class VoiceRepeatTest : public ::testing::Test {
  protected:
    VoiceRepeatTest() {
        fixture.addBooks();
        ctx.settings.writeBool(kSection, "RandomOrder", false);
    }
    ~VoiceRepeatTest() override {
        if (frame) frame->closeFrame();
    }
    void start() {
        frame = std::make_unique<TVoiceRepeatFrame>(ctx.context);
        frame->resize(812, 660);
        frame->show();
        frame->StartFrame();
        load();
    }
    // Runs the load Timer1 was started for.
    void load() {
        ASSERT_TRUE(frame->timer1()->isActive());
        frame->Timer1Timer();
    }
    QString text(const char* name) const {
        return frame->findChild<QLabel*>(QLatin1String(name))->text();
    }
    template <typename T = QAbstractButton>
    T* button(const char* name) const {
        return frame->findChild<T*>(QLatin1String(name));
    }
    Player& player() { return ctx.player; }

    VoiceFixture fixture;
    TestFrameContext ctx;
    std::unique_ptr<TVoiceRepeatFrame> frame;
};

// Walking through a word lesson by hand: each item shows its texts and position, the move
// buttons follow the ends, and the item's clip is spoken once — no cycle follows it.
TEST_F(VoiceRepeatTest, EachWordShownAndSpokenOnce) {
    start();
    enum Move { None, Next, Prior };
    const struct {
        Move move;
        const char* word;
        const char* meaning;
        const char* position;
        int ms;
        bool prior, next;
    } steps[] = {{None, "uno", "[num.] 一", "1/4", 510, false, true},
                 {Next, "dos", "二", "2/4", 520, true, true},
                 {Next, "tres", "[num.] 三", "3/4", 530, true, true},
                 {Next, "cuatro", "[num.] 四", "4/4", 540, true, false},
                 {Prior, "tres", "[num.] 三", "3/4", 530, true, true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.word);
        if (s.move == Next) button("sSpeedButton4")->click();
        if (s.move == Prior) button("sSpeedButton3")->click();
        EXPECT_EQ(text("FD_DispLabel"), s.word);
        EXPECT_EQ(text("FD_RomanLabel"), QStringLiteral("[%1]").arg(s.word));
        EXPECT_EQ(text("FD_ChineseLabel"), QString::fromUtf8(s.meaning));
        EXPECT_EQ(text("FD_JSPanel"), s.position);
        EXPECT_EQ(button("sSpeedButton3")->isEnabled(), s.prior);
        EXPECT_EQ(button("sSpeedButton4")->isEnabled(), s.next);
        EXPECT_EQ(player().status(3), Player::Playing);
        EXPECT_EQ(player().durationMs(3), s.ms);
        ctx.engine.advance(s.ms + 100);
        EXPECT_NE(player().status(3), Player::Playing);
        ctx.engine.advance(3000);
        EXPECT_NE(player().status(3), Player::Playing) << "spoken once, not repeated";
    }
    button("sSpeedButton11")->click();  // "发 音" speaks it again
    EXPECT_EQ(player().status(3), Player::Playing);
    EXPECT_EQ(player().durationMs(3), 530);
}

// A recording belongs to the item it was made for: moving on drops it, so "试 听" has
// nothing to play until a new one is made.
TEST_F(VoiceRepeatTest, MovingOnDiscardsTheRecording) {
    start();
    RecordingPanel* panel = frame->recordingPanel();
    for (const char* move : {"sSpeedButton4", "sSpeedButton3"}) {
        SCOPED_TRACE(move);
        button("sSpeedButton1")->click();
        EXPECT_TRUE(panel->spectrumOn());
        ctx.engine.advance(400);
        button("sSpeedButton1")->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(ctx.recorder.hasRecording());
        button("sSpeedButton2")->click();
        EXPECT_EQ(ctx.recorder.status(), Recorder::PlayingBack);

        button(move)->click();
        EXPECT_FALSE(ctx.recorder.hasRecording());
        EXPECT_FALSE(panel->spectrumOn()) << "switched off before the clip";
        button("sSpeedButton2")->click();
        EXPECT_NE(ctx.recorder.status(), Recorder::PlayingBack);
    }
}

// Words and text keep their own lessons; a pick of the other kind switches to it.
TEST_F(VoiceRepeatTest, WordAndTextSelectionsKeptApart) {
    start();
    button("sRadioButton2")->click();  // "课文"
    EXPECT_EQ(ctx.settings.readInteger(kSection, "DefLearn", 0), 1);
    EXPECT_EQ(text("SelLessonLabel"), QStringLiteral("问候-情景会话"));
    load();
    EXPECT_EQ(text("FD_DispLabel"), VoiceFixture::sentences()[0]);
    EXPECT_EQ(text("FD_RomanLabel"), "");
    EXPECT_EQ(text("FD_ChineseLabel"), QStringLiteral("你好！"));
    EXPECT_EQ(text("FD_JSPanel"), "1/3");
    EXPECT_EQ(player().durationMs(3), 610);

    // An empty word lesson picked from the word menu while the text shows.
    frame->setLesson(MenuKind::Word,
                     {{QStringLiteral("现代西班牙语"), QStringLiteral("现代西班牙语第一册"),
                       QStringLiteral("空课")},
                      0,
                      0,
                      2});
    EXPECT_TRUE(button<QRadioButton>("sRadioButton1")->isChecked());
    EXPECT_EQ(ctx.settings.readInteger(kSection, "DefLearn", 1), 0);
    EXPECT_EQ(ctx.settings.readString(kSection, "cLessonName", ""), QStringLiteral("空课"));
    load();
    EXPECT_EQ(text("FD_DispLabel"), "");
    EXPECT_EQ(text("FD_ChineseLabel"), "");
    EXPECT_EQ(text("FD_JSPanel"), "1/0");
    EXPECT_EQ(player().status(3), Player::Idle);
    EXPECT_FALSE(button("sSpeedButton3")->isEnabled());
    EXPECT_FALSE(button("sSpeedButton4")->isEnabled());

    button("sRadioButton2")->click();
    EXPECT_EQ(text("SelLessonLabel"), QStringLiteral("问候-情景会话"));
    load();
    EXPECT_EQ(text("FD_JSPanel"), "1/3");
    button("sRadioButton1")->click();
    EXPECT_EQ(text("SelLessonLabel"), QStringLiteral("空课"));

    // The next start opens the content and lessons last used.
    frame->closeFrame();
    start();
    EXPECT_TRUE(button<QRadioButton>("sRadioButton1")->isChecked());
    EXPECT_EQ(text("SelLessonLabel"), QStringLiteral("空课"));
}

// The lesson label opens the menu of the content shown.
TEST_F(VoiceRepeatTest, LessonLabelOpensTheMenuOfTheContent) {
    start();
    QLabel* label = frame->findChild<QLabel*>("SelLessonLabel");
    const auto click = [label] {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &release);
    };
    click();
    button("sRadioButton2")->click();
    click();
    EXPECT_EQ(ctx.host.lessonMenus, (QList<MenuKind>{MenuKind::Word, MenuKind::Sentence}));
}

// "随机顺序" reloads and starts again at item 1 with every item once.
TEST_F(VoiceRepeatTest, RandomOrderReloadsFromTheFirstItem) {
    start();
    button("sSpeedButton4")->click();
    button("sCheckBox2")->click();
    EXPECT_TRUE(ctx.settings.readBool(kSection, "RandomOrder", false));
    load();
    EXPECT_EQ(text("FD_JSPanel"), "1/4");
    QSet<QString> seen{text("FD_DispLabel")};
    for (int i = 0; i < 3; ++i) {
        button("sSpeedButton4")->click();
        seen << text("FD_DispLabel");
    }
    const QStringList all = VoiceFixture::words();
    EXPECT_EQ(seen, QSet<QString>(all.begin(), all.end()));
}

// The repeat settings are there but disabled; the speed slider sets the tempo of the clips.
TEST_F(VoiceRepeatTest, RepeatSettingsDisabledSpeedSetsTempo) {
    start();
    for (const char* name : {"sSpinEdit1", "sSpinEdit2", "sSpinEdit3", "sCheckBox1", "sCheckBox3"})
        EXPECT_FALSE(frame->findChild<QWidget*>(QLatin1String(name))->isEnabled()) << name;
    EXPECT_EQ(text("sLabel2"), QStringLiteral("西语发音次数:"));
    frame->findChild<QSlider*>("sTrackBar1")->setValue(20);
    EXPECT_EQ(ctx.state.currentTempo(), 20);
    EXPECT_EQ(ctx.settings.readInteger("SystemSet", "VqTTSSpeed_A", 0), 20);
}

}  // namespace
