#pragma once

#include "components/StudyFrame.h"
#include "frames/readtran/Mp3Conversion.h"

#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSlider;
class QToolButton;
class ReadAloud;
class TranslationClient;

// "阅读翻译": a two-pane text workbench. The learner loads or types a text, has it translated by
// the configured service, and hears any part of either pane read aloud, optionally kept as an
// MP3 in the output folder shared with the MP3 production frame.
class TReadTranFrame : public StudyFrame {
    Q_OBJECT
  public:
    explicit TReadTranFrame(FrameContext& context, QWidget* parent = nullptr);
    ~TReadTranFrame() override;

    static FrameTraits traits() { return {}; }

    void StartFrame() override;
    void closeFrame() override;

    // Handlers, as the controls and timers call them.
    void Timer1Timer();         // connection check
    void Timer2Timer();         // deferred translation
    void ConvertTimerTimer();   // the reading's sound to MP3
    void sSpeedButton1Click();  // swap the languages
    void sSpeedButton2Click();  // 打开文件夹
    void sSpeedButton3Click();  // 设置
    void sSpeedButton4Click();  // 翻  译
    void sSpeedButton5Click();  // 载 入
    void sSpeedButton6Click();  // 开 始
    void sSpeedButton7Click();  // 停 止
    void sCheckBox2Click();     // 转换MP3
    void sComboBox1Change();
    void sComboBox2Change();
    // Mouse press and release in a pane: 1 the source pane, 2 the target pane.
    void paneMouseDown(int pane);
    void paneMouseUp(int pane);

    // Frame state the tests look at.
    bool online() const { return online_; }
    bool selectionRequest() const { return selectionRequest_; }
    int selectionSource() const { return selectionSource_; }
    const QString& selectedText() const { return selectedText_; }
    const QString& outPath() const { return outPath_; }
    const QString& mp3Path() const { return mp3Path_; }
    bool converting() const { return converting_; }
    QTimer* timer(const QString& name);
    TranslationClient& client() { return *client_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    QLayout* buildTopRow();
    QLayout* buildReadRow();
    QWidget* buildOutputPanel();
    void setPaneFonts();
    void playbackDone();
    void readingEnded();
    void translated(const QString& text);
    void translationFailed(const QString& reason);
    void connectionChecked(bool reachable);
    void setTranslating(bool on);
    void setOutPath(const QString& folder);
    void showConversionResult(Mp3Conversion::Result result, const QString& soundName);

    QPlainTextEdit* sMemo1_;
    QPlainTextEdit* sMemo2_;
    QWidget* sPanel9_;
    QWidget* sPanel10_;
    QRadioButton* sRadioButton1_;
    QRadioButton* sRadioButton2_;
    QCheckBox* sCheckBox1_;
    QCheckBox* sCheckBox2_;
    QToolButton* sSpeedButton1_;
    QToolButton* sSpeedButton4_;
    QToolButton* sSpeedButton5_;
    QToolButton* sSpeedButton6_;
    QToolButton* sSpeedButton7_;
    QSlider* sTrackBar1_;
    QComboBox* sComboBox1_;
    QComboBox* sComboBox2_;
    QLabel* statusLabel_;
    QWidget* sPanel11_;
    QLineEdit* Edit_OutFile_;
    QTimer timer1_;
    QTimer timer2_;
    QTimer convertTimer_;

    TranslationClient* client_;
    ReadAloud* reader_;
    bool online_ = false;
    bool loading_ = false;
    bool selectionRequest_ = false;
    int selectionSource_ = 0;
    QString selectedText_;
    QString outPath_;
    QString mp3Path_;
    QString soundPath_;
    // The reading's sound waits in soundPath_ for the hub's playback-done to start ConvertTimer.
    bool soundReady_ = false;
    bool converting_ = false;
};
