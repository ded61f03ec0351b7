#pragma once

#include "frames/games/GameFrameBase.h"
#include "frames/games/LinkSets.h"

class GameTile;
class LinkCanvas;
class QFrame;

// 单词连线: the lesson in sets of up to 7, words on the left and their meanings on the right in
// another order; a right link draws a line between them. A set fully linked brings the next
// set, the last one wins the lesson; time up loads the lesson again.
class TGameFrame2 : public GameFrameBase {
    Q_OBJECT
  public:
    explicit TGameFrame2(FrameContext& context, QWidget* parent = nullptr);

    void StartFrame() override;
    // Load (Timer1), deal a set (Timer2), next set (Timer3, 1.5 s after a set) and the lesson
    // done (Timer5, 1.5 s after the last link).
    void Timer1Timer() override;
    void Timer2Timer();
    void Timer3Timer();
    void Timer5Timer();
    // A click on the icon or the text of row n (1..7 words, 8..14 meanings).
    void LabText_Click(int n);

    const LinkSets& sets() const { return sets_; }
    GameTile* row(int n) const { return rows_.value(n - 1); }
    LinkCanvas* canvas() const { return canvas_; }

  protected:
    void showIcons(bool on) override;

  private:
    QFrame* column(const char* name, const char* gridName, int first);
    void showRows();
    void DrawLinks();

    LinkSets sets_;
    QList<GameTile*> rows_;
    LinkCanvas* canvas_;
    QTimer timer2_, timer3_, timer5_;
};
