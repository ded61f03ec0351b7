/*
 * Keeps the queue and counters of the listen-and-choose drill: next() builds a question for the
 * first queued word and opens it, and answer() closes it and either drops that word or moves it to
 * the back.
 */
#include "frames/words/ListenChoose.h"

#include <utility>

void ListenChoose::start(const QList<int>& order) {
    queue_ = order;
    full_ = order;
    question_.reset();
    open_ = false;
    right_ = 0;
    wrong_ = 0;
}

QList<int> ListenChoose::optionPool(const QList<int>& full, int asked) {
    QList<int> pool = full;
    // removeOne drops only the first match, so a record number listed twice still appears once in
    // the pool.
    pool.removeOne(asked);
    return pool;
}

std::array<int, ListenChoose::kOptions> ListenChoose::place(int right,
                                                            const std::array<int, 3>& wrong,
                                                            int rightOption) {
    std::array<int, kOptions> options{right, wrong[0], wrong[1], wrong[2]};
    // Example: right 7, wrong {3, 5, 9}, rightOption 2: {7, 3, 5, 9} becomes {5, 3, 7, 9}, with 7
    // at index 2.
    std::swap(options[0], options[static_cast<size_t>(rightOption)]);
    return options;
}

std::optional<ListenChoose::Question> ListenChoose::next(QRandomGenerator& random) {
    if (queue_.isEmpty() || !enoughWords()) return std::nullopt;
    Question q;
    q.asked = queue_.first();
    QList<int> pool = optionPool(full_, q.asked);
    std::array<int, 3> wrong{};
    // takeAt removes each draw, so the three wrong options are distinct pool entries; the pool
    // holds at least three because enoughWords() held.
    for (int& w : wrong) w = pool.takeAt(static_cast<int>(random.bounded(pool.size())));
    q.right = static_cast<int>(random.bounded(kOptions));
    q.options = place(q.asked, wrong, q.right);
    question_ = q;
    open_ = true;
    return q;
}

std::optional<bool> ListenChoose::answer(int option) {
    if (!open_ || !question_ || option < 0 || option >= kOptions || queue_.isEmpty())
        return std::nullopt;
    open_ = false;
    const bool right = option == question_->right;
    const int first = queue_.takeFirst();
    if (right) {
        ++right_;
    } else {
        queue_.append(first);
        ++wrong_;
    }
    return right;
}
