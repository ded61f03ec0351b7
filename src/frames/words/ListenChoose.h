#pragma once

#include <QList>
#include <QRandomGenerator>
#include <array>
#include <optional>

// The listen-and-choose drill of the word review frame without its widgets: a queue of record
// numbers still to answer, the full list they came from, the question for the first queued
// word (one right option and three wrong ones drawn from the other words) and the answer rule.
class ListenChoose {
  public:
    static constexpr int kOptions = 4;

    struct Question {
        int asked = 0;                        // record number of the word asked
        std::array<int, kOptions> options{};  // record numbers shown at A..D
        int right = 0;                        // 0..3 = A..D
    };

    // A fresh load or a resume: the queue and the full list both become order; counters 0.
    void start(const QList<int>& order);

    // Four words at least: three wrong options can be drawn besides the right one.
    bool enoughWords() const { return full_.size() >= kOptions; }

    // Builds and opens the question for the first queued word; nothing when the queue is empty
    // or there are fewer than four words.
    std::optional<Question> next(QRandomGenerator& random = *QRandomGenerator::global());

    // Judges option 0..3 of the open question and closes it: right removes the first queued
    // word, wrong moves it to the end. Nothing when no question is open.
    std::optional<bool> answer(int option);

    bool isOpen() const { return open_; }
    const std::optional<Question>& question() const { return question_; }
    const QList<int>& queue() const { return queue_; }
    const QList<int>& fullList() const { return full_; }
    int total() const { return static_cast<int>(full_.size()); }
    int done() const { return static_cast<int>(full_.size() - queue_.size()); }
    bool finished() const { return !full_.isEmpty() && queue_.isEmpty(); }
    int rightCount() const { return right_; }
    int wrongCount() const { return wrong_; }

    // The full list without its first entry equal to the asked record.
    static QList<int> optionPool(const QList<int>& full, int asked);
    // A = the right answer, B..D = wrong 1..3, then A exchanged with the right option's place.
    static std::array<int, kOptions> place(int right, const std::array<int, 3>& wrong,
                                           int rightOption);

  private:
    QList<int> queue_;
    QList<int> full_;
    std::optional<Question> question_;
    bool open_ = false;
    int right_ = 0;
    int wrong_ = 0;
};
