#pragma once

#include "components/LessonNames.h"

#include <QStringList>
#include <QToolButton>

class QMenu;
class ShellHost;

// "本课语法" under a frame's mode buttons: opens the grammar viewer at the documents the lesson
// names. One document opens at a click; several are offered in a menu, in the course's order.
// Greyed while the lesson names none.
class LessonGrammarButton : public QToolButton {
    Q_OBJECT
  public:
    LessonGrammarButton(ShellHost& host, QWidget* parent = nullptr);

    // Reads the documents of a lesson (after each load).
    void showLesson(MenuKind kind, const QString& lesson);
    const QStringList& titles() const { return titles_; }

  private:
    void open(const QString& title);

    ShellHost& host_;
    QMenu* menu_;
    QStringList titles_;
};
