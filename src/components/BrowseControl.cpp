#include "components/BrowseControl.h"

#include "components/BrowsePage.h"
#include "components/ClipRoutine.h"
#include "components/FrameContext.h"
#include "components/ShellHost.h"
#include "components/ShellState.h"
#include "components/WordSettingsStrip.h"
#include "store/WorkingTable.h"

#include <QItemSelectionModel>

BrowseControl::BrowseControl(FrameContext& context, WorkingTable& table, BrowsePage& page,
                             WordSettingsStrip& strip, std::function<bool()> browseShowing,
                             QObject* parent)
    : QObject(parent),
      context_(context),
      table_(table),
      page_(page),
      strip_(strip),
      browseShowing_(std::move(browseShowing)) {
    connect(page_.grid, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { clickRow(index.row()); });
    connect(page_.grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!syncingGrid_ && current.isValid()) table_.moveTo(current.row() + 1);
            });
    connect(page_.fullScreen, &QToolButton::clicked, this, &BrowseControl::showFullScreen);
    connect(&page_, &BrowsePage::textAreaDoubleClicked, this, &BrowseControl::showFullScreen);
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
    lastClickedRow_ = table_.recNo();
    selectCurrentRow();
}

void BrowseControl::showOnMove() {
    showOnFullScreen(false);
    setNavigation();
    selectCurrentRow();
}

void BrowseControl::selectCurrentRow() {
    if (table_.isEmpty()) return;
    syncingGrid_ = true;
    const QModelIndex index = page_.grid->model()->index(table_.recNo() - 1, 0);
    page_.grid->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    page_.grid->scrollTo(index);
    syncingGrid_ = false;
}

void BrowseControl::setNavigation() {
    if (context_.state.autoPlay()) {
        page_.prior->setEnabled(false);
        page_.next->setEnabled(false);
        return;
    }
    page_.prior->setEnabled(table_.recNo() > 1);
    page_.next->setEnabled(table_.recNo() < table_.recordCount());
}

void BrowseControl::clickRow(int row) {
    if (row + 1 == lastClickedRow_) {
        emit rowClickedAgain();
        return;
    }
    lastClickedRow_ = row + 1;
    table_.moveTo(row + 1);
}

void BrowseControl::setAutoPlayControls(bool playing) {
    page_.play->setEnabled(!playing);
    page_.stop->setEnabled(playing);
    strip_.setEnabled(!playing);
    if (FullScreenWindow* f = fullScreen()) f->syncMenu(playing);
}

void BrowseControl::enterAutoPlay() {
    setAutoPlayControls(true);
    page_.prior->setEnabled(false);
    page_.next->setEnabled(false);
    focus();
}

void BrowseControl::stopAutoPlay() {
    page_.play->setText(QStringLiteral("播 放"));
    context_.state.setAutoPlay(false);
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

void BrowseControl::stopForNewLesson(const std::function<void()>& stop) {
    if (!context_.state.autoPlay()) return;
    if (fullScreenShowing()) {
        fullScreen()->stopCommand();
    } else {
        stop();
    }
}

void BrowseControl::focus() {
    if (fullScreenShowing()) {
        fullScreen()->takeFocus();
    } else if (browseShowing_()) {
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
    if (withLesson) f->setLesson(strip_.lessonLabel->text());
    f->setTexts(page_.text->text(), page_.meaning->text());
    f->setPosition(fullScreenPosition());
}

QString BrowseControl::fullScreenPosition() const {
    return QStringLiteral("%1/%2").arg(table_.recNo()).arg(table_.recordCount());
}
