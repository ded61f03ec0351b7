/*
 * Builds the recall page: three click-to-uncover labels in a white area, a prompt line, a stack of
 * three button pages, and a bottom row of counters and buttons. The labels report mouse releases
 * through the event filter as wordClicked, phoneticClicked and meaningClicked. What gets revealed
 * is left to whoever listens; RecallDrill, per the header. showPrompt changes the prompt text and
 * the visible button page in one call, and setDone and resetCounters write the counter captions.
 */
#include "frames/words/ReviewRecallPage.h"

#include "components/PageLabels.h"
#include "widgets/Fonts.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A hidden text the learner uncovers by clicking: an outlined box until it shows its text.
QLabel* revealLabel(const char* name, const QFont& font, const QString& tip, int minHeight,
                    QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setMinimumHeight(minHeight);
    l->setCursor(Qt::PointingHandCursor);
    l->setToolTip(tip);
    // The rule is scoped by the same name string given to setObjectName above, so the dashed box
    // styles only this label. Changing one of the two without the other drops the style.
    l->setStyleSheet(QStringLiteral("QLabel#%1 { border: 1px dashed #A9BCD0; background: #F7FAFD;"
                                    " border-radius: 4px; }")
                         .arg(QLatin1String(name)));
    return l;
}

}  // namespace

ReviewRecallPage::ReviewRecallPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sTabSheet1"));
    word = revealLabel("HX_DispLabel", spanishFont(40, true), QStringLiteral("点击查看单词"), 90,
                       this);
    phonetic =
        revealLabel("HX_RomanLabel", spanishFont(22), QStringLiteral("点击查看音标"), 48, this);
    meaning =
        revealLabel("HX_ChineseLabel", chineseFont(26), QStringLiteral("点击查看词意"), 80, this);
    // QLabel has no clicked signal, so clicks on the three boxes reach this page only through
    // these filters and eventFilter.
    for (QLabel* l : {word, phonetic, meaning}) l->installEventFilter(this);

    QFrame* area = whiteArea(QStringLiteral("sPanel49"), this);
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(40, 16, 40, 16);
    areaLayout->setSpacing(14);
    // Stretches of weight 1 above and below, with the labels at 3, 1 and 3, keep the boxes
    // centred. Word and meaning get three times the spare height the phonetic box gets, on top of
    // their minimum heights of 90, 80 and 48.
    areaLayout->addStretch(1);
    areaLayout->addWidget(word, 3);
    areaLayout->addWidget(phonetic, 1);
    areaLayout->addWidget(meaning, 3);
    areaLayout->addStretch(1);

    prompt = new QLabel(this);
    prompt->setObjectName(QStringLiteral("sLabel7"));
    prompt->setFont(chineseFont(16, true));
    prompt->setStyleSheet(QStringLiteral("color: #1F5FA8;"));

    buttons = new QStackedWidget(this);
    buttons->setObjectName(QStringLiteral("sPageControl2"));
    // The pages are added below in the order none, judge, study, so indexes 0, 1 and 2 match the
    // buttonPage values that showPrompt takes.
    auto* none = new QWidget(buttons);
    none->setObjectName(QStringLiteral("sTabSheet6"));
    auto* judge = new QWidget(buttons);
    judge->setObjectName(QStringLiteral("sTabSheet7"));
    auto* study = new QWidget(buttons);
    study->setObjectName(QStringLiteral("sTabSheet8"));
    right = pageButton(QStringLiteral("sSpeedButton8"), QStringLiteral("正 确"), judge);
    wrong = pageButton(QStringLiteral("sSpeedButton9"), QStringLiteral("错 误"), judge);
    next = pageButton(QStringLiteral("sSpeedButton10"), QStringLiteral("下一个"), study);
    auto* judgeRow = new QHBoxLayout(judge);
    judgeRow->setContentsMargins(0, 0, 0, 0);
    judgeRow->addWidget(right);
    judgeRow->addWidget(wrong);
    auto* studyRow = new QHBoxLayout(study);
    studyRow->setContentsMargins(0, 0, 0, 0);
    studyRow->addStretch(1);
    studyRow->addWidget(next);
    for (QWidget* page : {none, judge, study}) buttons->addWidget(page);

    speak = pageButton(QStringLiteral("sSpeedButton11"), QStringLiteral("发 音"), this);
    saveWord = pageButton(QStringLiteral("sSpeedButton5"), QStringLiteral("存到用户词库"), this);
    done = counterLabel(QStringLiteral("HX_JSLabel"), QStringLiteral("完成:"), this);
    count = counterLabel(QStringLiteral("HX_RecCount_Label"), QStringLiteral("总共:"), this);

    // The counters sit at the left, and the stretch pushes the button stack and the speak and save
    // buttons to the right edge.
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->addWidget(done);
    bottom->addWidget(count);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    bottom->addWidget(speak);
    bottom->addWidget(saveWord);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(8);
    layout->addWidget(area, 1);
    layout->addWidget(prompt);
    layout->addLayout(bottom);
}

// The prompt text and the button page are set in the same call, so a new prompt always arrives
// with the buttons chosen for it.
void ReviewRecallPage::showPrompt(const QString& text, int buttonPage) {
    prompt->setText(text);
    buttons->setCurrentIndex(buttonPage);
}

void ReviewRecallPage::clearLabels() {
    for (QLabel* l : {word, phonetic, meaning}) l->clear();
}

// For example, setDone(7) shows "完成:7", and resetCounters puts back the bare caption with no
// number.
void ReviewRecallPage::setDone(int value) {
    done->setText(QStringLiteral("完成:%1").arg(value));
}

void ReviewRecallPage::resetCounters() {
    done->setText(QStringLiteral("完成:"));
    count->setText(QStringLiteral("总共:"));
}

// Only a mouse button release counts, whichever button it is, and each label maps to its own
// signal. The event is still passed on to QWidget::eventFilter, so it is not consumed here.
bool ReviewRecallPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == word) emit wordClicked();
        if (watched == meaning) emit meaningClicked();
        if (watched == phonetic) emit phoneticClicked();
    }
    return QWidget::eventFilter(watched, event);
}
