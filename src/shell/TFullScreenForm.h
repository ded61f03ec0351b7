#pragma once

#include "components/ShellHost.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidget>
#include <functional>

class FullScreenHost;
class ShellState;

// The browse page of the word learning or sentence reading frame shown large on a black screen:
// lesson name, Spanish text, Chinese text and a small bar with "<", ">", a speaker and "n/m".
// It has no state of its own: every command acts on the host frame.
class TFullScreenForm : public QWidget, public FullScreenWindow {
    Q_OBJECT
  public:
    // host: the frame of the module showing (word learning or sentence reading), or none.
    TFullScreenForm(ShellState& state, std::function<FullScreenHost*()> host,
                    QWidget* parent = nullptr);

    QMenu* popupMenu() const { return menu_; }  // PopupMenu_FullScreen

    // FullScreenWindow
    bool isShowing() const override { return isVisible(); }
    void showFor() override;
    void setTexts(const QString& text, const QString& meaning) override;
    void setPosition(const QString& position) override;
    void setLesson(const QString& lesson) override;
    void syncMenu(bool autoPlay) override;
    void stopCommand() override;
    void takeFocus() override { setFocus(); }

    void sSpeedButton1Click();  // speaker
    void sSpeedButton2Click();  // "<"
    void sSpeedButton3Click();  // ">"
    void autoPlayCommand();

    QLabel* lessonLabel() const { return lesson_; }
    QLabel* textLabel() const { return text_; }
    QLabel* meaningLabel() const { return meaning_; }
    QLabel* positionLabel() const { return position_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ShellState& state_;
    std::function<FullScreenHost*()> host_;
    QMenu* menu_;
    QAction* autoPlay_;
    QAction* stop_;
    QWidget* lessonPanel_;
    QWidget* learnPanel_;
    QLabel* lesson_;
    QLabel* text_;
    QLabel* meaning_;
    QLabel* position_;
};
