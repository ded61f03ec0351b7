/*
 * Keeps a vertical stack of bold title buttons above a trailing stretch, and shows at most one
 * group's content directly under its title. That content is built by the group's factory. Each
 * title's click toggles its group. openGroup closes any open content, inserts the new content with
 * stretch 1 and gives the trailing stretch none; closeGroups undoes both.
 */
#include "widgets/NavigationBar.h"

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(1);
    // This stretch stays the last item, because titles are inserted before it, and it pushes the
    // titles to the top while nothing is open.
    layout_->addStretch(1);
}

void NavigationBar::addGroup(const QString& title, Factory content) {
    auto* button = new PanelButton(this);
    button->setText(title);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(42);
    QFont bold = button->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    button->setFont(bold);
    button->setObjectName(QStringLiteral("NavGroup%1").arg(groups_.size()));
    // Taken before the append, so it is the group's position in groups_: the third group added
    // gets 2.
    const int index = static_cast<int>(groups_.size());
    connect(button, &PanelButton::clicked, this, [this, index] {
        emit titleClicked(index);
        if (open_ == index) {
            closeGroups();
        } else {
            openGroup(index);
        }
    });
    layout_->insertWidget(layout_->count() - 1, button);
    groups_.append({button, std::move(content)});
}

void NavigationBar::setGroupTitle(int index, const QString& title) {
    if (index >= 0 && index < groups_.size()) groups_[index].title->setText(title);
}

QString NavigationBar::groupTitle(int index) const {
    return index >= 0 && index < groups_.size() ? groups_[index].title->text() : QString();
}

void NavigationBar::closeGroups() {
    if (content_) {
        layout_->removeWidget(content_);
        // Deletion waits for the event loop, and hiding takes the content off screen right away.
        content_->deleteLater();
        content_->hide();
        content_ = nullptr;
    }
    open_ = -1;
    layout_->setStretch(layout_->count() - 1, 1);
}

void NavigationBar::openGroup(int index) {
    if (index < 0 || index >= groups_.size()) return;
    closeGroups();
    open_ = index;
    content_ = groups_[index].factory ? groups_[index].factory(this) : new QWidget(this);
    // The content sits right under its title and takes the free height.
    const int at = layout_->indexOf(groups_[index].title) + 1;
    layout_->insertWidget(at, content_, 1);
    layout_->setStretch(layout_->count() - 1, 0);
    content_->show();
    emit groupOpened(index, content_);
}
