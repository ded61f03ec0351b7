#pragma once

#include <QButtonGroup>
#include <QList>
#include <QToolButton>
#include <QWidget>
#include <functional>

// The content of one navigation group: a column of large buttons (image above caption). The
// buttons that open frames behave as one radio group: the pressed one stays down.
class TBarFrame : public QWidget {
    Q_OBJECT
  public:
    struct Item {
        QString caption;
        std::function<void()> action;  // empty: no action
        bool radio = true;             // part of the radio group
        bool enabled = true;
        QString tip;  // tooltip when disabled
        bool visible = true;
    };
    TBarFrame(int group, const QList<Item>& items, QWidget* parent = nullptr);

    QToolButton* button(int index) const { return buttons_.value(index); }
    int buttonCount() const { return static_cast<int>(buttons_.size()); }
    // Presses a button as the learner would and shows it down.
    void press(int index);
    // No button stays down.
    void releaseAll();

  private:
    QList<QToolButton*> buttons_;
    QButtonGroup radio_;
};

// A simple drawn icon for a navigation button, its letter in navigationIconFont(): one font
// for a row of icons is looked up once.
QFont navigationIconFont();
QIcon navigationIcon(const QString& caption, int hueSeed, const QFont& font);
