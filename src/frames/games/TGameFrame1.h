#pragma once

#include "frames/games/GameFrameBase.h"
#include "frames/games/PairsRound.h"

#include <QPixmap>

class GameTile;
class PictureView;

// 单词拆图: 15 words and their meanings on 30 tiles over a picture; a right pair leaves the
// board and uncovers its part of the picture. All pairs within the time pass the round; time
// up deals the lesson again.
class TGameFrame1 : public GameFrameBase {
    Q_OBJECT
  public:
    explicit TGameFrame1(FrameContext& context, QWidget* parent = nullptr);

    void StartFrame() override;
    // Load (Timer1), deal (Timer2, a second after a load) and the pass message (Timer5, a
    // second after the last pair).
    void Timer1Timer() override;
    void Timer2Timer();
    void Timer5Timer();
    // A click on the icon or the text of tile n (1..30).
    void LabText_Click(int n);

    const PairsRound& round() const { return round_; }
    GameTile* tile(int n) const { return tiles_.value(n - 1); }
    // Whether clicks on the board count (a round is dealt and no load is pending).
    bool boardActive() const { return active_; }
    // The record number of the picture behind the board (0 before the first deal).
    int pictureRecord() const { return pictureRecord_; }

  protected:
    void showIcons(bool on) override;

  private:
    void resetBoard();
    void clearPick(int tile);
    void showPicture(int record);

    PairsRound round_;
    QList<GameTile*> tiles_;
    PictureView* picture_;
    QWidget* grid_;
    QTimer timer2_, timer5_;
    bool active_ = false;
    int pictureRecord_ = 0;
};
