#pragma once

#include "audio/DecodedClip.h"
#include "audio/Pcm.h"
#include "audio/Waveform.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <array>
#include <memory>
#include <optional>

class AudioEngine;
class Recorder;

// The shared player: four independent slots (0 settings test sounds, 1 model sounds and
// effects, 2 the learner's recording and answer sounds, 3 lesson clips). Each slot holds
// one decoded sound; the file itself is never kept open. GUI thread only.
//
// A file or memory load decodes only a first block and returns; the engine's decode worker
// decodes the rest while the clip already plays, so a clip starts as fast whatever its
// length. Damage found further on ends the clip there (one finished event, as at its end).
//
// The operations of the player component, by method:
//   status -> status()            stop -> stop()                close -> close()
//   load file -> loadFile()       load from memory -> loadMemory()
//   volume -> setVolume()         tempo -> setTempo()           play -> play()
//   load from recorder -> loadRecording()
//   waveform analysis -> analyseWaveform(), then the analysisStopped signal
//   waveform colours -> setWaveformColors()   waveform picture -> waveformPicture()
// The end of a clip raises finished(slot) once, on the GUI thread; the hub form connects
// finished(3) to its playback-done handler, which drives the repeat cycle. stop() and
// close() raise nothing. A sound that cannot be loaded leaves the slot idle; play() then
// does nothing and no event follows.
class Player : public QObject {
    Q_OBJECT

  public:
    static constexpr int kSlots = 4;
    enum Status { Idle = 0, Ready = 1, Playing = 2 };

    explicit Player(AudioEngine& engine, QObject* parent = nullptr);
    ~Player() override;

    int status(int slot) const;
    void stop(int slot);
    void close(int slot);
    // MP3, WAV, OGG or FLAC, told by content. False (slot idle) for a missing, empty,
    // corrupt or truncated file.
    bool loadFile(int slot, const QString& path);
    bool loadMemory(int slot, const QByteArray& bytes);
    bool loadPcm(int slot, const Pcm& pcm);  // e.g. speech
    bool loadRecording(int slot, const Recorder& recorder);
    void setVolume(int slot, int volume);   // 0..100, also while playing
    void setTempo(int slot, double tempo);  // -50..+50 percent, pitch kept; from the next play
    bool play(int slot);                    // returns at once

    // Of the sound as loaded (normal tempo): the announced length until the whole clip is
    // decoded, then the decoded one.
    qint64 durationMs(int slot) const;
    qint64 positionMs(int slot) const;  // output time played in the current run

    // Analyses the whole sound of the slot into width columns (<= 0: one column per 10 ms);
    // analysisStopped(slot, columns) follows on the GUI thread, also for an empty slot
    // (columns 0). A clip still decoding is analysed once its last block has arrived.
    void analyseWaveform(int slot, int width = 0);
    void setWaveformColors(int slot, const QColor& background, const QColor& line);
    // A picture of the last analysis of the slot in the slot's colours.
    QImage waveformPicture(int slot, int width, int height) const;
    QImage waveformPicture(int slot, int width, int height, const QColor& background,
                           const QColor& line) const;

    // Ends the clip of the slot now, as if it had played to the end (finished follows).
    void finishNow(int slot);

  signals:
    void finished(int slot);
    void analysisStopped(int slot, int width);

  private:
    struct Slot {
        std::shared_ptr<DecodedClip> sound;  // 44100 Hz stereo, maybe still arriving
        int volume = 100;
        double tempo = 0;
        bool started = false;
        bool played = false;  // since the last load
        Waveform waveform;
        std::optional<int> analysisWanted;  // width asked while the clip was decoding
        QColor background = Qt::black;
        QColor line = Qt::green;
    };
    static bool valid(int slot) { return slot >= 0 && slot < kSlots; }
    bool setSound(int slot, std::shared_ptr<DecodedClip> sound);
    void analyseNow(int slot, int width);
    void analyseIfDecoded(int slot);
    void onVoiceFinished(int voice);

    AudioEngine& engine_;
    std::array<Slot, kSlots> slots_;
};
