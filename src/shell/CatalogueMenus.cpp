/*
 * Builds the word, sentence and user-word menus from Catalogue data, and keeps them grafted into a
 * full-screen menu and a host menu. rebuild reads a catalogue on a pool thread. The watcher's
 * finished signal brings the result back to the GUI thread, where fill replaces the book items and
 * grafts the menu again. Units and lessons are added only when their menu first opens, and each
 * closure holds a copy of its book data and of the current names taken at fill time. Picks leave
 * through signals. The three root menus have no parent and are deleted by the destructor.
 */
#include "shell/CatalogueMenus.h"

#include "widgets/ScrollingMenu.h"

#include <QFontMetrics>
#include <QtConcurrent>

namespace {

// The index that the "选择课程" graft takes among the full-screen menu's actions.
constexpr int kGraftPosition = 3;
// A dynamic property on the two root lesson menus holding their MenuKind; onLessonTriggered looks
// for it to learn which kind a lesson belongs to.
const char* kKind = "vocaloKind";

// A learner's unit or group name may be any length: the menu shows it shortened in the middle
// (the tooltip has it whole), so one long name cannot stretch the menu across the screen.
QString itemText(const QMenu* menu, int position, const QString& name) {
    // For example, position 3 with a name wider than 360 px gives "3." followed by the name with
    // its middle replaced by an ellipsis.
    constexpr int kWidest = 360;
    return QStringLiteral("%1.%2").arg(position).arg(
        QFontMetrics(menu->font()).elidedText(name, Qt::ElideMiddle, kWidest));
}

QAction* addItem(QMenu* menu, int position, const QString& name, int group) {
    QAction* action = menu->addAction(itemText(menu, position, name));
    action->setToolTip(name);
    action->setStatusTip(name);
    // The group property tags the level of the item. In the lesson menus 1 is a book, 2 a unit and
    // 3 a lesson; in the user word menu 1 is a unit and 2 a group.
    action->setProperty("group", group);
    action->setCheckable(true);
    return action;
}

// checkable: the catalogue marks the book and unit of the current lesson; the user word menu
// only offers groups to save into and marks nothing.
QMenu* addSubMenu(QMenu* parent, int position, const QString& name, int group, bool checked,
                  bool checkable = true) {
    QMenu* sub = parent->addMenu(itemText(parent, position, name));
    sub->menuAction()->setToolTip(name);
    sub->menuAction()->setProperty("group", group);
    sub->menuAction()->setCheckable(checkable);
    sub->menuAction()->setChecked(checkable && checked);
    sub->setToolTipsVisible(true);
    makeScrollable(sub);
    return sub;
}

}  // namespace

CatalogueMenus::CatalogueMenus(CurrentNames names, QObject* parent)
    : QObject(parent),
      names_(std::move(names)),
      word_(new QMenu),
      sentence_(new QMenu),
      userWord_(new QMenu) {
    word_->setObjectName(QStringLiteral("WordLibSelect_Menu"));
    sentence_->setObjectName(QStringLiteral("SentLibSelect_Menu"));
    userWord_->setObjectName(QStringLiteral("UserWordLibSelect_Menu"));
    // The three root menus are created without a parent, so the destructor deletes them itself.
    for (QMenu* m : {word_, sentence_, userWord_}) makeScrollable(m);
    word_->setProperty(kKind, int(MenuKind::Word));
    sentence_->setProperty(kKind, int(MenuKind::Sentence));
    for (MenuKind kind : {MenuKind::Word, MenuKind::Sentence}) {
        Worker& w = worker(kind);
        // Each kind has its own watcher, owned by this object, so both catalogues can be read at
        // the same time.
        w.watcher = new QFutureWatcher<QList<CatalogueBook>>(this);
        connect(w.watcher, &QFutureWatcherBase::finished, this, [this, kind] {
            Worker& done = worker(kind);
            if (!done.running) return;  // already handed over by waitForWorkers
            done.running = false;
            fill(kind, done.watcher->result());
            // A rebuild asked for while the read was running starts now. The menu then ends up
            // built from a read that began after the last request.
            if (done.again) {
                done.again = false;
                rebuild(kind);
            }
        });
    }
}

CatalogueMenus::~CatalogueMenus() {
    waitForWorkers();
    // The grafted actions are removed before the menus they point to are deleted.
    detachGrafts();
    delete word_;
    delete sentence_;
    delete userWord_;
}

bool CatalogueMenus::menusReady() const {
    return !wordWorker_.running && !sentenceWorker_.running && !userBuilding_;
}

void CatalogueMenus::rebuild(MenuKind kind) {
    Worker& w = worker(kind);
    if (w.running) {
        w.again = true;  // runs once more when the current one ends, so the marks follow
        return;
    }
    w.running = true;
    // releaseAfter is true because the read runs on a pool thread, and that thread's database
    // connections are released when the read ends.
    w.watcher->setFuture(QtConcurrent::run([kind] { return Catalogue::read(kind, true); }));
}

void CatalogueMenus::waitForWorkers() {
    for (MenuKind kind : {MenuKind::Word, MenuKind::Sentence}) {
        Worker& w = worker(kind);
        if (!w.running) continue;
        // This blocks the GUI thread. Clearing running makes the finished signal, when it is
        // delivered later, do nothing, and any queued again request is dropped.
        w.watcher->waitForFinished();
        w.running = false;
        w.again = false;
        fill(kind, w.watcher->result());
    }
}

void CatalogueMenus::fill(MenuKind kind, const QList<CatalogueBook>& books) {
    QMenu* root = menu(kind);
    // Sub-menus belong to their parent menu, not to its actions: delete them with the items.
    qDeleteAll(root->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    root->clear();
    // The current lesson names are read once here and copied into every submenu that fills later.
    // The marks show the lesson as it was at this fill.
    const std::optional<LessonNames> current = names_ ? names_(kind) : std::nullopt;
    for (int b = 0; b < books.size(); ++b) {
        // Only book menus are made here; each one stays empty until its first aboutToShow.
        QMenu* bookMenu =
            addSubMenu(root, b + 1, books[b].name, 1, current && current->book == books[b].name);
        // Units and lessons are made when the book first opens, so a large catalogue never
        // holds the GUI thread for long.
        connect(bookMenu, &QMenu::aboutToShow, this, [this, bookMenu, book = books[b], b, current] {
            // The isEmpty check makes this fill happen once; later openings find the units already
            // there.
            if (bookMenu->isEmpty()) fillBook(bookMenu, book, b, current);
        });
    }
    graftLessonMenu(kind);
    emit rebuilt(kind);
}

void CatalogueMenus::fillBook(QMenu* bookMenu, const CatalogueBook& book, int b,
                              const std::optional<LessonNames>& current) {
    for (int u = 0; u < book.units.size(); ++u) {
        const CatalogueUnit& unit = book.units[u];
        QMenu* unitMenu =
            addSubMenu(bookMenu, u + 1, unit.name, 2, current && current->unit == unit.name);
        // A unit's lessons likewise wait for the unit to open: a book of many units opens
        // within a frame.
        connect(unitMenu, &QMenu::aboutToShow, this, [=, this, name = book.name] {
            if (unitMenu->isEmpty()) fillUnit(unitMenu, name, unit, b, u, current);
        });
    }
}

void CatalogueMenus::fillUnit(QMenu* unitMenu, const QString& book, const CatalogueUnit& unit,
                              int b, int u, const std::optional<LessonNames>& current) {
    for (int l = 0; l < unit.lessons.size(); ++l) {
        QAction* item = addItem(unitMenu, l + 1, unit.lessons[l], 3);
        item->setChecked(current && current->lesson == unit.lessons[l]);
        // onLessonTriggered unpacks these six values: the book, unit and lesson indices, then the
        // three names. It ignores a list of any other size.
        item->setData(QVariantList{b, u, l, book, unit.name, unit.lessons[l]});
        connect(item, &QAction::triggered, this, [this, item] { onLessonTriggered(item); });
    }
}

void CatalogueMenus::onLessonTriggered(QAction* action) {
    const QVariantList d = action->data().toList();
    if (d.size() != 6) return;
    LessonPick pick{{d[3].toString(), d[4].toString(), d[5].toString()},
                    d[0].toInt(),
                    d[1].toInt(),
                    d[2].toInt()};
    if (pick.names.lesson.isEmpty()) return;
    QWidget* owner = qobject_cast<QWidget*>(action->parent());
    while (owner && !owner->property(kKind).isValid()) owner = owner->parentWidget();
    const MenuKind kind = owner ? MenuKind(owner->property(kKind).toInt()) : MenuKind::Word;
    emit lessonPicked(kind, pick);
}

void CatalogueMenus::setFullScreenMenu(QMenu* menu) {
    fullScreen_ = menu;
    // A full-screen menu set after a rebuild gets the lesson menu grafted last. If no fill has run
    // yet, nothing is grafted.
    if (grafted_) graftLessonMenu(*grafted_);
}

void CatalogueMenus::graftLessonMenu(MenuKind kind) {
    grafted_ = kind;
    if (!fullScreen_) return;
    QList<QAction*> items = fullScreen_->actions();
    // Removing the old graft first keeps a single "选择课程" item. [A, B, C, 选择课程, D] becomes [A, B,
    // C, D], and the new graft goes before D, again at index 3. With three or fewer actions the
    // graft is appended.
    if (items.size() > kGraftPosition &&
        items[kGraftPosition]->text() == QStringLiteral("选择课程"))
        fullScreen_->removeAction(items[kGraftPosition]);
    items = fullScreen_->actions();
    QAction* before = items.size() > kGraftPosition ? items[kGraftPosition] : nullptr;
    QAction* graft = fullScreen_->insertMenu(before, menu(kind));
    graft->setText(QStringLiteral("选择课程"));
    graft->setObjectName(QStringLiteral("SelectLesson"));
}

void CatalogueMenus::rebuildUserWordMenu() {
    // userBuilding_ is set only while this method runs, synchronously, on the GUI thread.
    userBuilding_ = true;
    qDeleteAll(userWord_->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    userWord_->clear();
    const QList<CatalogueUnit> units = Catalogue::readUserWordLibrary();
    for (int u = 0; u < units.size(); ++u) {
        QMenu* unitMenu = addSubMenu(userWord_, u + 1, units[u].name, 1, false, false);
        // A unit's groups are made when it opens: a unit may hold thousands of them.
        connect(unitMenu, &QMenu::aboutToShow, this, [this, unitMenu, unit = units[u]] {
            if (!unitMenu->isEmpty()) return;
            for (int g = 0; g < unit.lessons.size(); ++g) {
                QAction* item = addItem(unitMenu, g + 1, unit.lessons[g], 2);
                // Group items are not checkable, since this menu only offers targets and marks
                // nothing.
                item->setCheckable(false);
                connect(item, &QAction::triggered, this,
                        [this, name = unit.name, group = unit.lessons[g]] {
                            emit userGroupPicked(name, group);
                        });
            }
        });
    }
    if (userWordHost_) {
        const QList<QAction*> items = userWordHost_->actions();
        // Only an item at index 2 with this text is treated as the old graft. The new graft is
        // always appended at the end.
        if (items.size() > 2 && items[2]->text() == QStringLiteral("保存单词到"))
            userWordHost_->removeAction(items[2]);
        QAction* graft = userWordHost_->addMenu(userWord_);
        graft->setText(QStringLiteral("保存单词到"));
        graft->setObjectName(QStringLiteral("SaveWordTo"));
    }
    userBuilding_ = false;
}

void CatalogueMenus::popup(MenuKind kind, const QPoint& globalPos) {
    // While the read for a kind is running, its menu does not pop up, because fill would replace
    // the menu's items when the read ends.
    if (worker(kind).running) return;
    menu(kind)->popup(globalPos);
}

void CatalogueMenus::detachGrafts() {
    if (fullScreen_) {
        // The grafts are found by their submenu pointer, not by their text.
        for (QAction* a : fullScreen_->actions())
            if (a->menu() == word_ || a->menu() == sentence_) fullScreen_->removeAction(a);
    }
    if (userWordHost_) {
        for (QAction* a : userWordHost_->actions())
            if (a->menu() == userWord_) userWordHost_->removeAction(a);
    }
}
