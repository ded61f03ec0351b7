#pragma once

#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidget>
#include <functional>

class FullScreenHost;

// The browse page of the word learning or sentence reading frame shown large on a black screen:
// lesson name, Spanish text, Chinese text and a small bar with "<", ">", a speaker and "n/m".
// It has no state of its own: every command acts on the host frame.
class TFullScreenForm : public QWidget {
    Q_OBJECT
  public:
    // host: the frame of the module showing (word learning or sentence reading), or none.
    explicit TFullScreenForm(std::function<FullScreenHost*()> host, QWidget* parent = nullptr);

    QMenu* popupMenu() const { return menu_; }  // PopupMenu_FullScreen

    // Shows the window over the whole screen with the host's texts.
    void showFor();
    // The host's browse updates while the window shows.
    void setTexts(const QString& text, const QString& meaning);
    void setPosition(const QString& position);
    void setLesson(const QString& lesson);
    // Keeps "自动播放" / "停止播放" in step with the cycle.
    void syncMenu(bool autoPlay);

    void sSpeedButton1Click();  // speaker
    void sSpeedButton2Click();  // "<"
    void sSpeedButton3Click();  // ">"
    void autoPlayCommand();
    void stopCommand();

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
