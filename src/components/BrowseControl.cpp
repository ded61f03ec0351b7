/*
 * Keeps a reading frame's browse page and the full-screen window in step with the working table.
 * Grid clicks and the navigation buttons move the table. The frame reacts to each move by calling
 * `showItem` and `showOnMove`, which reselect the grid row and may start a delayed clip. `play`
 * hands control to a `RepeatCycle`, which speaks and advances the table through the callbacks
 * given here. `stop` returns the buttons and ends the clip. While the full-screen window shows, it
 * receives the texts and the focus, and it can drive the same commands as its host.
 */
#include "components/BrowseControl.h"

#include "components/BrowsePage.h"
#include "components/ClipRoutine.h"
#include "components/FrameContext.h"
#include "components/ShellHost.h"
#include "components/ShellState.h"
#include "components/WordSettingsStrip.h"
#include "store/WorkingTable.h"

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTimer>

BrowseControl::BrowseControl(FrameContext& context, WorkingTable& table, BrowsePage& page,
                             WordSettingsStrip& strip, QTimer& speakTimer, Reading reading,
                             QObject* owner)
    : QObject(owner),
      context_(context),
      table_(table),
      page_(page),
      strip_(strip),
      speakTimer_(speakTimer),
      reading_(std::move(reading)) {
    // The cycle gets the frame's speak routine, the table's last-record test, the next and first
    // moves, this object's `stop`, and the page-on-show test, in that order.
    cycle_ = new RepeatCycle(
        owner, context.settings, context.state, reading_.section, reading_.counts,
        {reading_.speak, [this] { return table_.isLast(); }, [this] { table_.next(); },
         [this] { table_.first(); }, [this] { stop(); }, reading_.browseShowing});
    // Clicks are taken at the press, before the view moves its current row, so a click knows
    // whether its row was already the current one.
    page_.grid->viewport()->installEventFilter(this);
    // `syncingGrid_` is set while `selectCurrentRow` moves the grid, so a row change made by the
    // code does not move the table a second time. Grid rows count from 0, table records from 1.
    connect(page_.grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!syncingGrid_ && current.isValid()) table_.moveTo(current.row() + 1);
            });
    connect(page_.play, &QPushButton::clicked, this, &BrowseControl::play);
    connect(page_.stop, &QPushButton::clicked, this, &BrowseControl::stop);
    connect(page_.prior, &QPushButton::clicked, this, &BrowseControl::prior);
    connect(page_.next, &QPushButton::clicked, this, &BrowseControl::next);
    connect(page_.fullScreen, &QToolButton::clicked, this, &BrowseControl::showFullScreen);
    connect(&page_, &BrowsePage::textAreaDoubleClicked, this, &BrowseControl::showFullScreen);
}

void BrowseControl::showItem(const QString& text, const QString& meaning) {
    page_.text->setText(text);
    page_.meaning->setText(meaning);
    page_.position->setText(fullScreenPosition());
}

void BrowseControl::showAtLoad() {
    page_.play->setEnabled(true);
    page_.play->show();
    page_.pauseButton->hide();
    page_.stop->setEnabled(false);
    page_.prior->setEnabled(false);
    page_.next->setEnabled(true);
    showOnFullScreen(true);
    focus();
    selectCurrentRow();
}

void BrowseControl::showOnMove() {
    showOnFullScreen(false);
    setNavigation();
    selectCurrentRow();
    // During automatic reading the cycle does the speaking, so only a manual move starts the
    // half-second delayed clip.
    if (!context_.state.autoPlay()) {
        speakTimer_.setInterval(500);
        speakTimer_.start();
    }
}

void BrowseControl::selectCurrentRow() {
    if (table_.isEmpty()) return;
    syncingGrid_ = true;
    // Record 3 of the table is grid row 2.
    const QModelIndex index = page_.grid->model()->index(table_.recNo() - 1, 0);
    page_.grid->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    page_.grid->scrollTo(index);
    syncingGrid_ = false;
}

void BrowseControl::setNavigation() {
    // Prior and next stay off throughout automatic reading. Otherwise, at record 1 of 5 only next
    // is on, and at 5 of 5 only prior is on.
    if (context_.state.autoPlay()) {
        page_.prior->setEnabled(false);
        page_.next->setEnabled(false);
        return;
    }
    page_.prior->setEnabled(table_.recNo() > 1);
    page_.next->setEnabled(table_.recNo() < table_.recordCount());
}

void BrowseControl::clickRow(int row) {
    if (table_.isEmpty() || row < 0 || row >= table_.recordCount()) return;
    // For example, a click on grid row 2 while record 3 is current replays that item. Any other
    // row moves the table, and the move's own handling speaks it.
    if (row + 1 == table_.recNo()) {
        speakNow();
        return;
    }
    table_.moveTo(row + 1);
}

bool BrowseControl::eventFilter(QObject* watched, QEvent* event) {
    // A quick second click arrives as a double click: it is a click like the first.
    const QEvent::Type type = event->type();
    if (watched == page_.grid->viewport() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = page_.grid->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid()) clickRow(index.row());
    }
    // The press is passed on, not consumed, so the view still selects and focuses the row.
    return QObject::eventFilter(watched, event);
}

void BrowseControl::speakNow() {
    speakTimer_.stop();  // a move's delayed clip would cut this one off
    reading_.speak(0);
}

void BrowseControl::setAutoPlayControls(bool playing) {
    page_.play->setEnabled(!playing);
    page_.stop->setEnabled(playing);
    strip_.setEnabled(!playing);
    // The full-screen window's menu is told too, so both places agree on whether the cycle runs.
    if (FullScreenWindow* f = fullScreen()) f->syncMenu(playing);
}

void BrowseControl::play() {
    // A clip started by hand is cut off; the player reports no end for it.
    context_.clips.stop();
    speakTimer_.stop();
    setAutoPlayControls(true);
    page_.prior->setEnabled(false);
    page_.next->setEnabled(false);
    focus();
    cycle_->start();
}

void BrowseControl::stop() {
    page_.play->setText(QStringLiteral("播 放"));
    // The auto-play flag is cleared before `setNavigation`, which reads it to turn prior and next
    // back on.
    context_.state.setAutoPlay(false);
    cycle_->stop();
    setAutoPlayControls(false);
    setNavigation();
    context_.clips.stop();
    focus();
}

void BrowseControl::prior() {
    table_.prior();
    setNavigation();
    focus();
}

void BrowseControl::next() {
    table_.next();
    setNavigation();
    focus();
}

void BrowseControl::stopForNewLesson() {
    if (!context_.state.autoPlay()) return;
    // While the full-screen window shows, the stop goes through it, so the window handles its own
    // stop command.
    if (fullScreenShowing()) {
        fullScreen()->stopCommand();
    } else {
        stop();
    }
}

void BrowseControl::focus() {
    // Focus goes to the full-screen window when it shows, otherwise to the grid, and only if the
    // browse page is the one on show.
    if (fullScreenShowing()) {
        fullScreen()->takeFocus();
    } else if (reading_.browseShowing()) {
        page_.grid->setFocus();
    }
}

FullScreenWindow* BrowseControl::fullScreen() const {
    return context_.host.fullScreen();
}

bool BrowseControl::fullScreenShowing() const {
    const FullScreenWindow* f = fullScreen();
    return f && f->isShowing();
}

void BrowseControl::showFullScreen() {
    if (FullScreenWindow* f = fullScreen()) f->showFor();
}

void BrowseControl::showOnFullScreen(bool withLesson) {
    if (!fullScreenShowing()) return;
    FullScreenWindow* f = fullScreen();
    // The lesson name changes only on load, so a move sends just the texts and the position.
    if (withLesson) f->setLesson(strip_.lessonLabel->text());
    f->setTexts(page_.text->text(), page_.meaning->text());
    f->setPosition(fullScreenPosition());
}

// ---- full-screen host ----------------------------------------------------------------------

QString BrowseControl::fullScreenLesson() const {
    return strip_.lessonLabel->text();
}

QString BrowseControl::fullScreenText() const {
    return page_.text->text();
}

QString BrowseControl::fullScreenMeaning() const {
    return page_.meaning->text();
}

QString BrowseControl::fullScreenPosition() const {
    // An empty table shows "1/0"; record 4 of 12 shows "4/12".
    return QStringLiteral("%1/%2")
        .arg(table_.isEmpty() ? 1 : table_.recNo())
        .arg(table_.recordCount());
}

bool BrowseControl::isLastRecord() const {
    return table_.isLast();
}

void BrowseControl::pressPlay() {
    // Play from the full-screen window is ignored while the browse page is hidden or the cycle
    // already runs.
    if (reading_.browseShowing() && page_.play->isEnabled()) play();
}

void BrowseControl::goFirst() {
    table_.first();
}

void BrowseControl::speakCurrent() {
    reading_.speak(0);
}
