#pragma once

#include <QDialog>
#include <QFuture>
#include <QLabel>
#include <QTimer>
#include <memory>

class AudioEngine;
class ClipRoutine;
class Player;
class Recorder;
class Settings;
class ShellState;

// The hub form: the splash at start and the "about" box later, and for the whole run the owner of
// the settings object, the shell state, the shared player, the recorder and the clip routine.
// Finished clips reach it and it hands each one to the module showing through the shell state
// (the repeat cycle, the MP3 production, the read-and-translate conversion).
class TAboutForm : public QDialog {
    Q_OBJECT
  public:
    // Opens Config.ini in the program folder, applies the skin, starts the audio engine and
    // empties the Temp folder.
    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

    // Removes, on a worker, what writers killed mid-write left beside Config.ini, the library,
    // the backups and the exported files. Nothing reads those files: the main window starts it
    // once drawn. Once a run.
    void removeStaleFiles();
    void waitForStaleFiles();

    Settings& settings() { return *settings_; }
    ShellState& state() { return *state_; }
    Player& SoundPlay() { return *player_; }
    Recorder& SoundRecorder() { return *recorder_; }
    ClipRoutine& clips() { return *clips_; }
    AudioEngine& audio() { return *engine_; }

    // The playback-done routine: ignored unless the auto-play flag is set.
    void SoundRecorderSoundPlaybackDone();
    void Timer1Timer();

    // Where the hub is centred when it shows as the "about" box (the main window's work area).
    void setCentreOver(QWidget* area) { centreOver_ = area; }

    QTimer* timer1() { return &timer1_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<ShellState> state_;
    std::unique_ptr<AudioEngine> engine_;
    std::unique_ptr<Player> player_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<ClipRoutine> clips_;
    QLabel* sLabel1_;
    QLabel* sLabel6_;
    QTimer timer1_;
    QWidget* centreOver_ = nullptr;
    QFuture<void> staleFiles_;
    bool staleFilesStarted_ = false;
};
