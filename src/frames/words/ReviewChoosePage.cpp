/*
 * Builds the listen-and-choose page: a variant row with a hint switch above a white board holding
 * a prompt row, four option rows and a counter bar. The board has no layout of its own; its resize
 * events reach eventFilter, which gives the five rows equal heights above the fixed-height bar.
 * Option buttons emit optionClicked with their 0-based index, and the drill fills texts, pictures
 * and counters through the public members and helpers.
 */
#include "frames/words/ReviewChoosePage.h"

#include "components/PageLabels.h"
#include "components/StudyIcons.h"
#include "widgets/Fonts.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Letter i names the widgets and caption of option i, so index 0 is A and 3 is D.
const char* kLetters[] = {"A", "B", "C", "D"};

QLabel* named(QLabel* label, const QString& name) {
    label->setObjectName(name);
    return label;
}

}  // namespace

ReviewChoosePage::ReviewChoosePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sTabSheet2"));

    meaningVariant = new QRadioButton(QStringLiteral("选择词意"), this);
    meaningVariant->setObjectName(QStringLiteral("sRadioButton1"));
    // Choosing the meaning is the default variant, with the hint prompt shown.
    meaningVariant->setChecked(true);
    wordVariant = new QRadioButton(QStringLiteral("选择单词"), this);
    wordVariant->setObjectName(QStringLiteral("sRadioButton2"));
    showPrompt = new QCheckBox(QStringLiteral("提示内容"), this);
    showPrompt->setObjectName(QStringLiteral("sCheckBox3"));
    showPrompt->setChecked(true);
    auto* top = new QHBoxLayout;
    top->addWidget(meaningVariant);
    top->addWidget(wordVariant);
    top->addSpacing(24);
    top->addWidget(showPrompt);
    top->addStretch(1);

    QFrame* board = whiteArea(QStringLiteral("sPanel23"), this);
    // The page watches the board's resizes to place rows_ and bottom_ by hand.
    board->installEventFilter(this);
    board_ = board;

    rows_[0] = new QWidget(board);
    rows_[0]->setObjectName(QStringLiteral("sPanel_TS"));
    promptCaption = named(new QLabel(QStringLiteral("单词:"), rows_[0]), "sPanel_DispTS");
    promptCaption->setFont(chineseFont(16, true));
    promptCaption->setFixedWidth(64);
    promptCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    prompt = named(new QLabel(rows_[0]), "sLabel_TS");
    prompt->setWordWrap(true);
    prompt->setStyleSheet(QStringLiteral("color: #1F5FA8;"));
    keepPlaceWhenHidden(prompt);  // the caption stays at the left edge
    auto* promptRow = new QHBoxLayout(rows_[0]);
    promptRow->setContentsMargins(16, 2, 16, 2);
    promptRow->addWidget(promptCaption);
    promptRow->addWidget(prompt, 1);

    for (int i = 0; i < ListenChoose::kOptions; ++i) {
        const QString letter = QLatin1String(kLetters[i]);
        // rows_[0] is the prompt row, so option i sits in rows_[i + 1].
        QWidget* row = rows_[i + 1] = new QWidget(board);
        row->setObjectName("sPanel_" + letter);
        auto* b = optionButtons[i] = new QToolButton(row);
        b->setObjectName("sSpeedButton_" + letter);
        b->setText(letter + ".");
        b->setFixedSize(52, 36);
        QFont f = b->font();
        f.setBold(true);
        f.setPixelSize(16);
        b->setFont(f);
        // i is captured by value, so the C button emits 2, the same index as Question::right.
        connect(b, &QToolButton::clicked, this, [this, i] { emit optionClicked(i); });
        optionTexts[i] = named(new QLabel(row), "sLabel_" + letter);
        optionTexts[i]->setWordWrap(true);
        pictures[i] = named(new QLabel(row), "Image_" + letter);
        pictures[i]->setFixedSize(40, 40);
        // Pictures stay hidden until showPicture.
        pictures[i]->hide();
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(16, 0, 16, 0);
        line->setSpacing(12);
        line->addWidget(b, 0, Qt::AlignVCenter);
        line->addWidget(optionTexts[i], 1);
        line->addWidget(pictures[i], 0, Qt::AlignVCenter);
    }

    bottom_ = new QWidget(board);
    bottom_->setObjectName(QStringLiteral("sPanel_Bottom"));
    bottom_->setFixedHeight(46);
    speak = pageButton(QStringLiteral("sSpeedButton4"), QStringLiteral("发 音"), bottom_);
    done = counterLabel(QStringLiteral("TXuan_JSLabel"), QStringLiteral("完成:"), bottom_);
    count = counterLabel(QStringLiteral("TXuan_RecCount_Label"), QStringLiteral("总共:"), bottom_);
    rightCount = named(new QLabel(QStringLiteral("0"), bottom_), "sLabel_JS_ZQ");
    wrongCount = named(new QLabel(QStringLiteral("0"), bottom_), "sLabel_JS_CW");
    rightCount->setStyleSheet(QStringLiteral("color: #2E8B3E; font-weight: bold;"));
    wrongCount->setStyleSheet(QStringLiteral("color: #C0392B; font-weight: bold;"));
    auto* counters = new QHBoxLayout(bottom_);
    counters->setContentsMargins(16, 4, 16, 6);
    counters->addWidget(done);
    counters->addWidget(count);
    counters->addSpacing(16);
    counters->addWidget(named(new QLabel(QStringLiteral("正确："), bottom_), "sLabel4"));
    counters->addWidget(rightCount);
    counters->addSpacing(12);
    counters->addWidget(named(new QLabel(QStringLiteral("错误："), bottom_), "sLabel6"));
    counters->addWidget(wrongCount);
    counters->addStretch(1);
    counters->addWidget(speak);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(board, 1);
    // Fonts are applied only once the prompt and option labels exist, for the default variant.
    applyVariantFonts();
}

void ReviewChoosePage::layoutOptions() {
    const int width = board_->width();
    const int bottomHeight = bottom_->height();
    // Example: a 446-pixel board with a 46-pixel bar gives h = 80 and rows at 0, 80, …, 320; at
    // 403 pixels h rounds to 71, leaving 2 pixels above the bar.
    const int h = qRound((board_->height() - bottomHeight) / 5.0);
    for (int i = 0; i <= ListenChoose::kOptions; ++i) rows_[i]->setGeometry(0, i * h, width, h);
    bottom_->setGeometry(0, board_->height() - bottomHeight, width, bottomHeight);
}

bool ReviewChoosePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == board_ && event->type() == QEvent::Resize) layoutOptions();
    // The base filter returns false, so the board still receives its resize.
    return QWidget::eventFilter(watched, event);
}

void ReviewChoosePage::applyVariantFonts() {
    const bool meaning = meaningVariant->isChecked();
    // When choosing the meaning, the prompt is a word and the options are meanings; the other
    // variant swaps both fonts.
    prompt->setFont(meaning ? spanishFont(30, true) : chineseFont(24, true));
    for (QLabel* l : optionTexts) l->setFont(meaning ? chineseFont(20) : spanishFont(22));
}

void ReviewChoosePage::clearQuestion() {
    prompt->clear();
    for (QLabel* l : optionTexts) l->clear();
}

void ReviewChoosePage::clearPictures() {
    for (QLabel* p : pictures) {
        // Hidden and cleared, so an earlier verdict never shows on the next question.
        p->hide();
        p->clear();
    }
}

void ReviewChoosePage::showPicture(int option, bool right) {
    // option is the 0-based index as emitted by optionClicked.
    pictures[option]->setPixmap(StudyIcons::answer(right));
    pictures[option]->show();
}

void ReviewChoosePage::resetCounters() {
    // The captions go back to having no numbers, as the constructor builds them; showAfterLoad
    // fills the numbers in.
    done->setText(QStringLiteral("完成:"));
    count->setText(QStringLiteral("总共:"));
    rightCount->setText(QStringLiteral("0"));
    wrongCount->setText(QStringLiteral("0"));
}
