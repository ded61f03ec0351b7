#pragma once

#include <QDialog>

class OtherSettingsPage;
class Player;
class QComboBox;
class QRadioButton;
class QSlider;
class QToolButton;
class QPushButton;
class Settings;

// "系统设置": the voice of each language with a speed to try it at (a preview that stores
// nothing), and a page "其他" with the program's own settings, stored by "确 定" only.
class TSystemSetForm : public QDialog {
    Q_OBJECT
  public:
    TSystemSetForm(Settings& settings, Player& player, QWidget* parent = nullptr);

    // Test sounds: 0 Spanish (Data\Spa.mp3), 1 Chinese (Data\Chi.mp3), in player slot 0.
    void sSpeedButton1Click() { playTest(0); }
    void sSpeedButton2Click() { playTest(1); }

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void playTest(int language);

    Settings& settings_;
    Player& player_;
    QSlider* speed_[2];
    QComboBox* voice_[2];
    QRadioButton* active_[2];
    QRadioButton* sapi_[2];
    QPushButton* cancel_;
    OtherSettingsPage* other_;
};
