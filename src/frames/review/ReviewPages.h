#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>

class AnswerBox;

// The pages of the daily review: one per way of asking a card, and the end of the session.

// "回想": the meaning is shown, the learner recalls the Spanish, uncovers it and says whether it
// came back.
class ReviewRecallCard : public QWidget {
    Q_OBJECT
  public:
    explicit ReviewRecallCard(QWidget* parent = nullptr);
    void ask(const QString& meaning);
    void reveal(const QString& spanish, const QString& phonetic);

    QLabel* meaning;
    QLabel* answer;
    QLabel* phonetic;
    QPushButton* showAnswer;  // 显示答案
    QPushButton* remembered;  // 想起来了
    QPushButton* forgotten;   // 没想起来
    QPushButton* replay;      // 听发音
};

// "听音选词": the word is heard, the learner picks it among four.
class ReviewChooseCard : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kOptions = 4;
    explicit ReviewChooseCard(QWidget* parent = nullptr);
    void ask(const QStringList& options);
    // Marks the right option and, if another was picked, that one.
    void mark(int right, int picked, const QString& meaning);

    QLabel* prompt;
    std::array<QPushButton*, kOptions> options;
    QLabel* meaning;
    QPushButton* replay;
    QPushButton* next;

  signals:
    void picked(int option);
};

// "听写" and "句子输入": the item is heard (or its meaning shown) and typed.
class ReviewTypeCard : public QWidget {
    Q_OBJECT
  public:
    explicit ReviewTypeCard(QWidget* parent = nullptr);
    void ask(const QString& prompt, const QString& meaning);
    void reveal(const QString& spanish, const QString& meaning);

    QLabel* prompt;
    QLabel* meaning;
    AnswerBox* answerBox;
    QLabel* answer;
    QPushButton* replay;
    QPushButton* next;
};

// "今日复习完成！" with the day's figures.
class ReviewDoneCard : public QWidget {
    Q_OBJECT
  public:
    explicit ReviewDoneCard(QWidget* parent = nullptr);

    QLabel* title;
    QLabel* figures;
};
