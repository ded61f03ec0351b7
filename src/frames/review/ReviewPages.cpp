/*
 * Builds the four pages of the daily review as widgets with public labels and buttons, so the
 * frame wires the buttons itself and drives each page through ask, reveal or mark. Each ask puts
 * its page back into the question state and hides the buttons that only belong after an answer,
 * while reveal or mark switches to the answer state. The visibility of the show-answer and next
 * buttons is that state, and TReviewFrame reads it to decide whether a question has been answered.
 * Three local helpers make the centred wrapping labels, the captioned buttons and the centred
 * button rows.
 */
#include "frames/review/ReviewPages.h"

#include "components/AnswerBox.h"
#include "widgets/Fonts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The label is centred and wraps, so a long meaning or sentence breaks inside the page width
// instead of widening it; the object name is taken from the C string as Latin-1.
QLabel* centred(QWidget* parent, const QFont& font, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

// The caption is read as UTF-8 because the callers pass Chinese literals; the minimum of 120 by 36
// keeps short captions from shrinking the button.
QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setFont(chineseFont(15));
    b->setMinimumSize(120, 36);
    return b;
}

// The stretches on both sides keep the widgets centred as a group with 16 pixels between them; the
// layout has no parent until a caller adds it with addLayout.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* r = new QHBoxLayout;
    r->addStretch();
    for (QWidget* w : widgets) r->addWidget(w);
    r->addStretch();
    r->setSpacing(16);
    return r;
}

}  // namespace

// The initializers run in the header's declaration order; the hint label is not kept as a member
// and lives only as a child of this widget.
ReviewRecallCard::ReviewRecallCard(QWidget* parent)
    : QWidget(parent),
      meaning(centred(this, chineseFont(24, true), "RecallMeaning")),
      answer(centred(this, spanishFont(34, true), "RecallAnswer")),
      phonetic(centred(this, spanishFont(18), "RecallPhonetic")),
      showAnswer(button("RecallShow", "显示答案", this)),
      remembered(button("RecallRight", "想起来了", this)),
      forgotten(button("RecallWrong", "没想起来", this)),
      replay(button("RecallReplay", "听发音", this)) {
    auto* v = new QVBoxLayout(this);
    auto* hint = centred(this, chineseFont(15), "RecallPrompt");
    hint->setText(QStringLiteral("看中文意思，回想西班牙语单词，然后点击“显示答案”核对。"));
    v->addWidget(hint);
    v->addStretch();
    v->addWidget(meaning);
    v->addSpacing(20);
    v->addWidget(answer);
    v->addWidget(phonetic);
    v->addStretch();
    // All four buttons share one row, and ask or reveal decides which of them are visible.
    v->addLayout(row({showAnswer, remembered, forgotten, replay}));
}

// Question state: only the show-answer button is visible, and the previous card's word and
// phonetic are cleared so they cannot show through.
void ReviewRecallCard::ask(const QString& meaningText) {
    meaning->setText(meaningText);
    answer->clear();
    phonetic->clear();
    showAnswer->show();
    remembered->hide();
    forgotten->hide();
    replay->hide();
}

// Answer state: the show-answer button hides and the two judgement buttons and replay appear; the
// frame accepts a judgement only once showAnswer is hidden.
void ReviewRecallCard::reveal(const QString& spanish, const QString& phoneticText) {
    answer->setText(spanish);
    phonetic->setText(phoneticText);
    showAnswer->hide();
    remembered->show();
    forgotten->show();
    replay->show();
}

// options{} sets every pointer to null before the loop in the body fills all four.
ReviewChooseCard::ReviewChooseCard(QWidget* parent)
    : QWidget(parent),
      prompt(centred(this, chineseFont(15), "ChoosePrompt")),
      options{},
      meaning(centred(this, chineseFont(20), "ChooseMeaning")),
      replay(button("ChooseReplay", "再听一遍", this)),
      next(button("ChooseNext", "下一个", this)) {
    prompt->setText(QStringLiteral("听发音，选出听到的单词。"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(prompt);
    v->addStretch();
    // Each option's lambda captures its own index by value, so picked reports 0 to kOptions - 1 in
    // layout order; the object names run ChooseOption1 to ChooseOption4.
    for (int i = 0; i < kOptions; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("ChooseOption%1").arg(i + 1));
        b->setFont(spanishFont(22));
        b->setMinimumSize(360, 46);
        connect(b, &QPushButton::clicked, this, [this, i] { emit picked(i); });
        options[static_cast<size_t>(i)] = b;
        v->addLayout(row({b}));
    }
    v->addSpacing(12);
    v->addWidget(meaning);
    v->addStretch();
    v->addLayout(row({replay, next}));
}

// texts.value(i) yields an empty string past the list's end and such buttons are hidden, so three
// texts show three buttons and a fifth text is ignored; clearing the style sheet removes the
// previous mark's colours.
void ReviewChooseCard::ask(const QStringList& texts) {
    for (int i = 0; i < kOptions; ++i) {
        QPushButton* b = options[static_cast<size_t>(i)];
        b->setText(texts.value(i));
        b->setVisible(i < texts.size());
        b->setEnabled(true);
        b->setStyleSheet({});
    }
    meaning->clear();
    next->hide();
}

// Every option is disabled, so a second pick cannot come from the buttons; the right one turns
// green and bold, a different pick red, and when picked equals right only the green applies.
void ReviewChooseCard::mark(int right, int picked, const QString& meaningText) {
    for (int i = 0; i < kOptions; ++i) {
        QPushButton* b = options[static_cast<size_t>(i)];
        b->setEnabled(false);
        if (i == right) b->setStyleSheet(QStringLiteral("color: #0A7A0A; font-weight: bold;"));
        if (i == picked && picked != right) b->setStyleSheet(QStringLiteral("color: #C0392B;"));
    }
    meaning->setText(meaningText);
    next->show();
}

ReviewTypeCard::ReviewTypeCard(QWidget* parent)
    : QWidget(parent),
      prompt(centred(this, chineseFont(15), "TypePrompt")),
      meaning(centred(this, chineseFont(22, true), "TypeMeaning")),
      answerBox(new AnswerBox(this)),
      answer(centred(this, spanishFont(24, true), "TypeAnswer")),
      replay(button("TypeReplay", "再听一遍", this)),
      next(button("TypeNext", "下一个", this)) {
    auto* v = new QVBoxLayout(this);
    v->addWidget(prompt);
    v->addStretch();
    v->addWidget(meaning);
    v->addSpacing(12);
    v->addWidget(answerBox);
    v->addWidget(answer);
    v->addStretch();
    v->addLayout(row({replay, next}));
}

// The edit is enabled and focused at once so the learner can type without clicking; next stays
// hidden until reveal.
void ReviewTypeCard::ask(const QString& promptText, const QString& meaningText) {
    prompt->setText(promptText);
    meaning->setText(meaningText);
    answerBox->clear();
    answer->clear();
    next->hide();
    answerBox->edit->setEnabled(true);
    answerBox->edit->setFocus();
}

// The edit is disabled so the same question cannot be entered twice, and focus moves to the next
// button.
void ReviewTypeCard::reveal(const QString& spanish, const QString& meaningText) {
    answer->setText(spanish);
    meaning->setText(meaningText);
    answerBox->edit->setEnabled(false);
    next->show();
    next->setFocus();
}

// The title text set here is replaced by the frame's finish(), which also fills the figures.
ReviewDoneCard::ReviewDoneCard(QWidget* parent)
    : QWidget(parent),
      title(centred(this, chineseFont(30, true), "DoneTitle")),
      figures(centred(this, chineseFont(17), "DoneFigures")) {
    title->setText(QStringLiteral("今日复习完成！"));
    auto* v = new QVBoxLayout(this);
    v->addStretch();
    v->addWidget(title);
    v->addSpacing(24);
    v->addWidget(figures);
    // A stretch of 2 below against 1 above puts the title and figures above the page's centre.
    v->addStretch(2);
}
