#pragma once

#include <QList>
#include <QToolButton>
#include <QWidget>

class Settings;

// The column of big mode buttons on the left edge of a frame with modes (sSpeedButton1…). The
// current mode shows one picture, a finished mode another, the others a plain one.
class ModeButtons : public QWidget {
    Q_OBJECT
  public:
    ModeButtons(const QStringList& captions, QWidget* parent = nullptr);

    enum class Mark { Normal, Current, Finished };

    QToolButton* button(int mode) const { return buttons_.value(mode - 1); }  // from 1
    int count() const { return static_cast<int>(buttons_.size()); }
    // A widget at the foot of the column, below the mode buttons' space.
    void addBelow(QWidget* widget);

    // The current mode, and as finished every other mode k whose key Learn_k of section is set.
    void mark(int current, const Settings& settings, const QString& section);
    void markAllFinished();
    // The picture a mode's button shows.
    Mark markOf(int mode) const;

  signals:
    void chosen(int mode);

  private:
    static constexpr const char* kMarkProperty = "modeMark";
    static void setMark(QToolButton* button, Mark mark);

    QList<QToolButton*> buttons_;
};
