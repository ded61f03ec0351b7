#pragma once

#include <QList>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

#include "widgets/PanelButton.h"

// A column of collapsible groups: a bold title bar per group and, under the open group, that
// group's content, created anew each time the group opens. At most one group is open.
class NavigationBar : public QWidget {
    Q_OBJECT
  public:
    using Factory = std::function<QWidget*(QWidget* parent)>;

    explicit NavigationBar(QWidget* parent = nullptr);

    void addGroup(const QString& title, Factory content);
    void setGroupTitle(int index, const QString& title);
    QString groupTitle(int index) const;
    int groupCount() const { return static_cast<int>(groups_.size()); }

    // Opens a group (closing the open one); its content is created now.
    void openGroup(int index);
    void closeGroups();
    int openIndex() const { return open_; }
    QWidget* openContent() const { return content_; }

  signals:
    // A title bar was clicked by the learner.
    void titleClicked(int index);
    // A group was opened, by a click or by openGroup.
    void groupOpened(int index, QWidget* content);

  private:
    struct Group {
        PanelButton* title = nullptr;
        Factory factory;
    };
    QVBoxLayout* layout_;
    QList<Group> groups_;
    int open_ = -1;
    QWidget* content_ = nullptr;
};
