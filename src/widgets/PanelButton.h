#pragma once

#include <QToolButton>

// A button drawn as a flat gradient panel with its icon (if any) over its caption. The style's own
// panel is an antialiased rounded path per button, which made the first page's buttons and the
// navigation titles cost more to draw than the rest of the main window.
class PanelButton : public QToolButton {
    Q_OBJECT
  public:
    explicit PanelButton(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
