#include "frames/sentences/SentenceBrowsePage.h"

#include "widgets/Fonts.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(84, 30);
    return b;
}

QFrame* textPanel(const char* name, QLabel* label, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: white; }").arg(QLatin1String(name)));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->addWidget(label);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setToolTip(QStringLiteral("双击全屏模式"));
    return panel;
}

}  // namespace

SentenceBrowsePage::SentenceBrowsePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sTabSheet1"));
    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("DBGridEh1"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->horizontalHeader()->setStretchLastSection(false);

    sentence = new QLabel(this);
    sentence->setObjectName(QStringLiteral("LL_DispLabel"));
    sentence->setFont(spanishFont(24));
    meaning = new QLabel(this);
    meaning->setObjectName(QStringLiteral("LL_ChineseLabel"));
    meaning->setFont(chineseFont(24, true));
    QFrame* sentencePanel = textPanel("sPanel28", sentence, this);
    QFrame* meaningPanel = textPanel("sPanel29", meaning, this);
    for (QWidget* w : {static_cast<QWidget*>(sentence), static_cast<QWidget*>(meaning),
                       static_cast<QWidget*>(sentencePanel), static_cast<QWidget*>(meaningPanel)})
        w->installEventFilter(this);

    position = new QLabel(this);
    position->setObjectName(QStringLiteral("LL_JSPanel"));
    position->setAlignment(Qt::AlignCenter);
    position->setMinimumWidth(70);
    position->setFrameShape(QFrame::StyledPanel);

    play = button("sBitBtn1", "播 放", this);
    pauseButton = button("sBitBtn2", "暂 停", this);
    pauseButton->hide();
    stop = button("sBitBtn3", "停 止", this);
    prior = button("sBitBtn4", "上一个", this);
    next = button("sBitBtn5", "下一个", this);
    fullScreen = new QToolButton(this);
    fullScreen->setObjectName(QStringLiteral("sSpeedButton5"));
    fullScreen->setText(QStringLiteral("全屏"));
    fullScreen->setMinimumSize(60, 30);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(position);
    buttons->addStretch(1);
    for (QWidget* w : {static_cast<QWidget*>(play), static_cast<QWidget*>(pauseButton),
                       static_cast<QWidget*>(stop), static_cast<QWidget*>(prior),
                       static_cast<QWidget*>(next), static_cast<QWidget*>(fullScreen)})
        buttons->addWidget(w);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(grid, 5);
    layout->addWidget(sentencePanel, 3);
    layout->addWidget(meaningPanel, 2);
    layout->addLayout(buttons);
}

void SentenceBrowsePage::fitColumns() {
    const int width = grid->width() - 57;
    if (width <= 0 || !grid->model() || grid->model()->columnCount() < 2) return;
    grid->setColumnWidth(0, qRound(width * 0.5));
    grid->setColumnWidth(1, qRound(width * 0.5));
}

void SentenceBrowsePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitColumns();
}

bool SentenceBrowsePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        emit textAreaDoubleClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
