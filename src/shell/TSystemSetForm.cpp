/*
 * Builds the modal 系统设置 dialog. It has a voice tab with one group per language, made from the
 * two-entry kGroups table, and a second tab run by OtherSettingsPage. Each show refills the voice
 * controls from SystemSet/Tempo and loads the other page; the voice tab itself stores nothing. A
 * test button plays a fixed sound file through player slot 0 at the tempo shown by that group's
 * slider. Every way of closing passes through done, which stores the other page only when accepted
 * and always frees the test slot.
 */
#include "shell/TSystemSetForm.h"

#include "audio/Player.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "shell/OtherSettingsPage.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both test buttons share this one player slot, so starting one test cuts off the other.
constexpr int kTestSlot = 0;

struct VoiceGroup {
    const char* box;
    const char* title;
    const char* labels[3];
    const char* radios[2];
    const char* combo;
    const char* slider;
    const char* button;
    const char* voiceName;
};
// Index 0 is the Spanish group and index 1 the Chinese one. kTestFiles and the control arrays use
// the same order.
const VoiceGroup kGroups[2] = {
    {"sGroupBox1",
     "西班牙语—语音",
     {"调用方式：", "语音名称：", "语音速度："},
     {"sRadioButton1", "sRadioButton2"},
     "sComboBox1",
     "sTrackBar1",
     "sSpeedButton1",
     "Rosa"},
    {"sGroupBox2",
     "汉语—语音",
     {"调用模式：", "语音名称：", "语音速度："},
     {"sRadioButton3", "sRadioButton4"},
     "sComboBox2",
     "sTrackBar2",
     "sSpeedButton2",
     "Mei Ling"},
};
const char* kTestFiles[2] = {"Data\\Spa.mp3", "Data\\Chi.mp3"};

}  // namespace

TSystemSetForm::TSystemSetForm(Settings& settings, Player& player, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      settings_(settings),
      player_(player) {
    setObjectName(QStringLiteral("SystemSetForm"));
    setWindowTitle(QStringLiteral("系统设置"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("SystemSetPages"));
    column->addWidget(tabs);

    auto* voices = new QWidget;
    auto* voiceColumn = new QVBoxLayout(voices);
    for (int g = 0; g < 2; ++g) {
        const VoiceGroup& v = kGroups[g];
        auto* box = new QGroupBox(QString::fromUtf8(v.title));
        box->setObjectName(QLatin1String(v.box));
        auto* grid = new QGridLayout(box);
        grid->setVerticalSpacing(14);
        for (int i = 0; i < 3; ++i) {
            auto* label = new QLabel(QString::fromUtf8(v.labels[i]));
            // Labels are numbered across both groups: group 0 gets sLabel1–3 and group 1 gets
            // sLabel4–6.
            label->setObjectName(QStringLiteral("sLabel%1").arg(g * 3 + i + 1));
            grid->addWidget(label, i, 0);
        }
        auto* radios = new QHBoxLayout;
        active_[g] = new QRadioButton(QStringLiteral("Active"));
        sapi_[g] = new QRadioButton(QStringLiteral("Sapi"));
        active_[g]->setObjectName(QLatin1String(v.radios[0]));
        sapi_[g]->setObjectName(QLatin1String(v.radios[1]));
        // Each voice comes one way only: the other choice is shown greyed.
        (g == 0 ? sapi_[g] : active_[g])->setEnabled(false);
        radios->addWidget(active_[g]);
        radios->addWidget(sapi_[g]);
        radios->addStretch(1);
        grid->addLayout(radios, 0, 1);
        voice_[g] = new QComboBox;
        voice_[g]->setObjectName(QLatin1String(v.combo));
        grid->addWidget(voice_[g], 1, 1);
        speed_[g] = new QSlider(Qt::Horizontal);
        speed_[g]->setObjectName(QLatin1String(v.slider));
        // showEvent replaces this range before any value is set.
        speed_[g]->setRange(30, 180);
        speed_[g]->setTickPosition(QSlider::TicksBelow);
        speed_[g]->setTickInterval(10);
        grid->addWidget(speed_[g], 2, 1);
        auto* test = new QToolButton;
        test->setObjectName(QLatin1String(v.button));
        test->setText(QStringLiteral("  发  音  试  听"));
        test->setMinimumHeight(30);
        test->setToolButtonStyle(Qt::ToolButtonTextOnly);
        grid->addWidget(test, 3, 1, Qt::AlignRight);
        grid->setColumnStretch(1, 1);
        connect(test, &QToolButton::clicked, this, [this, g] { playTest(g); });
        voiceColumn->addWidget(box);
    }
    voiceColumn->addStretch(1);
    tabs->addTab(voices, QStringLiteral("语音"));
    other_ = new OtherSettingsPage(settings_);
    tabs->addTab(other_, QStringLiteral("其他"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确 定"));
    ok->setObjectName(QStringLiteral("sBitBtn1"));
    cancel_ = new QPushButton(QStringLiteral("取 消"));
    cancel_->setObjectName(QStringLiteral("sBitBtn2"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel_);
    column->addLayout(buttons);
    // Both close; "确 定" also stores the other page (the voice page is a preview).
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(444, 491);
}

void TSystemSetForm::showEvent(QShowEvent* event) {
    const int tempo = settings_.readInteger("SystemSet", "Tempo", 0);
    for (int g = 0; g < 2; ++g) {
        (g == 0 ? active_[g] : sapi_[g])->setChecked(true);
        // Both sliders take the one stored Tempo, which defaults to 0. QSlider clamps the value
        // into the range, so a stored 70 shows as 50.
        speed_[g]->setRange(-50, 50);
        speed_[g]->setValue(tempo);
        voice_[g]->clear();
        // Each list holds only the single voice name from kGroups, which is selected.
        voice_[g]->addItem(QString::fromUtf8(kGroups[g].voiceName));
        voice_[g]->setCurrentIndex(0);
    }
    other_->load();
    QDialog::showEvent(event);
    // Keyboard focus starts on 取 消.
    cancel_->setFocus();
}

void TSystemSetForm::playTest(int language) {
    // Stopping and closing the slot first lets a repeated click restart the clip from its
    // beginning, at the slider's current value.
    player_.stop(kTestSlot);
    player_.close(kTestSlot);
    player_.setTempo(kTestSlot, speed_[language]->value());
    const QString file = ProgramFolder::path(QLatin1String(kTestFiles[language]));
    // A missing test sound is silent.
    if (QFileInfo::exists(file) && player_.loadFile(kTestSlot, file)) player_.play(kTestSlot);
}

void TSystemSetForm::done(int result) {
    // QDialog sends accept, reject and the title-bar close through done, so the test slot is freed
    // on every exit.
    if (result == QDialog::Accepted) other_->store();
    player_.stop(kTestSlot);
    player_.close(kTestSlot);
    QDialog::done(result);
}
