#pragma once

#include "components/FullScreenHost.h"
#include "components/RepeatCycle.h"

#include <QObject>
#include <QString>
#include <functional>

class BrowsePage;
class FullScreenWindow;
class QTimer;
class WordSettingsStrip;
class WorkingTable;
struct FrameContext;

// What the reading frames' browse pages do alike: the grid follows the working table and moves
// it when clicked, the big texts and the position, the reading buttons' states, the automatic
// reading cycle with its start and stop, the speak delay after a manual move, and the
// full-screen window that mirrors the page (this is its host). What differs (the texts shown,
// the clip routine, the cycle's section and counts) is handed in by the frame.
class BrowseControl : public QObject, public FullScreenHost {
    Q_OBJECT
  public:
    struct Reading {
        QString section;  // the cycle's section of Config.ini
        RepeatCycle::Counts counts;
        // The frame's clip routine: 0 Spanish, 1 Chinese; true when a clip started.
        std::function<bool(int voice)> speak;
        // Whether the browse page is the frame's page on show.
        std::function<bool()> browseShowing;
    };
    // speakTimer: the frame's Speak_Timer (the Spanish clip after a manual move). The cycle's
    // timers are children of owner.
    BrowseControl(FrameContext& context, WorkingTable& table, BrowsePage& page,
                  WordSettingsStrip& strip, QTimer& speakTimer, Reading reading, QObject* owner);

    RepeatCycle& cycle() { return *cycle_; }

    // The current item's texts and the position "n/m", on the page and the full-screen window.
    void showItem(const QString& text, const QString& meaning);
    // The buttons as a lesson's first item is shown, with the full-screen window's lesson name.
    void showAtLoad();
    // After a move: the full-screen window, the buttons and the grid follow the table; while no
    // cycle runs the new item is spoken after half a second.
    void showOnMove();
    void setNavigation();
    void setAutoPlayControls(bool playing);

    // "播 放": a clip playing or about to play by hand is cut off, the cycle starts.
    void play();
    // "停 止": the cycle ends, the buttons and the strip return, the clip stops.
    void stop();
    void prior();  // 上一个
    void next();   // 下一个
    // A lesson picked while reading automatically stops the reading (through the full-screen
    // window when it shows).
    void stopForNewLesson();

    void focus();
    void showFullScreen();
    FullScreenWindow* fullScreen() const;
    bool fullScreenShowing() const;

    // A grid row clicked (mouse press): the row already current is spoken at once; another row
    // becomes current and is spoken through the move.
    void clickRow(int row);

    // FullScreenHost
    QString fullScreenLesson() const override;
    QString fullScreenText() const override;
    QString fullScreenMeaning() const override;
    QString fullScreenPosition() const override;
    bool isLastRecord() const override;
    void pressPlay() override;
    void pressStop() override { stop(); }
    void pressPrior() override { prior(); }
    void pressNext() override { next(); }
    void goFirst() override;
    void speakCurrent() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void selectCurrentRow();
    void showOnFullScreen(bool withLesson);
    void speakNow();

    FrameContext& context_;
    WorkingTable& table_;
    BrowsePage& page_;
    WordSettingsStrip& strip_;
    QTimer& speakTimer_;
    Reading reading_;
    RepeatCycle* cycle_;
    bool syncingGrid_ = false;
};

// The browse page's handlers under the names the frames give them.
class BrowseCommands {
  public:
    void sBitBtn1Click() { browsing_->play(); }   // 播 放
    void sBitBtn3Click() { browsing_->stop(); }   // 停 止
    void sBitBtn4Click() { browsing_->prior(); }  // 上一个
    void sBitBtn5Click() { browsing_->next(); }   // 下一个
    void gridRowClicked(int row) { browsing_->clickRow(row); }
    RepeatCycle& cycle() { return browsing_->cycle(); }

  protected:
    ~BrowseCommands() = default;
    BrowseControl* browsing_ = nullptr;
};
