#pragma once

#include "components/RecordingControl.h"
#include "components/RecordingSimilarity.h"

#include <QWidget>
#include <memory>

class Dialogs;
class Player;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class Recorder;
class SpectrumView;
class WaveformPanel;

// The recording panel of the voice repeat, follow-read, alphabet and phonetics pages: device and
// input lists, an inverted volume slider, a record button ("录 音" / "停 止") and a listen
// button ("试 听"), all on the hub's shared recorder.
//  - VoiceRepeat form: a live spectrum display `sPanel_SpectrumDisp`; of the recorder's events
//    it only notices a recording that the recorder ended by itself (the button goes back).
//  - Comparison form: the model's waveform (`DrawPanel1`, player slot 1) over the recording's
//    (`DrawPanel2`, slot 2) and a progress bar `sGauge1` that stops the recording just after
//    3500 ms. The panel takes the recorder's duration and finalisation reports and the player's
//    analysis reports itself (the hub form routes nothing).
// The host plays the model into slot 1 and then calls analyseModel().
class RecordingPanel : public QWidget {
    Q_OBJECT
  public:
    enum class Form { VoiceRepeat, Comparison };
    // Wide: one row — lists, volume, buttons, then the display taking the rest of the width.
    // Tall: lists, volume and buttons on top, the display under them.
    enum class Arrangement { Wide, Tall };

    RecordingPanel(Form form, Recorder& recorder, Player& player, Dialogs& dialogs,
                   QWidget* parent = nullptr);
    ~RecordingPanel() override;

    Form form() const { return form_; }
    // Default names: sSpeedButton1 / sSpeedButton2 (voice repeat), sBitBtn2 / sBitBtn3
    // (comparison); the follow-read page uses sSpeedButton13 / sSpeedButton14.
    void setButtonNames(const QString& record, const QString& listen);
    void setArrangement(Arrangement arrangement);
    Arrangement arrangement() const { return arrangement_; }

    // Frame start: fills the device list (item 0, last good device 0), the inputs and the
    // slider; voice repeat: colours the spectrum display and switches it on; comparison: sets
    // the waveform colours of slots 1 and 2. Then the recorder's preparation call.
    void start();
    // Drops the recorder's last recording (new item, frame close).
    void discard();

    // Voice repeat form: the live display (switched off before every lesson clip).
    void setSpectrumOn(bool on);
    bool spectrumOn() const;

    // Comparison form.
    void analyseModel();           // the model in slot 1 is analysed and drawn in DrawPanel1
    void clearModelPicture();      // refreshes DrawPanel1
    void clearRecordingPicture();  // refreshes DrawPanel2
    void showModelPicture();       // draws the model's last picture again at once
    // The encoded model now in slot 1, for the similarity figure under the pictures.
    void setModelSound(const QByteArray& encoded);

    // The record button's caption is the state.
    bool isRecording() const;
    int lastGoodDevice() const { return control_.lastGoodDevice(); }
    RecordingControl& control() { return control_; }

    // Handlers, callable from tests.
    void ComboInputDevicesChange();
    void ComboInputChannelsChange();
    void SliderVolume1Change();
    void recordClick();
    void listenClick();
    void SoundRecorderRecordingDuration(int ms);
    void SoundRecorderRecordingFinalizationDone(int result);
    void SoundPlayWaveAnalysisStop(int slot, int width);

    QComboBox* devices() const { return devices_; }
    QComboBox* inputs() const { return inputs_; }
    QSlider* volume() const { return volume_; }
    QPushButton* recordButton() const { return record_; }
    QPushButton* listenButton() const { return listen_; }
    SpectrumView* spectrum() const { return spectrum_; }                   // voice repeat form only
    QProgressBar* gauge() const { return gauge_; }                         // comparison form only
    WaveformPanel* modelPanel() const { return model_; }                   // comparison form only
    WaveformPanel* recordingPanel() const { return voice_; }               // comparison form only
    RecordingSimilarity* similarity() const { return similarity_.get(); }  // comparison only

  signals:
    // The record button changed between "录 音" (false) and "停 止" (true).
    void recordingChanged(bool recording);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void layOut();
    void fillDevices();
    void fillInputs();
    void showInputVolume();
    void setRecordingCaption(bool recording);
    void endRecording();
    void applySkin();
    void notAccessible();

    Form form_;
    Arrangement arrangement_ = Arrangement::Wide;
    RecordingControl control_;
    Dialogs& dialogs_;
    int pendingReports_ = 0;  // recordings started here whose finalisation is still to come

    QLabel* devicesLabel_ = nullptr;
    QComboBox* devices_ = nullptr;
    QLabel* inputsLabel_ = nullptr;
    QComboBox* inputs_ = nullptr;
    QLabel* volumeLabel_ = nullptr;
    QSlider* volume_ = nullptr;
    QPushButton* record_ = nullptr;
    QPushButton* listen_ = nullptr;
    QWidget* spectrumFrame_ = nullptr;  // sPanel_SpectrumDisp
    SpectrumView* spectrum_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QLabel* modelCaption_ = nullptr;
    QLabel* voiceCaption_ = nullptr;
    WaveformPanel* model_ = nullptr;
    WaveformPanel* voice_ = nullptr;
    QLabel* similarityLabel_ = nullptr;
    std::unique_ptr<RecordingSimilarity> similarity_;
};
