/*
 * Builds the word-by-word page on top of the shared drill page. It adds a red, centred prompt
 * label and a stacked widget of three button pages whose indices 0..2 match the ButtonPage enum.
 * Both go into pageLayout_, between the white word area and the bottom row.
 */
#include "frames/words/WordByWordPage.h"

#include "widgets/Fonts.h"

namespace {

// Each big button gets a minimum size of 120 by 40 and a bold 16-point Chinese font.
QToolButton* bigButton(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(caption));
    b->setMinimumSize(120, 40);
    QFont f = chineseFont(16, true);
    b->setFont(f);
    return b;
}

// Stretches on both sides centre the buttons, 40 px apart; each button is reparented to the new
// page.
QWidget* buttonPage(const char* name, std::initializer_list<QToolButton*> buttons,
                    QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QLatin1String(name));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(40);
    layout->addStretch(1);
    for (QToolButton* b : buttons) {
        b->setParent(page);
        layout->addWidget(b);
    }
    layout->addStretch(1);
    return page;
}

}  // namespace

WordByWordPage::WordByWordPage(QWidget* parent)
    : WordDrillPage({"sTabSheet3", "ZC", "sPanel49", "sPanel50", "sPanel54", "sSpeedButton11"},
                    parent) {
    prompt = new QLabel(this);
    prompt->setObjectName(QStringLiteral("sLabel7"));
    prompt->setFont(chineseFont(18));
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setStyleSheet(QStringLiteral("color: #B03A2E;"));

    remembered = bigButton("sSpeedButton6", "记 得", this);
    forgotten = bigButton("sSpeedButton7", "不记得", this);
    right = bigButton("sSpeedButton8", "正 确", this);
    wrong = bigButton("sSpeedButton9", "错 误", this);
    next = bigButton("sSpeedButton10", "下一个", this);
    buttonPages = new QStackedWidget(this);
    buttonPages->setObjectName(QStringLiteral("sPageControl2"));
    // The order of insertion fixes the indices that showButtons uses: asking, then confirming,
    // then studying.
    buttonPages->addWidget(buttonPage("sTabSheet6", {remembered, forgotten}, buttonPages));
    buttonPages->addWidget(buttonPage("sTabSheet7", {right, wrong}, buttonPages));
    buttonPages->addWidget(buttonPage("sTabSheet8", {next}, buttonPages));

    pageLayout_->setSpacing(8);
    pageLayout_->addWidget(prompt);
    pageLayout_->addWidget(buttonPages);
}
