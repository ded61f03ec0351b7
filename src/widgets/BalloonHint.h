#pragma once

#include <QLabel>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

// A balloon hint: a small framed window with a bold title ("提示：") and a text, shown next to a
// point of the screen and hidden by itself after a while.
class BalloonHint : public QWidget {
    Q_OBJECT
  public:
    explicit BalloonHint(QWidget* parent = nullptr);

    // Shows the balloon with its tip at globalPoint for timeoutMs: below the point, or above it
    // when the screen has no room below (an anchor in the status bar), always on the screen.
    void showAt(const QPoint& globalPoint, const QString& text,
                const QString& title = QStringLiteral("提示："), int timeoutMs = 5000);
    // Shows it below the middle of a widget.
    void showBelow(QWidget* anchor, const QString& text);

    QString title() const { return title_->text(); }
    QString text() const { return text_->text(); }
    bool pointsDown() const { return tipBelow_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QPainterPath outline() const;
    void reshape();

    QLabel* title_;
    QLabel* text_;
    QTimer hideTimer_;
    bool tipBelow_ = false;  // the pointer at the bottom edge, the balloon above its point
    int tipX_ = 24;          // the pointer's x in the balloon
};
