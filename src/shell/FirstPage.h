#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>

// The first page (MainPan, 806 × 628): the spaced product name with its shadow, five large
// buttons that open the most used frames, and the contact lines.
class FirstPage : public QWidget {
    Q_OBJECT
  public:
    explicit FirstPage(QWidget* parent = nullptr);

    // Choices 1..5: "单词初记", "迷你单词", "单词复习", "朗读句子", "语音复读".
    QToolButton* button(int choice) const { return buttons_[choice - 1]; }
    QLabel* title() const { return title_; }
    void setTitleShadow(const QColor& color);

  signals:
    void chosen(int choice);
    void helpRequested();

  private:
    QLabel* title_;
    QToolButton* buttons_[5];
};
