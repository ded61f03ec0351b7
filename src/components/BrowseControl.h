#pragma once

#include <QObject>
#include <QString>
#include <functional>

class BrowsePage;
class FullScreenWindow;
class WordSettingsStrip;
class WorkingTable;
struct FrameContext;

// What the reading frames' browse pages do alike: the grid follows the working table and moves
// it when clicked, the reading buttons' states, the automatic reading's start and stop, and the
// full-screen window that mirrors the page. The frames keep their own handlers (sBitBtn1Click …)
// and call these; what differs (the texts shown, the clip routine, the cycle) stays with them.
class BrowseControl : public QObject {
    Q_OBJECT
  public:
    // browseShowing: whether the browse page is the frame's page on show.
    BrowseControl(FrameContext& context, WorkingTable& table, BrowsePage& page,
                  WordSettingsStrip& strip, std::function<bool()> browseShowing, QObject* parent);

    // The buttons as a lesson's first item is shown, with the full-screen window's lesson name.
    void showAtLoad();
    // After a move: the full-screen window, the buttons and the grid follow the table.
    void showOnMove();
    void setNavigation();
    void setAutoPlayControls(bool playing);
    // "播 放" and "停 止" without the frame's own part (the cycle, the speak timer).
    void enterAutoPlay();
    void stopAutoPlay();
    void prior();
    void next();
    // A lesson picked while reading automatically stops the reading (through the full-screen
    // window when it shows).
    void stopForNewLesson(const std::function<void()>& stop);

    void focus();
    void showFullScreen();
    void showOnFullScreen(bool withLesson);
    FullScreenWindow* fullScreen() const;
    bool fullScreenShowing() const;
    QString fullScreenPosition() const;

    // A grid row clicked: the table moves to it, or, when it was the last row clicked,
    // rowClickedAgain is sent.
    void clickRow(int row);

  signals:
    // The row already current was clicked again: the frame speaks it.
    void rowClickedAgain();

  private:
    void selectCurrentRow();

    FrameContext& context_;
    WorkingTable& table_;
    BrowsePage& page_;
    WordSettingsStrip& strip_;
    std::function<bool()> browseShowing_;
    int lastClickedRow_ = 0;
    bool syncingGrid_ = false;
};
