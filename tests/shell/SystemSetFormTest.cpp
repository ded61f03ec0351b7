/*
 * Exercises the settings dialog on a started program. Each test builds a TSystemSetForm on the
 * hub's Settings and Player, finds its widgets by object name, and checks what is shown, what is
 * played and what reaches Config.ini. Playback is timed on the null device: a finished handler
 * counts the endings of slot 0, and playTestToEnd advances the device 10 ms at a time until one
 * arrives. Config.ini is compared byte for byte before and after to prove that nothing was
 * written.
 */
#include "ShellFixture.h"

#include "audio/AudioEngine.h"
#include "audio/Player.h"
#include "core/Settings.h"
#include "shell/Startup.h"
#include "shell/TAboutForm.h"
#include "shell/TSystemSetForm.h"
#include "support/WavBytes.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    // Returns empty when the file cannot be opened, so a missing file compares equal to an empty
    // one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SystemSetFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fx.start();
        hub().audio().setNullSpeed(0);
        watchTestSlot();
    }
    TAboutForm& hub() { return *fx.program().hub; }
    Settings& settings() { return hub().settings(); }
    void watchTestSlot() {
        QObject::connect(&hub().SoundPlay(), &Player::finished, [this](int slot) {
            // Only slot 0, the test-sound slot, is counted; endings on the other slots are
            // ignored.
            if (slot == 0) ++testEnds;
        });
    }
    // Steps the null device until slot 0 ends; the milliseconds it played, or -1.
    int playTestToEnd() {
        const int before = testEnds;
        // The 5000 ms cap returns -1 rather than looping forever. The result is accurate to the 10
        // ms step.
        for (int ms = 0; ms <= 5000; ms += 10) {
            if (testEnds > before) return ms;
            hub().audio().advance(10);
        }
        return -1;
    }
    template <typename T>
    T* child(TSystemSetForm& form, const char* name) {
        T* w = form.findChild<T*>(QLatin1String(name));
        // An EXPECT records a missing widget by name but still returns null, so the calling test
        // goes on and then fails on use.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    ShellFixture fx;
    int testEnds = 0;
};

TEST_F(SystemSetFormTest, ShowingStartsFromTempoWithTheFixedVoices) {
    settings().writeInteger("SystemSet", "Tempo", 20);
    // Both sliders run from -50 to 50 and start at the stored Tempo of 20. Each voice box holds a
    // single fixed entry.
    TSystemSetForm form(settings(), hub().SoundPlay());
    form.show();
    EXPECT_EQ(form.windowTitle(), "系统设置");
    for (const char* name : {"sTrackBar1", "sTrackBar2"}) {
        auto* slider = child<QSlider>(form, name);
        EXPECT_EQ(slider->minimum(), -50);
        EXPECT_EQ(slider->maximum(), 50);
        EXPECT_EQ(slider->value(), 20);
    }
    EXPECT_EQ(child<QComboBox>(form, "sComboBox1")->currentText(), "Rosa");
    EXPECT_EQ(child<QComboBox>(form, "sComboBox2")->currentText(), "Mei Ling");
    EXPECT_EQ(child<QComboBox>(form, "sComboBox1")->count(), 1);

    // A moved slider is forgotten: the next showing starts from Tempo again.
    child<QSlider>(form, "sTrackBar1")->setValue(-35);
    // The slider was moved to -35, yet after the first button Tempo still reads 20, and the next
    // showing puts the slider back at 20.
    child<QPushButton>(form, "sBitBtn1")->click();
    EXPECT_EQ(settings().readInteger("SystemSet", "Tempo", 0), 20);
    form.show();
    EXPECT_EQ(child<QSlider>(form, "sTrackBar1")->value(), 20);
}

TEST_F(SystemSetFormTest, TestButtonsPlayTheirFileOnSlotZeroAtTheSlidersTempoAndStoreNothing) {
    // Lengths tell the files apart; the time to the end tells the tempo.
    fx.folder.write("Data/Spa.mp3", silentWav(600));
    fx.folder.write("Data/Chi.mp3", silentWav(300));
    TSystemSetForm form(settings(), hub().SoundPlay());
    form.show();
    const QByteArray config = bytesOf(settings().filePath());
    const struct {
        const char* slider;
        const char* button;
        int tempo;
        qint64 fileMs;
        int playedMs;
    } cases[] = {{"sTrackBar1", "sSpeedButton1", 50, 600, 400},
                 {"sTrackBar2", "sSpeedButton2", 0, 300, 300},
                 {"sTrackBar2", "sSpeedButton2", -50, 300, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        child<QSlider>(form, c.slider)->setValue(c.tempo);
        child<QToolButton>(form, c.button)->click();
        EXPECT_EQ(hub().SoundPlay().status(0), Player::Playing);
        EXPECT_EQ(hub().SoundPlay().durationMs(0), c.fileMs);
        // The test sound never uses slot 3, the word clip slot.
        EXPECT_EQ(hub().SoundPlay().status(3), Player::Idle);
        EXPECT_NEAR(playTestToEnd(), c.playedMs, 30);
    }
    // Closing stops the test sound; Config.ini is as it was.
    child<QToolButton>(form, "sSpeedButton1")->click();
    ASSERT_EQ(hub().SoundPlay().status(0), Player::Playing);
    // Closing the form stops slot 0 and leaves Config.ini exactly as it was.
    child<QPushButton>(form, "sBitBtn2")->click();
    EXPECT_EQ(hub().SoundPlay().status(0), Player::Idle);
    EXPECT_EQ(bytesOf(settings().filePath()), config);
}

TEST_F(SystemSetFormTest, MissingTestSoundIsSilent) {
    TSystemSetForm form(settings(), hub().SoundPlay());
    form.show();
    child<QToolButton>(form, "sSpeedButton1")->click();
    EXPECT_EQ(hub().SoundPlay().status(0), Player::Idle);
    // With no test file written, clicking plays nothing and raises no dialog.
    EXPECT_TRUE(fx.dialogs.asked().empty());
}

// The page is written by "确 定" only: "取 消" and the close box leave Config.ini as it was, and
// the next showing starts from it again.
TEST_F(SystemSetFormTest, OtherPageStoresOnOkOnlyAndKeepsTheKeySecret) {
    enum class Close { Cancel, CloseBox, Ok };
    for (const Close close : {Close::Cancel, Close::CloseBox, Close::Ok}) {
        SCOPED_TRACE(int(close));
        // ServiceKind is reset each round, so every way of closing starts from the same stored
        // state.
        settings().writeString("ReadTran", "ServiceKind", "v2");
        const QByteArray before = bytesOf(settings().filePath());
        TSystemSetForm form(settings(), hub().SoundPlay());
        form.show();
        EXPECT_EQ(child<QTabWidget>(form, "SystemSetPages")->tabText(1), "其他");
        auto* kind = child<QComboBox>(form, "ServiceKind");
        auto* url = child<QLineEdit>(form, "ServiceUrl");
        auto* key = child<QLineEdit>(form, "ApiKey");
        auto* timeout = child<QSpinBox>(form, "TimeoutMs");
        auto* lenient = child<QCheckBox>(form, "LenientJudge");
        EXPECT_EQ(kind->currentData().toString(), "v2");
        EXPECT_EQ(url->text(), "http://127.0.0.1:5000");
        EXPECT_EQ(timeout->value(), 15000);
        EXPECT_FALSE(lenient->isChecked());
        EXPECT_TRUE(key->text().isEmpty());
        EXPECT_EQ(key->echoMode(), QLineEdit::Password);

        lenient->click();
        timeout->setValue(30000);
        // The surrounding spaces are trimmed when stored, as the Ok branch's read-back shows.
        url->setText(" https://translate.example.org ");
        // Index 0 is stored as "libretranslate".
        kind->setCurrentIndex(0);
        key->setText("s3cr3t-key");
        EXPECT_EQ(bytesOf(settings().filePath()), before);  // nothing written while editing
        if (close == Close::Ok) child<QPushButton>(form, "sBitBtn1")->click();
        if (close == Close::Cancel) child<QPushButton>(form, "sBitBtn2")->click();
        if (close == Close::CloseBox) form.close();
        EXPECT_FALSE(form.isVisible());

        if (close != Close::Ok) {
            EXPECT_EQ(bytesOf(settings().filePath()), before);
            form.show();  // starts from Config.ini again
            EXPECT_FALSE(lenient->isChecked());
            EXPECT_EQ(timeout->value(), 15000);
            EXPECT_EQ(url->text(), "http://127.0.0.1:5000");
            EXPECT_EQ(kind->currentData().toString(), "v2");
            EXPECT_TRUE(key->text().isEmpty());
            form.close();
            continue;
        }
        EXPECT_TRUE(settings().readBool("SystemSet", "LenientJudge", false));
        EXPECT_EQ(settings().readInteger("ReadTran", "TimeoutMs", 0), 30000);
        EXPECT_EQ(settings().readString("ReadTran", "ServiceUrl", ""),
                  "https://translate.example.org");
        EXPECT_EQ(settings().readString("ReadTran", "ServiceKind", ""), "libretranslate");
        EXPECT_EQ(settings().readString("ReadTran", "ApiKey", ""), "s3cr3t-key");
        const auto others =
            QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
        EXPECT_EQ(QFile::permissions(settings().filePath()) & others, QFile::Permissions());
        // Later writes keep the file private.
        settings().writeBool("SystemSet", "LenientJudge", false);
        EXPECT_EQ(QFile::permissions(settings().filePath()) & others, QFile::Permissions());
    }
}

}  // namespace
