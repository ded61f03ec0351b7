/*
 * Builds the recording panel in one of two forms and drives it through RecordingControl. The
 * VoiceRepeat form shows a live spectrum. The Comparison form shows a duration gauge, two waveform
 * panels (the model above, the recording below) and a similarity score. The recording state is
 * read from the record button's caption. pendingReports_ counts the recordings this panel started,
 * so finalisation reports from the shared recorder that belong to other panels are ignored.
 * start() fills the device lists and prepares the recorder; in the Comparison form, setModelSound
 * and analyseModel supply the model, and the recorder's and player's signals fill in the gauge,
 * the recording's picture and the score.
 */
#include "components/RecordingPanel.h"

#include "audio/Player.h"
#include "audio/Recorder.h"
#include "core/Dialogs.h"
#include "widgets/SkinManager.h"
#include "widgets/SpectrumView.h"
#include "widgets/WaveformPanel.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

const QString kRecord = QStringLiteral("录 音");
const QString kStop = QStringLiteral("停 止");
const QString kListen = QStringLiteral("试 听");

enum class Glyph { Record, Stop, Play };

// Draws each button icon in code on a transparent 32 × 32 pixmap: a red dot for record, a dark
// rounded square for stop and a green triangle for play.
QIcon glyphIcon(Glyph glyph) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    switch (glyph) {
        case Glyph::Record:
            p.setBrush(QColor(0xD0, 0x2A, 0x2A));
            p.drawEllipse(QRectF(6, 6, 20, 20));
            break;
        case Glyph::Stop:
            p.setBrush(QColor(0x40, 0x40, 0x48));
            p.drawRoundedRect(QRectF(8, 8, 16, 16), 2, 2);
            break;
        case Glyph::Play:
            p.setBrush(QColor(0x2A, 0x8A, 0x3A));
            p.drawPolygon(QPolygonF({QPointF(9, 6), QPointF(27, 16), QPointF(9, 26)}));
            break;
    }
    return QIcon(pixmap);
}

// The upright two-character captions beside the waveforms.
QLabel* sideCaption(const QString& text, QWidget* parent) {
    // With a fixed 22-pixel width and a newline between the two characters, the caption stays one
    // character wide and reads from top to bottom.
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(22);
    return label;
}

}  // namespace

RecordingPanel::RecordingPanel(Form form, Recorder& recorder, Player& player, Dialogs& dialogs,
                               QWidget* parent)
    : QWidget(parent), form_(form), control_(recorder, player), dialogs_(dialogs) {
    setObjectName(QStringLiteral("RecordingPanel"));
    // build creates every widget before layOut places them and applySkin colours them; layOut only
    // arranges widgets that already exist.
    build();
    layOut();
    applySkin();
    connect(&SkinManager::instance(), &SkinManager::changed, this, &RecordingPanel::applySkin);
    // The finalisation signal is connected in both forms, because pendingReports_ and the ending
    // of a recording the recorder stopped by itself depend on it even without waveforms.
    connect(&recorder, &Recorder::finalizationDone, this,
            &RecordingPanel::SoundRecorderRecordingFinalizationDone);
    // Duration and analysis reports only feed the gauge and the waveforms, which only the
    // Comparison form builds.
    if (form_ == Form::Comparison) {
        connect(&recorder, &Recorder::recordingDuration, this,
                &RecordingPanel::SoundRecorderRecordingDuration);
        connect(&player, &Player::analysisStopped, this,
                &RecordingPanel::SoundPlayWaveAnalysisStop);
    }
}

RecordingPanel::~RecordingPanel() = default;

void RecordingPanel::build() {
    devicesLabel_ = new QLabel(QStringLiteral("录音设备:"), this);
    devices_ = new QComboBox(this);
    devices_->setObjectName(QStringLiteral("ComboInputDevices"));
    devicesLabel_->setBuddy(devices_);
    inputsLabel_ = new QLabel(QStringLiteral("音源选择:"), this);
    inputs_ = new QComboBox(this);
    inputs_->setObjectName(QStringLiteral("ComboInputChannels"));
    inputsLabel_->setBuddy(inputs_);
    for (QComboBox* box : {devices_, inputs_}) {
        box->setMinimumWidth(170);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(16);
    }

    volumeLabel_ = new QLabel(QStringLiteral("音 量"), this);
    volumeLabel_->setAlignment(Qt::AlignCenter);
    volume_ = new QSlider(Qt::Vertical, this);
    volume_->setObjectName(QStringLiteral("SliderVolume1"));
    volume_->setRange(0, 100);
    // 0 at the top: the input volume is 100 − position, so the top is the loudest.
    volume_->setInvertedAppearance(true);
    volume_->setInvertedControls(true);
    volume_->setTickPosition(QSlider::TicksRight);
    volume_->setTickInterval(10);
    volume_->setMinimumHeight(64);

    record_ = new QPushButton(glyphIcon(Glyph::Record), kRecord, this);
    listen_ = new QPushButton(glyphIcon(Glyph::Play), kListen, this);
    for (QPushButton* b : {record_, listen_}) {
        b->setMinimumSize(88, 30);
        b->setIconSize(QSize(14, 14));
    }
    if (form_ == Form::VoiceRepeat)
        setButtonNames(QStringLiteral("sSpeedButton1"), QStringLiteral("sSpeedButton2"));
    else
        setButtonNames(QStringLiteral("sBitBtn2"), QStringLiteral("sBitBtn3"));

    connect(devices_, &QComboBox::currentIndexChanged, this,
            &RecordingPanel::ComboInputDevicesChange);
    connect(inputs_, &QComboBox::currentIndexChanged, this,
            &RecordingPanel::ComboInputChannelsChange);
    connect(volume_, &QSlider::valueChanged, this, &RecordingPanel::SliderVolume1Change);
    connect(record_, &QPushButton::clicked, this, &RecordingPanel::recordClick);
    connect(listen_, &QPushButton::clicked, this, &RecordingPanel::listenClick);

    if (form_ == Form::VoiceRepeat) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("sPanel_SpectrumDisp"));
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Sunken);
        spectrum_ = new SpectrumView(frame);
        spectrum_->setObjectName(QStringLiteral("SpectrumDisplay"));
        Recorder& recorder = control_.recorder();
        // The spectrum view asks the recorder for its band values through this callback, rather
        // than holding the recorder itself.
        spectrum_->setSource([&recorder](int bands) { return recorder.spectrum(bands); });
        auto* inner = new QVBoxLayout(frame);
        inner->setContentsMargins(1, 1, 1, 1);
        inner->addWidget(spectrum_);
        frame->setMinimumHeight(70);
        spectrumFrame_ = frame;
    } else {
        gauge_ = new QProgressBar(this);
        gauge_->setObjectName(QStringLiteral("sGauge1"));
        // The gauge runs from 0 to the 3500 ms auto-stop limit, so a full bar means the recording
        // is about to be stopped.
        gauge_->setRange(0, RecordingControl::kAutoStopMs);
        gauge_->setValue(0);
        gauge_->setTextVisible(false);
        gauge_->setFixedHeight(12);
        model_ = new WaveformPanel(this);
        model_->setObjectName(QStringLiteral("DrawPanel1"));
        voice_ = new WaveformPanel(this);
        voice_->setObjectName(QStringLiteral("DrawPanel2"));
        for (WaveformPanel* panel : {model_, voice_}) {
            panel->setMinimumHeight(56);
            // The panel filters its own waveform panels' events, so eventFilter can re-centre a
            // picture when a panel is resized.
            panel->installEventFilter(this);
        }
        similarityLabel_ = new QLabel(this);
        similarityLabel_->setObjectName(QStringLiteral("SimilarityLabel"));
        similarityLabel_->setToolTip(
            QStringLiteral("录音与源音的接近程度（0–100），由两者的音量起伏和音色比较得出"));
        // The similarity helper writes its score into similarityLabel_, so the label is created
        // first.
        similarity_ = std::make_unique<RecordingSimilarity>(*similarityLabel_);
        modelCaption_ = sideCaption(QStringLiteral("源\n音"), this);
        voiceCaption_ = sideCaption(QStringLiteral("录\n音"), this);
    }
}

void RecordingPanel::setButtonNames(const QString& record, const QString& listen) {
    record_->setObjectName(record);
    listen_->setObjectName(listen);
}

void RecordingPanel::setArrangement(Arrangement arrangement) {
    if (arrangement == arrangement_) return;
    arrangement_ = arrangement;
    layOut();
}

void RecordingPanel::layOut() {
    // Deleting the old layout leaves the widgets as children of this panel. A new top-level layout
    // cannot be installed while another is set, so deleting it first lets layOut run again from
    // setArrangement.
    delete layout();  // the widgets stay; only their places are made anew

    auto* lists = new QVBoxLayout;
    lists->setSpacing(3);
    lists->addWidget(devicesLabel_);
    lists->addWidget(devices_);
    lists->addSpacing(4);
    lists->addWidget(inputsLabel_);
    lists->addWidget(inputs_);
    lists->addStretch(1);

    auto* volume = new QVBoxLayout;
    volume->setSpacing(3);
    volume->addWidget(volumeLabel_, 0, Qt::AlignHCenter);
    volume->addWidget(volume_, 1, Qt::AlignHCenter);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(record_);
    buttons->addWidget(listen_);
    buttons->addStretch(1);

    // display gets the form's own view. That is either the spectrum frame, or a grid with the
    // captions in column 0 and the two waveforms, the gauge and the score in column 1. In the
    // grid, only column 1 and the two waveform rows stretch.
    QLayout* display = nullptr;
    if (form_ == Form::VoiceRepeat) {
        auto* box = new QVBoxLayout;
        box->addWidget(spectrumFrame_, 1);
        display = box;
    } else {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(4);
        grid->addWidget(modelCaption_, 0, 0);
        grid->addWidget(model_, 0, 1);
        grid->addWidget(voiceCaption_, 1, 0);
        grid->addWidget(voice_, 1, 1);
        grid->addWidget(gauge_, 2, 1);
        grid->addWidget(similarityLabel_, 3, 1);
        grid->setRowStretch(0, 1);
        grid->setRowStretch(1, 1);
        grid->setColumnStretch(1, 1);
        display = grid;
    }

    auto* controls = new QHBoxLayout;
    controls->setSpacing(12);
    // In the Tall arrangement the device lists take the spare width of the control row; in Wide
    // they keep their natural width.
    controls->addLayout(lists, arrangement_ == Arrangement::Tall ? 1 : 0);
    controls->addLayout(volume);
    controls->addLayout(buttons);

    // Wide puts the controls to the left of the display and Tall puts them above it; in both, the
    // display takes the remaining space.
    if (arrangement_ == Arrangement::Wide) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(6, 6, 6, 6);
        row->setSpacing(12);
        row->addLayout(controls);
        row->addLayout(display, 1);
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(6, 6, 6, 6);
        column->setSpacing(8);
        column->addLayout(controls);
        column->addLayout(display, 1);
    }
}

void RecordingPanel::applySkin() {
    const SkinManager& skin = SkinManager::instance();
    // The spectrum exists only in the VoiceRepeat form and the waveform panels only in Comparison,
    // so each pointer is checked. The control only stores the colours; they reach the player when
    // applyColors is called.
    if (spectrum_) spectrum_->setColors(skin.windowColor(), skin.borderColor(), skin.shadowColor());
    control_.setColors(skin.windowColor(), skin.shadowColor());
    for (WaveformPanel* panel : {model_, voice_})
        if (panel) panel->setBackground(skin.windowColor());
}

// ---- start, devices, inputs, volume ------------------------------------------------------

void RecordingPanel::start() {
    fillDevices();
    applySkin();
    if (form_ == Form::VoiceRepeat) {
        setSpectrumOn(true);
    } else {
        // The stored colours are pushed to both player slots now, because applySkin above only
        // stored them in the control.
        control_.applyColors(RecordingControl::kModelSlot);
        control_.applyColors(RecordingControl::kRecordingSlot);
    }
    control_.prepare();
}

void RecordingPanel::fillDevices() {
    {
        // Signals are blocked while the list is refilled, so clearing it and selecting index 0 do
        // not run ComboInputDevicesChange. The recorder is therefore not asked for the device
        // here.
        const QSignalBlocker block(devices_);
        devices_->clear();
        devices_->addItems(control_.deviceNames());
        // With no devices the index is -1, which fillInputs treats as nothing to list.
        devices_->setCurrentIndex(devices_->count() > 0 ? 0 : -1);
    }
    control_.resetLastGoodDevice();
    fillInputs();
}

void RecordingPanel::fillInputs() {
    const int device = devices_->currentIndex();
    {
        const QSignalBlocker block(inputs_);
        inputs_->clear();
        // With no device the inputs stay empty and the slider keeps its position.
        if (device < 0) return;
        inputs_->addItems(control_.inputNames(device));
        // The recorder's current input is shown, and showInputVolume then selects it and reads its
        // volume.
        inputs_->setCurrentIndex(control_.currentInput(device));
    }
    showInputVolume();
}

void RecordingPanel::showInputVolume() {
    const std::optional<int> position =
        control_.selectInput(devices_->currentIndex(), inputs_->currentIndex());
    if (!position) return;  // an input whose volume cannot be read leaves the slider
    // The slider is set with its signals blocked, so showing the volume does not write it back to
    // the device.
    const QSignalBlocker block(volume_);
    volume_->setValue(*position);
}

void RecordingPanel::notAccessible() {
    dialogs_.message({QStringLiteral("提示"),
                      QStringLiteral("The selected device is not accessible"), Dialogs::Icon::Error,
                      Dialogs::Ok});
}

void RecordingPanel::ComboInputDevicesChange() {
    const int chosen = devices_->currentIndex();
    // A refused device puts the list back on the last accepted device, which is 0 after a refill.
    // This is done without signals, so no second change runs.
    if (!control_.changeDevice(chosen)) {
        notAccessible();
        const QSignalBlocker block(devices_);
        devices_->setCurrentIndex(control_.lastGoodDevice());
        return;
    }
    fillInputs();
}

void RecordingPanel::ComboInputChannelsChange() {
    showInputVolume();
}

void RecordingPanel::SliderVolume1Change() {
    // The slider position goes to the control, which inverts it: position 20 sets a volume of 80.
    control_.setVolumeFromSlider(devices_->currentIndex(), inputs_->currentIndex(),
                                 volume_->value());
}

// ---- recording and listening -------------------------------------------------------------

bool RecordingPanel::isRecording() const {
    // The record button's caption doubles as the panel's recording flag; only setRecordingCaption
    // switches it between the two captions.
    return record_->text() == kStop;
}

void RecordingPanel::setRecordingCaption(bool recording) {
    record_->setText(recording ? kStop : kRecord);
    record_->setIcon(glyphIcon(recording ? Glyph::Stop : Glyph::Record));
    emit recordingChanged(recording);
}

// Used both for a click on stop and when the recorder stopped on its own; it also empties the
// gauge and emits recordingChanged(false).
void RecordingPanel::endRecording() {
    control_.bringToIdle();
    if (gauge_) gauge_->setValue(0);
    setRecordingCaption(false);
}

void RecordingPanel::recordClick() {
    // A click while recording acts as stop.
    if (isRecording()) {
        endRecording();
        return;
    }
    const int device = devices_->currentIndex();
    if (device < 0) {
        dialogs_.message({QStringLiteral("提示"), QStringLiteral("没有找到录音设备，无法录音。"),
                          Dialogs::Icon::Warning, Dialogs::Ok});
        return;
    }
    // In the Comparison form, the old recording's picture, caption and score are cleared before
    // recording starts. The recording is also marked as the sound the next analysis is drawn for.
    if (form_ == Form::VoiceRepeat) {
        control_.prepare();
        setSpectrumOn(true);
    } else {
        voice_->refresh();
        voice_->setCaption(QString());
        control_.mark(RecordingControl::Sound::Recording);
        similarity_->clear();
        control_.prepare();
        control_.applyColors(RecordingControl::kRecordingSlot);
        gauge_->setValue(0);
    }
    // If recording does not start, the caption stays on record and no report is counted.
    if (!control_.startRecording(device, inputs_->currentIndex())) {
        notAccessible();
        return;
    }
    // One finalisation report is expected for each started recording, and this count lets the
    // handler skip reports for recordings this panel did not start.
    ++pendingReports_;
    setRecordingCaption(true);
}

void RecordingPanel::listenClick() {
    if (form_ == Form::VoiceRepeat) setSpectrumOn(true);
    // Listening while recording stops the recording first, then plays the last recording.
    if (isRecording()) endRecording();
    if (form_ == Form::VoiceRepeat) setSpectrumOn(true);
    control_.playBack();
}

void RecordingPanel::discard() {
    control_.discard();
    if (similarity_) similarity_->clear();
}

void RecordingPanel::setModelSound(const QByteArray& encoded) {
    if (similarity_) similarity_->setModel(encoded);
}

void RecordingPanel::setSpectrumOn(bool on) {
    if (spectrum_) spectrum_->setActive(on);
}

bool RecordingPanel::spectrumOn() const {
    return spectrum_ && spectrum_->isActive();
}

// ---- comparison --------------------------------------------------------------------------

void RecordingPanel::SoundRecorderRecordingDuration(int ms) {
    // The gauge exists only in the Comparison form, and a panel that is not recording ignores
    // durations from the shared recorder.
    if (!gauge_ || !isRecording()) return;  // another panel's recording
    gauge_->setValue(std::min(ms, gauge_->maximum()));
    // Past 3500 ms the panel stops itself through recordClick, which ends the recording because
    // isRecording is true. For example, a report of 3510 ms stops it and one of 3500 ms does not.
    if (RecordingControl::endsRecording(ms) && isRecording()) recordClick();
}

void RecordingPanel::SoundRecorderRecordingFinalizationDone(int result) {
    // Every recording this panel starts is reported once; other reports are not ours.
    if (pendingReports_ == 0) return;
    --pendingReports_;
    // A recording the recorder ended by itself (its device went away) ends the panel's too.
    if (isRecording() && !control_.isRecording()) endRecording();
    if (form_ != Form::Comparison) return;
    // A successful finalisation puts the recording in slot 2 and starts its analysis at the width
    // of the recording panel. The score then compares the recording with the model; a failure
    // clears the score instead.
    if (control_.finalised(result, voice_->pictureArea().width()))
        similarity_->compare(control_.recorder().recording());
    else
        similarity_->clear();
}

void RecordingPanel::SoundPlayWaveAnalysisStop(int slot, int width) {
    if (form_ != Form::Comparison) return;
    const auto placed =
        control_.analysisStopped(slot, width, model_->pictureArea(), voice_->pictureArea());
    if (!placed) return;
    // The picture goes to the panel of the marked sound, whichever slot reported.
    WaveformPanel* panel = placed->target == RecordingControl::Sound::Model ? model_ : voice_;
    panel->setPicture(placed->picture, placed->x);
}

void RecordingPanel::analyseModel() {
    if (form_ == Form::Comparison) control_.analyseModel(model_->pictureArea().width());
}

void RecordingPanel::clearModelPicture() {
    if (model_) model_->refresh();
}

void RecordingPanel::clearRecordingPicture() {
    if (voice_) voice_->refresh();
}

void RecordingPanel::showModelPicture() {
    const auto& held = control_.modelPicture();
    if (!model_ || !held) return;
    // The held picture is re-centred for the model panel's current width, which may differ from
    // the width when it was drawn.
    model_->setPicture(held->picture, RecordingControl::centredX(model_->pictureArea().width(),
                                                                 held->picture.width()));
}

bool RecordingPanel::eventFilter(QObject* watched, QEvent* event) {
    // A resized waveform panel keeps its picture in the middle.
    if (event->type() == QEvent::Resize) {
        // Only a panel that already has a picture is redrawn. The picture keeps its size and is
        // placed by centredX at the new width.
        for (WaveformPanel* panel : {model_, voice_}) {
            if (watched == panel && panel->hasPicture())
                panel->setPicture(panel->picture(),
                                  RecordingControl::centredX(panel->pictureArea().width(),
                                                             panel->picture().width()));
        }
    }
    // The event is passed on, so the waveform panels still receive their resize.
    return QWidget::eventFilter(watched, event);
}
