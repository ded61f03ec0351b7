#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>

// The title: its text over a shadow offset by three pixels in the skin's shadow colour.
class ShadowLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    void setShadow(const QColor& color);
    QColor shadow() const { return shadow_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor shadow_ = QColor(0x36, 0x85, 0xFC);
};

// The first page (MainPan, 806 × 628): the spaced product name with its shadow, five large
// buttons that open the most used frames, and the contact lines.
class FirstPage : public QWidget {
    Q_OBJECT
  public:
    explicit FirstPage(QWidget* parent = nullptr);

    // Choices 1..5: "单词初记", "迷你单词", "单词复习", "朗读句子", "语音复读".
    QToolButton* button(int choice) const { return buttons_[choice - 1]; }
    ShadowLabel* title() const { return title_; }
    void setTitleShadow(const QColor& color);
    // "今日复习：N" under the title, a link to the daily review.
    void setReviewDue(int count);

  signals:
    void chosen(int choice);
    // The contact lines: the home page, the feedback mail and the help as support.
    void homeRequested();
    void feedbackRequested();
    void helpRequested();
    void reviewRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void addContacts();
    void follow(const QString& link);
    QLabel* contactLine(const char* name, const QString& text, QRect place,
                        Qt::TextFormat format = Qt::RichText);

    ShadowLabel* title_;
    QToolButton* buttons_[5];
};
