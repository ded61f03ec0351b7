#pragma once

#include "frames/speaking/VoiceBoardFrame.h"

#include <QLabel>
#include <QList>
#include <QTableWidget>

// "西语音标": the sounds of Spanish on a board — single vowels, diphthongs, triphthongs and
// consonants, each a button with a fixed code (h01..h47). Choosing one plays its model with
// its waveform, shows its explanation and sample words (played on slot 2) and, for a
// consonant, up to five combination syllables (played on slot 3, no waveform).
class TVoiceFrame3 : public VoiceBoardFrame {
    Q_OBJECT
  public:
    struct Sound {
        const char* caption;
        int code;  // 1..47, shown as h01..h47
    };
    struct Group {
        const char* caption;
        QList<QList<Sound>> rows;
    };
    static const QList<Group>& groups();
    static bool isConsonant(int code) { return code >= 24 && code <= 47; }
    static FrameTraits traits();
    static constexpr int kCombinations = 5;

    explicit TVoiceFrame3(FrameContext& context, QWidget* parent = nullptr);

    void StartFrame() override;

    // Handlers, as the controls call them.
    void soundClick(int code, const QString& caption);  // a board button
    void sBitBtn1Click();                               // "朗 读"
    void sListView1Click(int row);                      // a sample word
    void combinationClick(int index);                   // 0..4, left to right

    int chosenCode() const { return chosenCode_; }
    QString chosenCaption() const { return chosenCaption_; }
    QPushButton* soundButton(const QString& caption) const;
    // Left to right: sSpeedButton75, 74, 73, 76, 77.
    const QList<QPushButton*>& combinationButtons() const { return combine_; }
    QTableWidget* samples() const { return samples_; }
    QLabel* captionPanel() const { return caption_; }

  private:
    QWidget* buildBoard();
    void layOut(QWidget* board);
    bool choose(int code, const QString& caption);
    void fillSamples(const QString& caption);
    void fillCombinations(int code, const QString& caption);

    QLabel* caption_ = nullptr;        // sPanel1
    QTableWidget* samples_ = nullptr;  // sListView1
    QList<QPushButton*> soundButtons_;
    QList<QPushButton*> combine_;
    std::vector<VoiceBook::Sample> sampleRows_;
    int chosenCode_ = 0;  // 0: nothing chosen yet
    QString chosenCaption_;
    int lastCode_ = 0;
};
