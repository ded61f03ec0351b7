/*
 * Runs the daily review session: StartFrame opens the store, starts the session with what is left
 * of the day's new-card allowance and asks the first question. Each answer goes through give,
 * which sends a verdict to the context's review sink and plays the answer sound, and askNext then
 * takes the next question from the session or ends with the day's figures. The question on screen
 * is kept in current_ and its kind in page_, while the visibility of each page's show-answer or
 * next button records whether it has been answered. Every handler checks these first, so stray
 * clicks, keys or timer ticks do nothing.
 */
#include "frames/review/TReviewFrame.h"

#include "components/AnswerBox.h"
#include "components/AnswerCheck.h"
#include "components/ClipRoutine.h"
#include "components/ShellState.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "frames/review/ReviewPages.h"
#include "review/ReviewSettings.h"
#include "review/ReviewSink.h"
#include "widgets/Fonts.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace {

const QString kUserAlias = QStringLiteral("User_Data");

// The start of the local calendar day holding now, in seconds since the epoch, found through
// QDateTime's local date.
qint64 localDayStart(qint64 now) {
    return QDateTime::fromSecsSinceEpoch(now).date().startOfDay().toSecsSinceEpoch();
}

// Sentence falls out of the switch to DailySentence, the same value returned after the switch for
// any other value.
review::Source sourceOf(review::AskPage page) {
    switch (page) {
        case review::AskPage::Recall:
            return review::Source::DailyRecall;
        case review::AskPage::ListenChoose:
            return review::Source::DailyListenChoose;
        case review::AskPage::Dictation:
            return review::Source::DailyDictation;
        case review::AskPage::Sentence:
            break;
    }
    return review::Source::DailySentence;
}

}  // namespace

FrameTraits TReviewFrame::traits() {
    return {};
}

// store_, items_ and fsrs_ must be declared before session_, which is built from all three; the
// four cards are parented to pages_ and added to it below as recall, choose, type, done.
TReviewFrame::TReviewFrame(FrameContext& context, QWidget* parent)
    : StudyFrame(context, QStringLiteral("ReviewFrame"), Shell::ReviewFrame, parent),
      store_(kUserAlias),
      items_(kUserAlias, context.settings),
      fsrs_(review::paramsFrom(context.settings)),
      session_(store_, items_, fsrs_),
      title_(new QLabel(QStringLiteral("今日复习"), this)),
      counts_(new QLabel(this)),
      pages_(new QStackedWidget(this)),
      recall_(new ReviewRecallCard(pages_)),
      choose_(new ReviewChooseCard(pages_)),
      type_(new ReviewTypeCard(pages_)),
      done_(new ReviewDoneCard(pages_)) {
    title_->setObjectName(QStringLiteral("ReviewTitle"));
    title_->setFont(chineseFont(22, true));
    counts_->setObjectName(QStringLiteral("ReviewCounts"));
    counts_->setFont(chineseFont(14));
    pages_->setObjectName(QStringLiteral("ReviewPages"));
    for (QWidget* page : {static_cast<QWidget*>(recall_), static_cast<QWidget*>(choose_),
                          static_cast<QWidget*>(type_), static_cast<QWidget*>(done_)})
        pages_->addWidget(page);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 16, 24, 16);
    auto* top = new QHBoxLayout;
    top->addWidget(title_);
    top->addStretch();
    top->addWidget(counts_);
    v->addLayout(top);
    v->addWidget(pages_, 1);

    // One shot of 1500 ms after a right choice; its timeout goes to nextClick, which does nothing
    // once no question is current.
    nextTimer_.setObjectName(QStringLiteral("Timer_Next"));
    nextTimer_.setSingleShot(true);
    nextTimer_.setInterval(1500);
    connect(&nextTimer_, &QTimer::timeout, this, &TReviewFrame::nextClick);

    type_->answerBox->bindLenient(context.settings);
    connect(recall_->showAnswer, &QPushButton::clicked, this, &TReviewFrame::showAnswerClick);
    connect(recall_->remembered, &QPushButton::clicked, this, [this] { recallJudged(true); });
    connect(recall_->forgotten, &QPushButton::clicked, this, [this] { recallJudged(false); });
    connect(recall_->replay, &QPushButton::clicked, this, &TReviewFrame::replayClick);
    connect(choose_, &ReviewChooseCard::picked, this, &TReviewFrame::optionPicked);
    connect(choose_->replay, &QPushButton::clicked, this, &TReviewFrame::replayClick);
    connect(choose_->next, &QPushButton::clicked, this, &TReviewFrame::nextClick);
    connect(type_->answerBox, &AnswerBox::entered, this, &TReviewFrame::typedEntered);
    connect(type_->replay, &QPushButton::clicked, this, &TReviewFrame::replayClick);
    connect(type_->next, &QPushButton::clicked, this, &TReviewFrame::nextClick);
}

qint64 TReviewFrame::now() const {
    return QDateTime::currentSecsSinceEpoch();
}

// When open() returns a problem the session never starts and the done page shows that text;
// otherwise the allowance is newPerDay less the new cards already counted today, e.g. 20 per day
// with 7 learnt gives 13.
void TReviewFrame::StartFrame() {
    const qint64 at = now();
    if (const std::optional<QString> problem = store_.open()) {
        finish(*problem);
        return;
    }
    const review::DayFigures today = store_.figures(localDayStart(at), at + 1);
    session_.start(at, review::newPerDay(context_.settings) - today.newCards);
    askNext();
}

// Stopping the timer and the clips first means no pending advance or sound outlasts the frame
// before items_ is released.
void TReviewFrame::closeFrame() {
    nextTimer_.stop();
    context_.clips.stop();
    items_.release();
}

// One is added while a question is current, so the card on screen is counted along with
// session_.remaining().
void TReviewFrame::showCounts() {
    counts_->setText(QStringLiteral("待复习：%1　本次已答：%2")
                         .arg(session_.remaining() + (current_ ? 1 : 0))
                         .arg(answered_));
}

// The timer is stopped first so a pending advance from a right choice cannot skip the new
// question.
void TReviewFrame::askNext() {
    nextTimer_.stop();
    current_ = session_.next(now());
    if (!current_) {
        finish();
        return;
    }
    // The help flag and the shown time are reset for each question; the answer time in give is
    // measured from shownAtMs_.
    helped_ = false;
    shownAtMs_ = Clock::nowMs();
    const review::ReviewItem& item = current_->item;
    // serial_ grows by one for each question asked and is passed to askPageFor with the card's key
    // and the sound-drill setting.
    page_ =
        review::askPageFor(current_->card.key, review::soundDrill(context_.settings), serial_++);
    QStringList options;
    // Listen-and-choose needs three other words; when items_ gives fewer, the question becomes a
    // dictation, so it is still asked by sound.
    if (page_ == review::AskPage::ListenChoose) {
        options = items_.others(item, ReviewChooseCard::kOptions - 1);
        if (options.size() < ReviewChooseCard::kOptions - 1) page_ = review::AskPage::Dictation;
    }
    // The part of speech, when present, is put before the meaning with one space.
    const QString meaning = item.partOfSpeech.isEmpty()
                                ? item.meaning
                                : item.partOfSpeech + QStringLiteral(" ") + item.meaning;
    switch (page_) {
        case review::AskPage::Recall:
            recall_->ask(meaning);
            pages_->setCurrentWidget(recall_);
            break;
        case review::AskPage::ListenChoose:
            // The right word is inserted at a random index 0 to 3 among the three others: with
            // others a, b, c and rightOption_ 1 the list becomes a, word, b, c.
            rightOption_ =
                static_cast<int>(QRandomGenerator::global()->bounded(ReviewChooseCard::kOptions));
            options.insert(rightOption_, item.spanish);
            choose_->ask(options);
            pages_->setCurrentWidget(choose_);
            play();
            break;
        case review::AskPage::Dictation:
            type_->ask(QStringLiteral("听写：写出听到的单词，按回车确认。"), {});
            pages_->setCurrentWidget(type_);
            play();
            break;
        case review::AskPage::Sentence:
            // FromMeaning shows the meaning and plays nothing; any other direction is a sentence
            // dictation that plays the clip.
            if (current_->card.key.direction == review::Direction::FromMeaning) {
                type_->ask(QStringLiteral("根据中文意思写出西班牙语句子，按回车确认。"),
                           item.meaning);
            } else {
                type_->ask(QStringLiteral("听写：写出听到的句子，按回车确认。"), {});
                play();
            }
            pages_->setCurrentWidget(type_);
            break;
    }
    showCounts();
}

// Plays the current item's clip at the tempo in the shell state; without a current question it
// does nothing.
void TReviewFrame::play() {
    if (!current_) return;
    context_.clips.play(items_.clip(current_->item), false, context_.state.currentTempo());
}

// A verdict with right, helped and the milliseconds since the question was shown goes out only
// when the context has a review sink; answered_, the answer sound and the counts update either
// way.
void TReviewFrame::give(bool right) {
    if (!current_) return;
    ++answered_;
    if (context_.review) {
        review::ReviewVerdict verdict;
        verdict.source = sourceOf(page_);
        verdict.bookAlias = current_->item.alias;
        verdict.text = current_->item.spanish;
        verdict.facts = {right, helped_, Clock::nowMs() - shownAtMs_};
        context_.review->verdict(verdict);
    }
    context_.clips.playAnswerSound(right, QStringLiteral("System"));
    showCounts();
}

void TReviewFrame::showAnswerClick() {
    if (!current_ || page_ != review::AskPage::Recall) return;
    recall_->reveal(current_->item.spanish, current_->item.phonetic);
    play();
}

// A judgement counts only after the answer was uncovered, i.e. the show-answer button is hidden,
// and the next question follows at once.
void TReviewFrame::recallJudged(bool right) {
    if (!current_ || page_ != review::AskPage::Recall || recall_->showAnswer->isVisible()) return;
    give(right);
    askNext();
}

// Once next is visible the question is answered, so only the first pick counts; a right pick moves
// on by itself after 1.5 s, a wrong one waits for the next button.
void TReviewFrame::optionPicked(int option) {
    if (!current_ || page_ != review::AskPage::ListenChoose || choose_->next->isVisible()) return;
    const bool right = option == rightOption_;
    choose_->mark(rightOption_, option, current_->item.meaning);
    give(right);
    if (right) nextTimer_.start();
}

// An empty entry is ignored and the question stays open; the comparison shows whenever the typed
// text is not exact, even when the lenient check accepts it as right.
void TReviewFrame::typedEntered() {
    if (!current_ || pages_->currentWidget() != type_ || type_->next->isVisible()) return;
    AnswerBox& box = *type_->answerBox;
    const QString typed = box.typed();
    if (typed.isEmpty()) return;
    const QString& stored = current_->item.spanish;
    const bool right = AnswerCheck::isRight(typed, stored, box.lenient());
    box.showVerdict(right);
    if (!AnswerCheck::isExact(typed, stored)) box.showComparison(typed, stored);
    type_->reveal(stored, current_->item.meaning);
    give(right);
}

// Replay on the recall page never sets helped_, since its replay button only shows after the
// answer is uncovered.
void TReviewFrame::replayClick() {
    // Hearing it again before answering counts as help.
    const bool answered = (page_ == review::AskPage::ListenChoose && choose_->next->isVisible()) ||
                          (pages_->currentWidget() == type_ && type_->next->isVisible());
    if (!answered && page_ != review::AskPage::Recall) helped_ = true;
    play();
}

// Without a current question, as after finish, a click or timer tick here does nothing.
void TReviewFrame::nextClick() {
    if (!current_) return;
    askNext();
}

// current_ is cleared first so every handler and mainWindowKey stop acting; with a problem the
// done page shows it in place of the figures.
void TReviewFrame::finish(const QString& problem) {
    nextTimer_.stop();
    current_.reset();
    pages_->setCurrentWidget(done_);
    if (!problem.isEmpty()) {
        done_->title->setText(QStringLiteral("无法开始今日复习"));
        done_->figures->setText(problem);
        return;
    }
    done_->title->setText(QStringLiteral("今日复习完成！"));
    const qint64 at = now();
    const review::DayFigures f = store_.figures(localDayStart(at), at + 1);
    // The bound is the last second of tomorrow on a 24-hour day: a day starting at 0 gives 172799,
    // so the count covers every card due up to the end of tomorrow.
    const int tomorrow = store_.dueCount(localDayStart(at) + 2 * 86400 - 1);
    QString text = QStringLiteral("今天复习了 %1 次，其中忘记 %2 次，新学 %3 个。")
                       .arg(f.reviews)
                       .arg(f.again)
                       .arg(f.newCards);
    // Accuracy is shown only when there were reviews, so there is no division by zero: 20 reviews
    // with 3 forgotten give 85%.
    if (f.reviews > 0)
        text +=
            QStringLiteral("\n正确率：%1%").arg(qRound(100.0 * (f.reviews - f.again) / f.reviews));
    text += QStringLiteral("\n明天需要复习：%1 个").arg(tomorrow);
    if (session_.skipped() > 0)
        text += QStringLiteral("\n（%1 张卡片的内容已不在课程中，已跳过并保留）")
                    .arg(session_.skipped());
    done_->figures->setText(text);
    // With current_ cleared, the counts now show the remaining cards only.
    showCounts();
}

// Space or Enter uncovers the answer on an unrevealed recall page; Enter moves on after a choose
// or type answer; true means the key was used, and with no current question no key is.
bool TReviewFrame::mainWindowKey(int key) {
    if (!current_) return false;
    const bool space = key == Qt::Key_Space;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (page_ == review::AskPage::Recall && recall_->showAnswer->isVisible() && (space || enter)) {
        showAnswerClick();
        return true;
    }
    if (enter && ((pages_->currentWidget() == choose_ && choose_->next->isVisible()) ||
                  (pages_->currentWidget() == type_ && type_->next->isVisible()))) {
        nextClick();
        return true;
    }
    return false;
}
