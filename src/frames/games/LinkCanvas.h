#pragma once

#include <QLineF>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

// The strip between the two columns of the linking game: one smooth line for each linked pair,
// from the middle of the word's row to the middle of the meaning's row. The lines are worked out
// from where the rows are at each paint, so they follow every resize.
class LinkCanvas : public QWidget {
    Q_OBJECT
  public:
    explicit LinkCanvas(QWidget* parent = nullptr);

    // Pairs of rows to join, left row first.
    void setLinks(const QList<QPair<QWidget*, QWidget*>>& links);
    int linkCount() const { return static_cast<int>(links_.size()); }
    // The line of a link in the canvas's coordinates: x from 0 to the width, y at the rows'
    // middles.
    QLineF lineOf(int index) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QList<QPair<QPointer<QWidget>, QPointer<QWidget>>> links_;
};
