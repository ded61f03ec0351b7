#pragma once

#include <QList>
#include <QToolButton>
#include <QWidget>

// The column of big mode buttons on the left edge of the word frames (sSpeedButton1…). The
// current mode shows one picture, a finished mode another, the others a plain one.
class ModeButtons : public QWidget {
    Q_OBJECT
  public:
    ModeButtons(const QStringList& captions, QWidget* parent = nullptr);

    QToolButton* button(int mode) const { return buttons_.value(mode - 1); }  // from 1
    int count() const { return static_cast<int>(buttons_.size()); }

    // The current mode, and as finished every other mode k whose key Learn_k of section is set.
    void mark(int current, const QString& section);
    void markAllFinished();

  signals:
    void chosen(int mode);

  private:
    QList<QToolButton*> buttons_;
};

// The message at the end of a drill: the lesson name over the text, with OK and Cancel.
// True for OK.
bool drillFinished(const QString& lesson, const QString& text);
