#pragma once

#include "components/StudyFrame.h"
#include "frames/speaking/VoiceBook.h"

#include <QPushButton>

class QTextBrowser;
class RecordingPanel;

// What the alphabet and phonetics boards share: the pronunciation data, the model sound in
// player slot 1 with its waveform, the explanation view, "朗 读" and the recording panel in
// its comparison form (the learner's waveform under the model's, the 3.5 s automatic stop
// and the similarity figure).
class VoiceBoardFrame : public StudyFrame {
    Q_OBJECT
  public:
    static constexpr int kModelSlot = 1;
    static constexpr int kSampleSlot = 2;
    static constexpr int kCombineSlot = 3;

    VoiceBoardFrame(FrameContext& context, const QString& name, int module,
                    QWidget* parent = nullptr);

    // Frame start: the recording panel's devices, colours and preparation call.
    void StartFrame() override;
    // Leaving: the recording is dropped and slot 1 stopped.
    void closeFrame() override;

    RecordingPanel* recordingPanel() const { return panel_; }
    QPushButton* readButton() const { return readButton_; }  // sBitBtn1 "朗 读"
    QTextBrowser* explanation() const { return explanation_; }
    VoiceBook& book() { return book_; }

  protected:
    // Before a model plays: the model is what the next analysis draws, slot 1 is stopped and
    // the pictures are cleared — both for a new choice, the model's only for the same one.
    void prepareModel(bool sameChoice);
    // Plays the model in slot 1 and has its waveform drawn; an empty sound plays nothing.
    bool playModel(const QByteArray& sound);
    // Shows an explanation document (UTF-8 HTML); empty bytes clear the view.
    void showExplanation(const QByteArray& html);

    VoiceBook book_;
    RecordingPanel* panel_ = nullptr;
    QPushButton* readButton_ = nullptr;
    QTextBrowser* explanation_ = nullptr;
};
