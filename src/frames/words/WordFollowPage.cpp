/*
 * Lays out the follow-reading page. A white framed area holds the previous word, the current word
 * with a hidden tick beside it, the phonetic, the meaning and the next word. Below it is a row
 * with the position label and four tool buttons, then an empty recording area. The file only
 * builds widgets and keeps the panel heights in proportion; it connects no signals.
 */
#include "frames/words/WordFollowPage.h"

#include "components/PageLabels.h"
#include "components/StudyIcons.h"
#include "widgets/Fonts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Each tool button gets a text, a tooltip and a minimum size of 64 by 36.
QToolButton* tool(const char* name, const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setMinimumSize(64, 36);
    return b;
}

}  // namespace

WordFollowPage::WordFollowPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sTabSheet2"));
    previousWord = wordLabel("GD_YiXueLabel", spanishFont(18), this);
    word = wordLabel("GD_DispLabel", spanishFont(40, true), this);
    phonetic = wordLabel("GD_RomanLabel", spanishFont(22), this);
    meaning = wordLabel("GD_ChineseLabel", chineseFont(24), this);
    nextWord = wordLabel("GD_WeiXueLabel", spanishFont(18), this);
    // The previous and next words are greyed, so the current word stands out.
    for (QLabel* l : {previousWord, nextWord}) l->setStyleSheet(QStringLiteral("color: #6B7785;"));
    // The position label uses the page's own font, not a word font.
    position = wordLabel("GD_JSLabel", font(), this);
    mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("Image1"));
    mark->setPixmap(StudyIcons::answer(true));  // the same tick marks a word
    mark->setToolTip(QStringLiteral("已跟读"));
    // The tick starts hidden, and nothing in this file shows it.
    mark->hide();

    wordArea_ = new QFrame(this);
    wordArea_->setObjectName(QStringLiteral("sPanel11"));
    wordArea_->setStyleSheet(
        QStringLiteral("QFrame#sPanel11 { background: white; border: 1px solid #B8C6D8; }"));
    wordPanel_ = new QWidget(wordArea_);
    wordPanel_->setObjectName(QStringLiteral("LeaPanel"));
    meaningPanel_ = new QWidget(wordArea_);
    meaningPanel_->setObjectName(QStringLiteral("ChinesePanel"));
    // The stretches on both sides centre the word and its tick together.
    auto* wordLayout = new QHBoxLayout(wordPanel_);
    wordLayout->addStretch(1);
    wordLayout->addWidget(word);
    wordLayout->addWidget(mark);
    wordLayout->addStretch(1);
    auto* meaningLayout = new QVBoxLayout(meaningPanel_);
    meaningLayout->addWidget(meaning);
    auto* area = new QVBoxLayout(wordArea_);
    area->setContentsMargins(10, 6, 10, 6);
    area->addWidget(previousWord);
    area->addWidget(wordPanel_);
    area->addWidget(phonetic);
    area->addWidget(meaningPanel_);
    area->addWidget(nextWord);

    prior = tool("sSpeedButton15", QStringLiteral("◀ 上一个"), QStringLiteral("上一个"), this);
    next = tool("sSpeedButton16", QStringLiteral("下一个 ▶"), QStringLiteral("下一个"), this);
    markButton =
        tool("sSpeedButton17", QStringLiteral("✔ 标记"), QStringLiteral("标记，已跟读"), this);
    speak = tool("sSpeedButton18", QStringLiteral("发 音"), QStringLiteral("发音"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(position);
    buttons->addStretch(1);
    for (QToolButton* b : {prior, next, markButton, speak}) buttons->addWidget(b);

    recordingArea = new QWidget(this);
    recordingArea->setObjectName(QStringLiteral("RecordingArea"));
    // A layout created with recordingArea as its parent becomes that widget's layout, which the
    // next line relies on.
    new QVBoxLayout(recordingArea);
    recordingArea->layout()->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    // The word area takes all the spare height; the buttons and the recording area keep their
    // natural sizes.
    layout->addWidget(wordArea_, 1);
    layout->addLayout(buttons);
    layout->addWidget(recordingArea);
}

void WordFollowPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // For example, a word area 200 px high gives panels with a minimum height of 70 px.
    const int h = qRound(wordArea_->height() * 0.35);
    wordPanel_->setMinimumHeight(h);
    meaningPanel_->setMinimumHeight(h);
}
