#pragma once

#include <QDialog>
#include <QTextBrowser>

// The help pages of the program folder's Help folder, shown in a window of their own.
class HelpViewer : public QDialog {
    Q_OBJECT
  public:
    explicit HelpViewer(QWidget* parent = nullptr);
    // Opens a topic ("Main.htm"); false (nothing shown) when the page is missing.
    bool openTopic(const QString& topic);
    QTextBrowser* browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
};
