#pragma once

#include <QList>
#include <QWidget>

// Centred lines of "caption" + link, drawn as a rich-text label draws them (the link in the
// palette's link colour, underlined) without a text document: building and drawing a label's
// document made the first page's three contact lines the dearest text of the window's first show.
class LinkLines : public QWidget {
    Q_OBJECT
  public:
    struct Line {
        QString caption;
        QString text;    // the link's text
        QString target;  // what linkActivated carries
    };
    // gap: the space between two lines.
    LinkLines(QList<Line> lines, int gap, QWidget* parent = nullptr);

    const QList<Line>& lines() const { return lines_; }
    // Where a line's link is drawn.
    QRect linkRect(int line) const;

  signals:
    void linkActivated(const QString& target);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    int lineAt(const QPoint& pos) const;
    int lineTop(int line) const;
    qreal captionLeft(int line) const;

    QList<Line> lines_;
    int gap_;
    int pressed_ = -1;
};
