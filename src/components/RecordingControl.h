#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <optional>

class Player;
class Recorder;

// What the recording panel does with the shared recorder and player, apart from its widgets:
// device and input choice, the inverted volume, the recording sequence, and the waveform
// comparison of the model sound (player slot 1) with the learner's recording (slot 2).
class RecordingControl {
  public:
    static constexpr int kAutoStopMs = 3500;
    static constexpr int kModelSlot = 1;
    static constexpr int kRecordingSlot = 2;
    // Which sound the next analysis report is drawn for.
    enum class Sound { Recording = 0, Model = 1 };

    RecordingControl(Recorder& recorder, Player& player);
    // Leaves the recorder idle when it was still busy with this panel's recording.
    ~RecordingControl();

    Recorder& recorder() { return recorder_; }
    Player& player() { return player_; }

    // ---- devices and inputs
    QStringList deviceNames() const;
    QStringList inputNames(int device) const;
    int currentInput(int device) const;
    int lastGoodDevice() const { return lastGoodDevice_; }
    void resetLastGoodDevice() { lastGoodDevice_ = 0; }
    // Asks the recorder for the device; on success it becomes the last good device.
    bool changeDevice(int device);
    // Selects the input on the device. The slider position for its volume (100 − volume), or
    // nothing when the input cannot be selected or its volume cannot be read.
    std::optional<int> selectInput(int device, int input);
    void setVolumeFromSlider(int device, int input, int slider);

    // ---- recording
    void prepare();
    // Discards the last recording, brings the recorder to idle, sets the format (44100 Hz, two
    // channels) and records from the device and input into memory. False when it did not start.
    bool startRecording(int device, int input);
    void bringToIdle();
    bool isRecording() const;
    // Ends a recording or a playback and plays the last recording; false when there is none.
    bool playBack();
    void discard();
    static bool endsRecording(int ms) { return ms > kAutoStopMs; }

    // ---- comparison
    // The waveform colours (the main window's colour and the skin's shadow colour).
    void setColors(const QColor& background, const QColor& line);
    void applyColors(int slot);
    void mark(Sound sound) { marked_ = sound; }
    Sound marked() const { return marked_; }
    // Marks the model and asks the player to analyse slot 1 for a panel this wide.
    void analyseModel(int panelWidth);
    // Finalisation of a recording: on success (0) the recording goes into slot 2 and is
    // analysed; true then.
    bool finalised(int result, int panelWidth);

    struct Placed {
        Sound target;
        QImage picture;
        int x;
    };
    // An analysis report (slot, reported width): the picture of the marked sound, sized for its
    // panel and centred by the reported width. Nothing for other slots or an empty analysis.
    std::optional<Placed> analysisStopped(int slot, int width, QSize modelArea,
                                          QSize recordingArea);
    int lastWidth() const { return lastWidth_; }
    // The model's last picture, for drawing it again at once.
    const std::optional<Placed>& modelPicture() const { return modelPicture_; }

    // Pictures share one time scale: the panel's width spans the longest recording (3500 ms),
    // so the model and the learner's voice can be compared; longer sounds fill the panel.
    static int columnsFor(qint64 durationMs, int panelWidth);
    static int centredX(int panelWidth, int pictureWidth);

  private:
    Recorder& recorder_;
    Player& player_;
    QPointer<Recorder> alive_;  // the hub may already be gone when a panel dies late
    int lastGoodDevice_ = 0;
    bool started_ = false;  // this panel started the recorder's current recording or playback
    Sound marked_ = Sound::Model;
    int lastWidth_ = 0;
    std::optional<Placed> modelPicture_;
    QColor background_ = Qt::white;
    QColor line_ = Qt::black;
};
