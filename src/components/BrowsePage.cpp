/*
 * Builds the browse page widgets in a fixed layout: grid, large text, meaning, then a row of the
 * position label and the reading buttons. The object names are set on every widget. Double clicks
 * on either text panel turn into one signal. Column widths are recomputed from the given shares on
 * each resize.
 */
#include "components/BrowsePage.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {

// Every reading button shares one minimum size; the caption is UTF-8 text.
QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(84, 30);
    return b;
}

QFrame* textPanel(const char* name, QLabel* label, int margin, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    // The selector names the panel, so only the panel itself is painted white. The label inside,
    // also a `QFrame`, does not match.
    panel->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: white; }").arg(QLatin1String(name)));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, margin, 16, margin);
    layout->addWidget(label);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setToolTip(QStringLiteral("双击全屏模式"));
    return panel;
}

}  // namespace

BrowsePage::BrowsePage(const Look& look, QWidget* parent)
    : QWidget(parent), shares_(look.columnShares) {
    setObjectName(QStringLiteral("sTabSheet1"));
    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("DBGridEh1"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(look.wrapGrid);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->horizontalHeader()->setStretchLastSection(false);

    text = new QLabel(this);
    text->setObjectName(QStringLiteral("LL_DispLabel"));
    text->setFont(look.spanish);
    meaning = new QLabel(this);
    meaning->setObjectName(QStringLiteral("LL_ChineseLabel"));
    meaning->setFont(look.chinese);
    QFrame* textArea = textPanel("sPanel28", text, look.textMargin, this);
    QFrame* meaningArea = textPanel("sPanel29", meaning, look.textMargin, this);
    // The filter sits only on these four widgets, so a double click on a label or on the margin
    // around it counts the same.
    for (QWidget* w : {static_cast<QWidget*>(text), static_cast<QWidget*>(meaning),
                       static_cast<QWidget*>(textArea), static_cast<QWidget*>(meaningArea)})
        w->installEventFilter(this);

    position = new QLabel(this);
    position->setObjectName(QStringLiteral("LL_JSPanel"));
    position->setAlignment(Qt::AlignCenter);
    position->setMinimumWidth(70);
    position->setFrameShape(QFrame::StyledPanel);

    play = button("sBitBtn1", "播 放", this);
    pauseButton = button("sBitBtn2", "暂 停", this);
    // The pause button is created and placed in the row but kept hidden.
    pauseButton->hide();
    stop = button("sBitBtn3", "停 止", this);
    prior = button("sBitBtn4", "上一个", this);
    next = button("sBitBtn5", "下一个", this);
    fullScreen = new QToolButton(this);
    fullScreen->setObjectName(QStringLiteral("sSpeedButton5"));
    fullScreen->setText(QStringLiteral("全屏"));
    fullScreen->setMinimumSize(60, 30);

    // The row is kept in `buttons_` so that `addButton` can append a frame's own buttons after
    // full screen.
    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(6);
    buttons_->addWidget(position);
    buttons_->addStretch(1);
    for (QWidget* w : {static_cast<QWidget*>(play), static_cast<QWidget*>(pauseButton),
                       static_cast<QWidget*>(stop), static_cast<QWidget*>(prior),
                       static_cast<QWidget*>(next), static_cast<QWidget*>(fullScreen)})
        buttons_->addWidget(w);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    // The grid, text and meaning take the page's height in shares of 5:3:2; the button row keeps
    // its natural height.
    layout->addWidget(grid, 5);
    layout->addWidget(textArea, 3);
    layout->addWidget(meaningArea, 2);
    layout->addLayout(buttons_);
}

QPushButton* BrowsePage::addButton(const char* name, const char* caption) {
    QPushButton* b = button(name, caption, this);
    buttons_->addWidget(b);
    return b;
}

void BrowsePage::fitColumns() {
    // For example, a grid 657 wide leaves 600, and a share of 0.25 gives that column 150.
    const int width = grid->width() - 57;
    // With no width yet, no model, or fewer columns than shares, the widths are left as they are;
    // a later resize or call fits them.
    if (width <= 0 || !grid->model() || grid->model()->columnCount() < shares_.size()) return;
    for (int c = 0; c < shares_.size(); ++c) grid->setColumnWidth(c, qRound(width * shares_[c]));
}

void BrowsePage::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, so the grid already has its new width when the columns are
    // fitted.
    QWidget::resizeEvent(event);
    fitColumns();
}

bool BrowsePage::eventFilter(QObject* watched, QEvent* event) {
    // Every watched widget is a text area, so any double click means full screen. It is consumed,
    // so the labels do nothing else with it.
    if (event->type() == QEvent::MouseButtonDblClick) {
        emit textAreaDoubleClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
