#include "shell/TAboutForm.h"

#include "audio/AudioEngine.h"
#include "audio/Player.h"
#include "audio/Recorder.h"
#include "components/ClipRoutine.h"
#include "components/OutputLocation.h"
#include "components/ShellState.h"
#include "core/LearnerFiles.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "core/TempSweep.h"
#include "core/TextHelpers.h"
#include "shell/UserDataBackup.h"
#include "store/Databases.h"
#include "store/StoreKeys.h"
#include "widgets/SkinManager.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <utility>

namespace {
const QString kProduct = QStringLiteral("Vocalo西班牙语");
}  // namespace

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      sLabel1_(new QLabel(this)),
      sLabel6_(new QLabel(this)) {
    setObjectName(QStringLiteral("AboutForm"));
    setFixedSize(520, 300);

    // The learner's folders (XDG for an installed program), then the settings: nothing reads a
    // setting before this point.
    LearnerFiles::prepare();
    settings_ = std::make_unique<Settings>(ProgramFolder::path(QStringLiteral("Config.ini")));
    state_ = std::make_unique<ShellState>();
    // Connections opened later, workers' too, take the password from here.
    Databases::instance().setPassword(StoreKeys::databasePassword(*settings_));
    SkinManager::instance().apply(settings_->readInteger("SystemSet", "SkinColor", 0));

    engine_ = std::make_unique<AudioEngine>();
    player_ = std::make_unique<Player>(*engine_);
    recorder_ = std::make_unique<Recorder>(*engine_);
    clips_ = std::make_unique<ClipRoutine>(*player_, *settings_);
    connect(player_.get(), &Player::finished, this, [this](int slot) {
        if (slot == 3) SoundRecorderSoundPlaybackDone();
    });

    // The voice-engine list is bound but never read.
    Databases::instance().bind(QStringLiteral("VoicesName"), QStringLiteral("data\\VoiceName.Dat"),
                               Databases::Access::ReadOnly);
    // The clip files are written there, so a missing Temp folder is made.
    const QString temp = ProgramFolder::path(QStringLiteral("Temp\\"));
    sweepFolder(temp);
    QDir().mkpath(temp);

    sLabel1_->setObjectName(QStringLiteral("sLabel1"));
    sLabel6_->setObjectName(QStringLiteral("sLabel6"));
    // Palettes and fonts rather than style sheets: the splash is the first thing drawn.
    const auto colour = [](QLabel* label, const QColor& c) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, c);
        label->setPalette(pal);
    };
    QFont title = font();
    title.setPixelSize(34);
    title.setBold(true);
    sLabel1_->setFont(title);
    sLabel1_->setAlignment(Qt::AlignCenter);
    colour(sLabel1_, Qt::white);
    sLabel6_->setAlignment(Qt::AlignCenter);
    colour(sLabel6_, QColor(0xE8, 0xF0, 0xFF));
    auto* note = new QLabel(QStringLiteral("西班牙语单词 · 句子 · 发音 · 听说练习"), this);
    note->setAlignment(Qt::AlignCenter);
    colour(note, QColor(0xE8, 0xF0, 0xFF));
    QFont noteFont = font();
    noteFont.setPixelSize(15);
    note->setFont(noteFont);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 40, 24, 24);
    layout->addStretch(1);
    layout->addWidget(sLabel1_);
    layout->addSpacing(12);
    layout->addWidget(note);
    layout->addStretch(2);
    layout->addWidget(sLabel6_);

    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setSingleShot(true);
    timer1_.setInterval(4000);
    connect(&timer1_, &QTimer::timeout, this, &TAboutForm::Timer1Timer);
}

void TAboutForm::removeStaleFiles() {
    if (std::exchange(staleFilesStarted_, true)) return;
    // Writers killed mid-write also leave temporaries beside backups and exported files (each
    // lesson's files lie one folder down). Only files untouched for seconds go, so the program's
    // own writers, on this thread, never meet the worker.
    const QString backups = UserDataBackup::backupFolderOf(*settings_);
    const QString output = OutputLocation::stored(*settings_);
    staleFiles_ = QtConcurrent::run([backups, output] {
        QStringList written{backups, output};
        for (const QString& sub : QDir(output).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            written << QDir(output).filePath(sub);
        LearnerFiles::removeStaleTemporaries(written);
    });
}

void TAboutForm::waitForStaleFiles() {
    staleFiles_.waitForFinished();
}

TAboutForm::~TAboutForm() {
    waitForStaleFiles();
    clips_.reset();
    recorder_.reset();
    player_.reset();
    engine_.reset();
}

void TAboutForm::showEvent(QShowEvent* event) {
    if (centreOver_) {
        const QPoint topLeft = centreOver_->mapToGlobal(QPoint(0, 0));
        move(topLeft.x() + qRound((centreOver_->width() - width()) / 2.0),
             topLeft.y() + qRound((centreOver_->height() - height()) / 2.0));
    }
    sLabel1_->setText(TextHelpers::letterSpacing(kProduct));
    sLabel6_->setText(QStringLiteral("4.0 Build 2017.12.15"));
    timer1_.start();
    QDialog::showEvent(event);
}

void TAboutForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, width(), height());
    const QColor accent =
        SkinManager::tint(QColor(0x2F, 0x6D, 0xB5), SkinManager::instance().scheme());
    g.setColorAt(0, accent.darker(130));
    g.setColorAt(1, accent.lighter(120));
    p.fillRect(rect(), g);
    p.setPen(QColor(255, 255, 255, 90));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TAboutForm::Timer1Timer() {
    timer1_.stop();
    accept();  // closing only hides the hub: it lives for the whole run
}

void TAboutForm::SoundRecorderSoundPlaybackDone() {
    state_->playbackDone();
}
