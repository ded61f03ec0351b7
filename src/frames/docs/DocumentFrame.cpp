#include "frames/docs/DocumentFrame.h"

#include "store/Databases.h"
#include "widgets/Fonts.h"
#include "widgets/SkinManager.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kGrammar = QStringLiteral("Grammar");
constexpr int kItemRow = Qt::UserRole;
constexpr int kReadingWidth = 760;  // a comfortable line for Chinese with Spanish examples

// Reading styles for the documents: generous line height, headings set off, ruled tables.
const QString kDocumentStyle = QStringLiteral(
    "body { color: #1e2933; }"
    "h1 { font-size: 24px; color: #23425c; margin-bottom: 10px; }"
    "h2 { font-size: 21px; color: #23425c; margin-top: 6px; margin-bottom: 10px; }"
    "h3 { font-size: 18px; color: #2d5474; margin-top: 14px; margin-bottom: 6px; }"
    "p, li { line-height: 135%; margin-top: 4px; margin-bottom: 8px; }"
    "b, strong { color: #14344d; }"
    "table { border-collapse: collapse; margin-top: 6px; margin-bottom: 12px; }"
    "th { background-color: #e3ecf3; font-weight: bold; padding: 5px 12px; "
    "border: 1px solid #a9bccb; }"
    "td { padding: 5px 12px; border: 1px solid #c3d0da; }");

// A browser that keeps its text in a centred column of reading width.
class ReadingBrowser : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;

  protected:
    // Also called for the viewport's resizes: the margins follow the browser's own width, and
    // are set only when they change, or setting them would call this again without end.
    void resizeEvent(QResizeEvent* event) override {
        const int side = std::max(18, (width() - kReadingWidth) / 2);
        if (side != side_) {
            side_ = side;
            setViewportMargins(side, 14, side, 14);
        }
        QTextBrowser::resizeEvent(event);
    }

  private:
    int side_ = -1;
};

QToolButton* toolButton(const char* name, const QString& text, const QString& tip) {
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setMinimumSize(30, 26);
    return b;
}

}  // namespace

DocumentFrame::DocumentFrame(FrameContext& context, const Config& config, QWidget* parent)
    : StudyFrame(context, config.name, config.module, parent),
      config_(config),
      side_(new QWidget),
      bar_(toolButton("pnlGroupBarHotSpot", QStringLiteral("›"), QStringLiteral("显示目录"))),
      tree_(new QTreeWidget),
      view_(new ReadingBrowser) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    side_->setObjectName(QStringLiteral("pnlGroupBar"));
    auto* sideColumn = new QVBoxLayout(side_);
    sideColumn->setContentsMargins(0, 0, 4, 0);
    sideColumn->setSpacing(2);
    auto* tools = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("目录"));
    title->setFont(chineseFont(15, true));
    tools->addWidget(title);
    tools->addStretch(1);
    auto* collapse = toolButton("sSpeedButton1", QStringLiteral("－"), QStringLiteral("收起目录"));
    auto* expand = toolButton("sSpeedButton3", QStringLiteral("＋"), QStringLiteral("展开目录"));
    auto* hide = toolButton("sSpeedButton2", QStringLiteral("‹"), QStringLiteral("隐藏"));
    tools->addWidget(collapse);
    tools->addWidget(expand);
    tools->addWidget(hide);
    sideColumn->addLayout(tools);
    tree_->setObjectName(QStringLiteral("DocDirectoryTreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    tree_->setIndentation(19);
    tree_->setFont(chineseFont(15));
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Titles longer than the panel end in "…" (their tooltip holds the whole title) instead
    // of running out of sight.
    tree_->header()->setSectionResizeMode(QHeaderView::Stretch);
    tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree_->setTextElideMode(Qt::ElideRight);
    sideColumn->addWidget(tree_, 1);

    // The collapsed panel leaves a thin bar whose hot spot opens it again.
    bar_->setFixedWidth(12);
    bar_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    bar_->hide();

    view_->setObjectName(QStringLiteral("DBRichView1"));
    view_->setOpenLinks(false);
    view_->setFont(chineseFont(16));
    // A narrow table column must not split a Spanish word ("hach|e"): lines break between
    // words (and between Chinese characters) only.
    view_->setWordWrapMode(QTextOption::WordWrap);
    view_->document()->setDefaultStyleSheet(kDocumentStyle);
    view_->document()->setDocumentMargin(6);
    row->addWidget(side_);
    row->addWidget(bar_);
    row->addWidget(view_, 1);

    side_->setAttribute(Qt::WA_StyledBackground);
    applySkin();
    connect(&SkinManager::instance(), &SkinManager::changed, this, &DocumentFrame::applySkin);

    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { treeItemClicked(item); });
    connect(tree_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { treeItemClicked(item); });
    connect(collapse, &QToolButton::clicked, this, &DocumentFrame::sSpeedButton1Click);
    connect(expand, &QToolButton::clicked, this, &DocumentFrame::sSpeedButton3Click);
    connect(hide, &QToolButton::clicked, this, &DocumentFrame::sSpeedButton2Click);
    connect(bar_, &QToolButton::clicked, this, &DocumentFrame::showSidePanel);
}

void DocumentFrame::applySkin() {
    setStyleSheet(QStringLiteral("#pnlGroupBar { border-right: 1px solid %1; }"
                                 "#pnlGroupBarHotSpot { background: %1; border: none; }")
                      .arg(SkinManager::instance().borderColor().name()));
}

void DocumentFrame::resizeEvent(QResizeEvent* event) {
    // The contents grow with the window, so long section titles fit on a large screen.
    side_->setFixedWidth(std::clamp(event->size().width() / 4, 240, 340));
    StudyFrame::resizeEvent(event);
}

void DocumentFrame::StartFrame() {
    fillTree(DocOutline::build(DocOutline::read(kGrammar, config_.treeTable)));
    view_->setHtml(
        QStringLiteral("<p style=\"color:#7a8894\">请在左侧目录中选择要阅读的内容。</p>"));
    if (items_.isEmpty()) return;
    if (config_.startExpanded)
        sSpeedButton3Click();
    else
        sSpeedButton1Click();
}

void DocumentFrame::closeFrame() {
    Databases::instance().release(kGrammar);
}

void DocumentFrame::fillTree(const DocOutline::Tree& outline) {
    tree_->clear();
    items_.clear();
    const QIcon chapter = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon page = style()->standardIcon(QStyle::SP_FileIcon);
    for (int i = 0; i < outline.nodes.size(); ++i) items_ << nullptr;
    // Parents before children: each level is made from the one above.
    QList<int> pending = outline.roots;
    for (int root : outline.roots) {
        items_[root] = new QTreeWidgetItem(tree_, {outline.nodes[root].caption});
    }
    while (!pending.isEmpty()) {
        const int at = pending.takeFirst();
        QTreeWidgetItem* item = items_[at];
        const DocOutline::Node& node = outline.nodes[at];
        item->setData(0, kItemRow, at);
        item->setToolTip(0, node.caption);
        item->setData(0, Qt::UserRole + 1, node.level);
        item->setIcon(0, node.level < config_.documentLevel ? chapter : page);
        for (int child : node.children) {
            items_[child] = new QTreeWidgetItem(item, {outline.nodes[child].caption});
            pending << child;
        }
    }
}

void DocumentFrame::treeItemClicked(QTreeWidgetItem* item) {
    if (!item) return;
    const int level = item->data(0, Qt::UserRole + 1).toInt();
    // Chapters above the document level load nothing: the page in view stays.
    if (level >= config_.documentLevel) {
        const QString text = DocOutline::document(kGrammar, config_.docTable, item->text(0));
        // An entry without a document leaves the view empty.
        if (text.isEmpty())
            view_->clear();
        else
            view_->setHtml(text);
    }
    view_->verticalScrollBar()->setValue(0);
}

bool DocumentFrame::showDocument(const QString& title) {
    for (QTreeWidgetItem* item : std::as_const(items_)) {
        if (!item || item->text(0) != title) continue;
        if (item->data(0, Qt::UserRole + 1).toInt() < config_.documentLevel) continue;
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
        tree_->setCurrentItem(item);
        tree_->scrollToItem(item);
        treeItemClicked(item);
        return true;
    }
    return false;
}

void DocumentFrame::sSpeedButton1Click() {
    QTreeWidgetItem* selected = tree_->currentItem();
    tree_->collapseAll();
    if (selected) {
        // Only the way to the selected entry and its first level stay open.
        for (QTreeWidgetItem* up = selected->parent(); up; up = up->parent()) up->setExpanded(true);
        selected->setExpanded(true);
    }
    tree_->setFocus();
}

void DocumentFrame::sSpeedButton3Click() {
    tree_->expandAll();
    tree_->setFocus();
}

void DocumentFrame::sSpeedButton2Click() {
    side_->hide();
    bar_->show();
}

void DocumentFrame::showSidePanel() {
    bar_->hide();
    side_->show();
}
