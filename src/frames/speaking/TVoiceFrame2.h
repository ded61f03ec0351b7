#pragma once

#include "frames/speaking/VoiceBoardFrame.h"

#include <QList>
#include <QRadioButton>

// "西语字母": the alphabet board. 29 letters (with CH, LL and Ñ) in three columns of ten, each
// letter in three cells — upper case, lower case, name — that all play the letter's model.
// The learner records and compares on the recording panel below the board.
class TVoiceFrame2 : public VoiceBoardFrame {
    Q_OBJECT
  public:
    struct Letter {
        const char* upper;
        const char* lower;
        const char* name;
    };
    // In board order, column by column.
    static const QList<Letter>& letters();
    static FrameTraits traits();

    explicit TVoiceFrame2(FrameContext& context, QWidget* parent = nullptr);

    void StartFrame() override;

    // Handlers, as the controls call them.
    void letterClick(const QString& upperCaption);  // any cell of a letter
    void sBitBtn1Click();                           // "朗 读"
    void sRadioButton1Click();                      // "真人女声"

    QString lastLetter() const { return lastLetter_; }
    // The cell of a letter (0 upper, 1 lower, 2 name), by its upper-case caption.
    QPushButton* cell(const QString& upper, int column) const;

  private:
    void buildBoard(QWidget* board);
    void layOut(QWidget* board);
    bool playLetter(const QString& caption);

    QRadioButton* female_ = nullptr;  // sRadioButton1
    QRadioButton* tts_ = nullptr;     // sRadioButton3, never selectable
    QList<QPushButton*> cells_;
    QString lastLetter_;  // lower case; empty until a letter is chosen
};
