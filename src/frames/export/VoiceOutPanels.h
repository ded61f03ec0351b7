#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>

// The controls of the MP3 production frame, laid out with their names and captions: the
// lesson strip (sPanel1), the item display (sPanel49), the options (sPanel43), the run row
// and the output location (sPanel5). The frame attaches the behaviour.
class VoiceOutPanels : public QWidget {
    Q_OBJECT
  public:
    explicit VoiceOutPanels(QWidget* parent = nullptr);

    QWidget* settingsPanel;  // sPanel1
    QLabel* lessonLabel;     // SelLessonLabel
    QRadioButton* words;     // sRadioButton1 "单词"
    QRadioButton* text;      // sRadioButton2 "课文"

    QWidget* displayPanel;  // sPanel49
    QWidget* wordLine;      // sPanel50
    QWidget* chineseLine;   // sPanel54
    QLabel* dispLabel;      // DispLabel
    QLabel* romanLabel;     // RomanLabel
    QLabel* chineseLabel;   // ChineseLabel

    QWidget* optionPanel;      // sPanel43
    QLabel* spanishCaption;    // sLabel2
    QSpinBox* spanishRepeats;  // sSpinEdit1
    QSpinBox* chineseRepeats;  // sSpinEdit2
    QSpinBox* pause;           // sSpinEdit3
    QCheckBox* speakChinese;   // sCheckBox1
    QCheckBox* randomOrder;    // sCheckBox2
    QCheckBox* writeLyrics;    // sCheckBox3
    QCheckBox* preciseStamps;  // lyric stamps with hundredths
    QSlider* speed;            // sTrackBar1
    QComboBox* order;          // sComboBox1
    QComboBox* format;         // sComboBox3
    QComboBox* lyricEncoding;  // sComboBox2
    QComboBox* parameters;     // sComboBox4

    QProgressBar* gauge;     // sGauge1
    QPushButton* startStop;  // sSpeedButton1
    QLabel* clock;           // sLabelFX2

    QWidget* locationPanel;     // sPanel5
    QLineEdit* outFile;         // Edit_OutFile
    QPushButton* openFolder;    // sSpeedButton2
    QPushButton* chooseFolder;  // sSpeedButton3

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildSettings();
    void buildDisplay();
    void buildOptions();
    QWidget* buildRun();
    void buildLocation();
};
