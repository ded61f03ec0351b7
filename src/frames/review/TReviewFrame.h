#pragma once

#include "components/StudyFrame.h"
#include "review/ReviewSession.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <optional>

class ReviewChooseCard;
class ReviewDoneCard;
class ReviewRecallCard;
class ReviewTypeCard;

// "今日复习": the cards due across every book and the learner's libraries, most overdue first,
// then the day's new cards, each asked on the page that suits it; every verdict goes to the
// review sink of the context, which saves it at once.
class TReviewFrame : public StudyFrame {
    Q_OBJECT
  public:
    explicit TReviewFrame(FrameContext& context, QWidget* parent = nullptr);
    static FrameTraits traits();

    void StartFrame() override;
    void closeFrame() override;
    bool mainWindowKey(int key) override;

    // Handlers.
    void showAnswerClick();
    void recallJudged(bool right);
    void optionPicked(int option);
    void typedEntered();
    void replayClick();
    void nextClick();

    QStackedWidget* pages() const { return pages_; }
    ReviewRecallCard* recallCard() const { return recall_; }
    ReviewChooseCard* chooseCard() const { return choose_; }
    ReviewTypeCard* typeCard() const { return type_; }
    ReviewDoneCard* doneCard() const { return done_; }
    const std::optional<review::ReviewSession::Question>& current() const { return current_; }
    QTimer* nextTimer() { return &nextTimer_; }

  private:
    qint64 now() const;
    void askNext();
    void give(bool right);
    void play();
    // The end of the session with the day's figures, or the problem that stopped it.
    void finish(const QString& problem = {});
    void showCounts();

    review::ReviewStore store_;
    review::ReviewItems items_;
    review::Fsrs fsrs_;
    review::ReviewSession session_;
    std::optional<review::ReviewSession::Question> current_;
    review::AskPage page_ = review::AskPage::Recall;
    int rightOption_ = -1;
    int serial_ = 0;
    int answered_ = 0;
    bool helped_ = false;
    qint64 shownAtMs_ = 0;
    QTimer nextTimer_;  // Timer_Next: after a right choice, the next card

    QLabel* title_;
    QLabel* counts_;
    QStackedWidget* pages_;
    ReviewRecallCard* recall_;
    ReviewChooseCard* choose_;
    ReviewTypeCard* type_;
    ReviewDoneCard* done_;
};
