#pragma once

#include <QString>

// What the full-screen window needs of the frame whose browse page it shows (the word learning
// frame and the sentence reading frame).
class FullScreenHost {
  public:
    virtual ~FullScreenHost() = default;

    virtual QString fullScreenLesson() const = 0;    // SelLessonLabel
    virtual QString fullScreenText() const = 0;      // LL_DispLabel
    virtual QString fullScreenMeaning() const = 0;   // LL_ChineseLabel
    virtual QString fullScreenPosition() const = 0;  // "n/m"
    virtual bool isLastRecord() const = 0;

    virtual void pressPlay() = 0;   // sBitBtn1
    virtual void pressStop() = 0;   // sBitBtn3
    virtual void pressPrior() = 0;  // sBitBtn4
    virtual void pressNext() = 0;   // sBitBtn5
    virtual void goFirst() = 0;
    virtual void speakCurrent() = 0;  // the clip routine, Spanish voice
};
