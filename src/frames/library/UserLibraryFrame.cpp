/*
 * Runs a learner's own word or sentence library: a grid of one group's entries above two lists,
 * units and their groups, beside an entry box with 增加, 修改, 删除, 保存 and 放弃. Subclasses supply the
 * entry widgets through createEntryBoxes, typedEntry, showEntry and the box getters, while every
 * change goes to library_ and a failed store call shows its lastError. Loading flows through three
 * single-shot timers, units then groups then entries, each step starting the next. StartFrame must
 * run before any handler, since buildUi creates every widget they touch. Entry mode, read from
 * whether 保存 is enabled, locks the grid and lists while the learner types.
 */
#include "frames/library/UserLibraryFrame.h"

#include "components/UserClipMaker.h"
#include "core/Dialogs.h"
#include "frames/library/LibraryEntryModel.h"
#include "frames/library/LibraryImportDialog.h"
#include "store/StoreKeys.h"
#include "widgets/Fonts.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Expanding width lets the four buttons under a list share the row's width.
QToolButton* toolButton(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

QPushButton* pushButton(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Items no wider than the list: a long unit or group name is shortened in the middle, so its
// group number stays in view, and its tooltip gives it whole.
class FitWidthDelegate : public QStyledItemDelegate {
  public:
    explicit FitWidthDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}
    // Caps the hint at the viewport width. With the list's middle elision and no horizontal scroll
    // bar, a long name is drawn shortened instead of scrolling.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::min(size.width(), list_->viewport()->width()));
        return size;
    }
    // Every valid item answers a tooltip request with its full text, whether elided or not; other
    // help events go to the default handling.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), index.data().toString(), view);
        return true;
    }

  private:
    QListWidget* list_;
};

// A titled list with its four buttons underneath.
QWidget* listPanel(const QString& title, QListWidget*& list, const char* listName,
                   QList<QToolButton*> buttons, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 4, 6, 6);
    // list is an out parameter: the new list is stored straight into the caller's member, such as
    // sListBox1.
    list = new QListWidget(box);
    list->setObjectName(QLatin1String(listName));
    list->setTextElideMode(Qt::ElideMiddle);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Adjust lays the items out again on every resize, so the delegate's width cap follows the
    // list.
    list->setResizeMode(QListView::Adjust);
    list->setItemDelegate(new FitWidthDelegate(list));
    layout->addWidget(list, 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (QToolButton* b : buttons) {
        // The caller creates the buttons with another parent, and they are moved into the box
        // here.
        b->setParent(box);
        row->addWidget(b);
    }
    layout->addLayout(row);
    return box;
}

}  // namespace

// library_ is built from the kind and the field keys read from settings. Widgets are not built
// here but in StartFrame.
UserLibraryFrame::UserLibraryFrame(FrameContext& context, const QString& name, int module,
                                   const LibraryKind& kind, LibraryTexts texts, QWidget* parent)
    : StudyFrame(context, name, module, parent),
      library_(kind, StoreKeys::FieldKeys::from(context.settings)),
      texts_(std::move(texts)) {
    // Each timer is single-shot with a 1 ms interval, so a started step runs once from the event
    // loop after the current handler returns. Starting it again before then only restarts it.
    for (QTimer* t : {&Timer1, &Timer2, &Timer3}) {
        t->setSingleShot(true);
        t->setInterval(1);
    }
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer3.setObjectName(QStringLiteral("Timer3"));
    connect(&Timer1, &QTimer::timeout, this, &UserLibraryFrame::Timer1Timer);
    connect(&Timer2, &QTimer::timeout, this, &UserLibraryFrame::Timer2Timer);
    connect(&Timer3, &QTimer::timeout, this, &UserLibraryFrame::Timer3Timer);
}

UserLibraryFrame::~UserLibraryFrame() = default;

void UserLibraryFrame::buildUi(const LibraryTexts& texts) {
    model = new LibraryEntryModel(library_.kind().isWords(), this);
    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(model);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setWordWrap(false);
    DBGridEh1->horizontalHeader()->setFont(chineseFont(14));
    // Resize events of the grid reach eventFilter, which recomputes the column widths.
    DBGridEh1->installEventFilter(this);
    // This is connected after setModel, because setModel gives the view a new selection model. A
    // row change shows the current entry unless the learner is editing.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ABSQuery1AfterScroll(); });

    sSpeedButton1 = toolButton("sSpeedButton1", QStringLiteral("增加"), this);
    sSpeedButton2 = toolButton("sSpeedButton2", QStringLiteral("改名"), this);
    sSpeedButton3 = toolButton("sSpeedButton3", QStringLiteral("删除"), this);
    sSpeedButton12 = toolButton("sSpeedButton12", QStringLiteral("导入"), this);
    sSpeedButton4 = toolButton("sSpeedButton4", QStringLiteral("增加"), this);
    sSpeedButton5 = toolButton("sSpeedButton5", QStringLiteral("改名"), this);
    sSpeedButton6 = toolButton("sSpeedButton6", QStringLiteral("删除"), this);
    sSpeedButton13 = toolButton("sSpeedButton13", QStringLiteral("导入"), this);
    listsPanel = new QWidget(this);
    auto* lists = new QHBoxLayout(listsPanel);
    lists->setContentsMargins(0, 0, 0, 0);
    // The first list takes the subclass's caption; the second is always 单元分组.
    lists->addWidget(listPanel(texts.unitTitle, sListBox1, "sListBox1",
                               {sSpeedButton1, sSpeedButton2, sSpeedButton3, sSpeedButton12},
                               listsPanel));
    lists->addWidget(listPanel(QStringLiteral("单元分组"), sListBox2, "sListBox2",
                               {sSpeedButton4, sSpeedButton5, sSpeedButton6, sSpeedButton13},
                               listsPanel));

    auto* entryBox = new QGroupBox(texts.entryTitle, this);
    entryArea = entryBox;
    sBitBtn1 = pushButton("sBitBtn1", QStringLiteral("增加"), entryBox);
    sBitBtn2 = pushButton("sBitBtn2", QStringLiteral("修改"), entryBox);
    sBitBtn3 = pushButton("sBitBtn3", QStringLiteral("删除"), entryBox);
    sBitBtn4 = pushButton("sBitBtn4", QStringLiteral("保存"), entryBox);
    sBitBtn5 = pushButton("sBitBtn5", QStringLiteral("放弃"), entryBox);
    auto* entryLayout = new QHBoxLayout(entryBox);
    entryLayout->setContentsMargins(6, 4, 6, 6);
    entryLayout->addWidget(createEntryBoxes(), 1);  // the boxes' Enter may lead to 保存
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(3);
    for (QPushButton* b : {sBitBtn1, sBitBtn2, sBitBtn3, sBitBtn4, sBitBtn5}) {
        b->setFont(chineseFont(14));
        b->installEventFilter(this);  // Return presses the focused button
        buttons->addWidget(b);
    }
    buttons->addStretch();
    entryLayout->addLayout(buttons);

    auto* band = new QHBoxLayout;
    band->addWidget(listsPanel, 1);
    band->addWidget(entryBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(band);
    // The lists and the entry box keep 200 pixels, and the grid, with stretch 1, takes the rest of
    // the height.
    listsPanel->setFixedHeight(200);
    entryBox->setFixedHeight(200);

    connect(sListBox1, &QListWidget::currentRowChanged, this, [this] { sListBox1Click(); });
    connect(sListBox2, &QListWidget::currentRowChanged, this, [this] { sListBox2Click(); });
    // Each button's clicked signal goes to its handler. The handlers take no argument, so the
    // checked flag is dropped.
    const std::pair<QAbstractButton*, void (UserLibraryFrame::*)()> handlers[] = {
        {sSpeedButton1, &UserLibraryFrame::sSpeedButton1Click},
        {sSpeedButton2, &UserLibraryFrame::sSpeedButton2Click},
        {sSpeedButton3, &UserLibraryFrame::sSpeedButton3Click},
        {sSpeedButton4, &UserLibraryFrame::sSpeedButton4Click},
        {sSpeedButton5, &UserLibraryFrame::sSpeedButton5Click},
        {sSpeedButton6, &UserLibraryFrame::sSpeedButton6Click},
        {sSpeedButton12, &UserLibraryFrame::sSpeedButton12Click},
        {sSpeedButton13, &UserLibraryFrame::sSpeedButton13Click},
        {sBitBtn1, &UserLibraryFrame::sBitBtn1Click},
        {sBitBtn2, &UserLibraryFrame::sBitBtn2Click},
        {sBitBtn3, &UserLibraryFrame::sBitBtn3Click},
        {sBitBtn4, &UserLibraryFrame::sBitBtn4Click},
        {sBitBtn5, &UserLibraryFrame::sBitBtn5Click},
    };
    for (const auto& [button, handler] : handlers)
        connect(button, &QAbstractButton::clicked, this, handler);
}

void UserLibraryFrame::StartFrame() {
    // Initialising stays true only while the widgets are built; the loading chain starts from
    // Timer1 after this returns.
    Initialising = true;
    buildUi(texts_);
    // The frame starts out of entry mode: boxes read-only, grid and lists enabled.
    setEntryMode(false);
    // The lists are still empty here, so every button that needs a unit or a group starts
    // disabled.
    updateListButtons();
    Timer1.start();
    Initialising = false;
}

// What needs a unit or a group is greyed while there is none (an empty library at first).
void UserLibraryFrame::updateListButtons() {
    const bool unit = !currentUnit().isEmpty();
    const bool group = !currentGroup().isEmpty();
    for (QToolButton* b : {sSpeedButton2, sSpeedButton4, sSpeedButton12}) b->setEnabled(unit);
    // A unit can be deleted only while another remains: with one unit the count is 1 and 删除 stays
    // grey.
    sSpeedButton3->setEnabled(sListBox1->count() > 1);
    for (QToolButton* b : {sSpeedButton5, sSpeedButton6, sSpeedButton13}) b->setEnabled(group);
}

QString UserLibraryFrame::currentUnit() const {
    const QListWidgetItem* item = sListBox1->currentItem();
    return item ? item->text() : QString();
}

QString UserLibraryFrame::currentGroup() const {
    const QListWidgetItem* item = sListBox2->currentItem();
    return item ? item->text() : QString();
}

// Entry mode has no flag of its own; it is read from 保存, which setEntryMode enables together with
// 放弃.
bool UserLibraryFrame::inEntryMode() const {
    return sBitBtn4->isEnabled();
}

// The loading chain: units, then the groups of the selected unit, then its entries.
void UserLibraryFrame::Timer1Timer() {
    Timer1.stop();
    const QStringList units = library_.units();
    // An empty library leaves both lists and the grid untouched and starts no further step.
    if (units.isEmpty()) return;
    {
        // The blocker keeps clearing and refilling from calling sListBox1Click; Timer2 is started
        // once below instead.
        const QSignalBlocker block(sListBox1);
        sListBox1->clear();
        sListBox1->addItems(units);
        sListBox1->setCurrentRow(0);
    }
    updateListButtons();
    Timer2.start();
}

void UserLibraryFrame::Timer2Timer() {
    Timer2.stop();
    const QStringList groups = library_.groups(currentUnit());
    {
        const QSignalBlocker block(sListBox2);
        sListBox2->clear();
        sListBox2->addItems(groups);
        // A row of -1 leaves no current group, so currentGroup() is empty and the group buttons go
        // grey.
        sListBox2->setCurrentRow(groups.isEmpty() ? -1 : 0);
    }
    updateListButtons();
    // A unit without groups shows nothing rather than the last unit's entries.
    if (groups.isEmpty()) {
        model->setEntries({});
        showEntry(nullptr);
        return;
    }
    Timer3.start();
}

void UserLibraryFrame::Timer3Timer() {
    Timer3.stop();
    // An empty current group gives an empty list without asking the store, and selectEntry(0) then
    // clears the boxes.
    model->setEntries(currentGroup().isEmpty() ? QList<LibraryEntry>()
                                               : library_.entries(currentGroup()));
    selectEntry(0);
}

void UserLibraryFrame::sListBox1Click() {
    // A row of -1, meaning no current item, reloads nothing.
    if (sListBox1->currentRow() >= 0) Timer2.start();
}

void UserLibraryFrame::sListBox2Click() {
    if (sListBox2->currentRow() >= 0) Timer3.start();
}

void UserLibraryFrame::selectEntry(int row) {
    // The row is clamped to the last one: with 3 rows, 5 becomes 2. With no rows, or a negative
    // row, the selection is cleared and the boxes are emptied.
    row = std::min(row, model->rowCount() - 1);
    if (row < 0) {
        DBGridEh1->selectionModel()->clearCurrentIndex();
        showEntry(nullptr);
        return;
    }
    DBGridEh1->selectRow(row);
    // Setting the current index fires currentRowChanged only when the row actually changes, so the
    // entry is also shown explicitly below.
    DBGridEh1->setCurrentIndex(model->index(row, 0));
    ABSQuery1AfterScroll();
}

const LibraryEntry* UserLibraryFrame::currentEntry() const {
    const QModelIndex index = DBGridEh1->currentIndex();
    // Returns null when the grid has no current row.
    return index.isValid() ? model->entry(index.row()) : nullptr;
}

void UserLibraryFrame::ABSQuery1AfterScroll() {
    // While editing, the boxes hold the learner's typing, so a row change must not overwrite them.
    if (inEntryMode()) return;
    showEntry(currentEntry());
}

void UserLibraryFrame::sPanel1Resize() {
    // Spreads the width left after subtracting 57 over the subclass's column shares. A 557-wide
    // grid with shares 0.5 and 0.5 gives 250 each, rounded.
    const int free = DBGridEh1->width() - 57;
    for (size_t i = 0; i < texts_.columnShares.size(); ++i)
        DBGridEh1->setColumnWidth(int(i), int(std::lround(texts_.columnShares[i] * free)));
}

bool UserLibraryFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGridEh1 && event->type() == QEvent::Resize) sPanel1Resize();
    // Outside a dialog a focused button answers only the space bar; the entry buttons take
    // Return too, where Enter in the boxes leads.
    if (event->type() == QEvent::KeyPress && watched->parent() == entryArea) {
        auto* button = qobject_cast<QPushButton*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Return on a disabled entry button is still consumed, so it neither clicks nor
            // reaches the frame.
            if (button->isEnabled()) button->click();
            return true;
        }
    }
    return StudyFrame::eventFilter(watched, event);
}

void UserLibraryFrame::onEnter(QWidget* box, QWidget* next) {
    // The target is kept as a property on the box, so one filter class serves every box.
    box->setProperty("enterMovesTo", QVariant::fromValue(static_cast<QObject*>(next)));
    class EnterFilter : public QObject {
      public:
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() != QEvent::KeyPress) return false;
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
            auto* next =
                qobject_cast<QWidget*>(watched->property("enterMovesTo").value<QObject*>());
            // Moved from the keyboard: the window shows focus marks as after Tab.
            if (next) {
                next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
                next->setFocus(Qt::TabFocusReason);
            }
            // Enter is consumed even without a target, so a line edit never sees it and a
            // plain-text box never gets a line break from it.
            return true;
        }
    };
    // The filter is parented to the box and is deleted along with it.
    box->installEventFilter(new EnterFilter(box));
}

void UserLibraryFrame::inform(const QString& text) {
    context_.dialogs.message(
        {QStringLiteral("提示"), text, Dialogs::Icon::Information, Dialogs::Ok, false});
}

bool UserLibraryFrame::confirm(const QString& text) {
    // Returns true only for Yes; any other answer counts as No.
    return context_.dialogs.message({QStringLiteral("提示"), text, Dialogs::Icon::Question,
                                     Dialogs::Yes | Dialogs::No, false}) == Dialogs::Yes;
}

void UserLibraryFrame::showTaken(const QString& name) {
    inform(QStringLiteral("『 ") + name + QStringLiteral(" 』已经存在，请重新输入！"));
}

void UserLibraryFrame::showFailure() {
    // Appends the store's lastError to the fixed text after a line break.
    context_.dialogs.message(
        {QStringLiteral("提示"),
         QStringLiteral("用户资料没有保存成功，资料保持原样。\n") + library_.lastError(),
         Dialogs::Icon::Error, Dialogs::Ok, false});
}

// 增加, 修改 and 删除 are never enabled together with 保存 and 放弃. The grid and lists are locked so the
// current group and entry can't change under the typed entry.
void UserLibraryFrame::setEntryMode(bool entry) {
    sBitBtn1->setEnabled(!entry);
    sBitBtn2->setEnabled(!entry);
    sBitBtn3->setEnabled(!entry);
    sBitBtn4->setEnabled(entry);
    sBitBtn5->setEnabled(entry);
    DBGridEh1->setEnabled(!entry);
    listsPanel->setEnabled(!entry);
    setBoxesReadOnly(!entry);
}

void UserLibraryFrame::openImport(bool intoGroup) {
    // An import needs a current unit, and a group import also needs a current group; otherwise
    // nothing opens.
    if (currentUnit().isEmpty() || (intoGroup && currentGroup().isEmpty())) return;
    LibraryImportDialog* dialog = createImportDialog(intoGroup);
    // The dialog is deleted when closed, so each click builds a fresh one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTarget(currentUnit(), intoGroup ? currentGroup() : QString());
    // After an import the current unit's groups are reloaded, which goes on to reload the entries
    // through Timer3, and the clip maker is woken.
    connect(dialog, &LibraryImportDialog::imported, this, [this] {
        Timer2.start();
        wakeClipMaker();
    });
    importDialog_ = dialog;
    // Centred over the work area the frame fills.
    dialog->adjustSize();
    // adjustSize runs first so rect() has the final size. The dialog's centre then sits on the
    // frame's centre in global coordinates.
    dialog->move(mapToGlobal(rect().center()) - dialog->rect().center());
    // open() shows the dialog window-modal and returns at once, so the frame learns of a finished
    // import only through imported.
    dialog->open();
}

void UserLibraryFrame::sSpeedButton12Click() {
    openImport(false);
}

void UserLibraryFrame::sSpeedButton13Click() {
    openImport(true);
}

// Units and groups. A name in use opens the prompt again until the learner gives a free one or
// cancels.

void UserLibraryFrame::sSpeedButton1Click() {
    for (;;) {
        const auto answer =
            context_.dialogs.prompt(QStringLiteral("请输入"), QStringLiteral("单元名称"), {});
        if (!answer) return;
        const QString name = answer->trimmed();
        // An empty name ends the command with a message rather than asking again.
        if (name.isEmpty()) return inform(QStringLiteral("单元名称不能为空！"));
        const UserLibrary::Outcome outcome = library_.addUnit(name);
        // A taken name shows the clash and asks again; any other failure shows lastError and
        // stops.
        if (outcome.status == UserLibrary::Status::Taken) {
            showTaken(outcome.taken);
            continue;
        }
        if (!outcome.ok()) return showFailure();
        {
            // The blocker keeps the new row from also starting Timer2 through sListBox1Click.
            // Timer2 is started once below to load the new unit's groups.
            const QSignalBlocker block(sListBox1);
            sListBox1->addItem(name);
            sListBox1->setCurrentRow(sListBox1->count() - 1);
        }
        updateListButtons();
        Timer2.start();
        return;
    }
}

void UserLibraryFrame::sSpeedButton2Click() {
    const QString old = currentUnit();
    if (old.isEmpty()) return;
    for (;;) {
        const auto answer = context_.dialogs.prompt(QStringLiteral("单元名改名"),
                                                    QStringLiteral("新单元名称"), old);
        if (!answer) return;
        const QString name = answer->trimmed();
        if (name.isEmpty()) return inform(QStringLiteral("单元名称不能为空！"));
        // An unchanged name stores nothing.
        if (name == old) return;
        const UserLibrary::Outcome outcome = library_.renameUnit(old, name);
        if (outcome.status == UserLibrary::Status::Taken) {
            showTaken(outcome.taken);
            continue;
        }
        if (!outcome.ok()) return showFailure();
        // The item is renamed in place and keeps its row; Timer2 then reloads that unit's groups.
        sListBox1->currentItem()->setText(name);
        Timer2.start();
        return;
    }
}

void UserLibraryFrame::sSpeedButton3Click() {
    const QString name = currentUnit();
    // The last remaining unit is never deleted, which matches the greyed 删除 button.
    if (name.isEmpty() || sListBox1->count() <= 1) return;
    if (!confirm(QStringLiteral("确认要删除『 ") + name + QStringLiteral(" 』的所有数据吗？")))
        return;
    if (!library_.deleteUnit(name)) return showFailure();
    const int row = sListBox1->currentRow();
    {
        const QSignalBlocker block(sListBox1);
        delete sListBox1->takeItem(row);
        // The same row stays selected, which now holds the next unit, or the new last one:
        // deleting row 2 of 3 selects row 1.
        sListBox1->setCurrentRow(std::min(row, sListBox1->count() - 1));
    }
    updateListButtons();
    Timer2.start();
}

void UserLibraryFrame::sSpeedButton4Click() {
    const QString unit = currentUnit();
    if (unit.isEmpty()) return;
    for (;;) {
        const auto answer =
            context_.dialogs.prompt(QStringLiteral("请输入"), QStringLiteral("组名称"), {});
        if (!answer) return;
        const QString name = answer->trimmed();
        if (name.isEmpty()) return inform(QStringLiteral("组名称不能为空！"));
        const UserLibrary::Outcome outcome = library_.addGroup(unit, name);
        if (outcome.status == UserLibrary::Status::Taken) {
            showTaken(outcome.taken);
            continue;
        }
        if (!outcome.ok()) return showFailure();
        {
            const QSignalBlocker block(sListBox2);
            // Groups are listed with the unit name in front, so unit U1 and name A show as U1A.
            sListBox2->addItem(unit + name);
            sListBox2->setCurrentRow(sListBox2->count() - 1);
        }
        updateListButtons();
        // Only the new group's entries need loading, so Timer3 starts rather than Timer2.
        Timer3.start();
        return;
    }
}

void UserLibraryFrame::sSpeedButton5Click() {
    const QString unit = currentUnit();
    const QString old = currentGroup();
    if (unit.isEmpty() || old.isEmpty()) return;
    // The prompt offers the name without its unit prefix, so U1A under unit U1 becomes A; a name
    // lacking the prefix is offered whole.
    const QString ownName = old.startsWith(unit) ? old.mid(unit.size()) : old;
    for (;;) {
        const auto answer =
            context_.dialogs.prompt(QStringLiteral("组名改名"), QStringLiteral("新组称"), ownName);
        if (!answer) return;
        const QString name = answer->trimmed();
        if (name.isEmpty()) return inform(QStringLiteral("组名称不能为空！"));
        // The name is compared with the prefix added back, so keeping the same name stores
        // nothing.
        if (unit + name == old) return;
        // The store gets the full old name and the new name without its prefix.
        const UserLibrary::Outcome outcome = library_.renameGroup(unit, old, name);
        if (outcome.status == UserLibrary::Status::Taken) {
            showTaken(outcome.taken);
            continue;
        }
        if (!outcome.ok()) return showFailure();
        sListBox2->currentItem()->setText(unit + name);
        Timer3.start();
        return;
    }
}

void UserLibraryFrame::sSpeedButton6Click() {
    const QString unit = currentUnit();
    const QString group = currentGroup();
    if (unit.isEmpty() || group.isEmpty()) return;
    if (!confirm(QStringLiteral("确认要删除『 ") + group + QStringLiteral(" 』的所有数据吗？")))
        return;
    bool removed = false;
    if (!library_.deleteGroup(unit, group, &removed)) return showFailure();
    const int row = sListBox2->currentRow();
    {
        const QSignalBlocker block(sListBox2);
        sListBox2->clear();
        // The groups are read back from the store rather than removing one item from the list.
        sListBox2->addItems(library_.groups(unit));
        // The same row stays selected, clamped to the new last one. With no groups left the row is
        // -1 and currentGroup() is empty.
        sListBox2->setCurrentRow(std::min(row, sListBox2->count() - 1));
    }
    // Timer3Timer is called directly, not through the timer, so the grid shows the remaining
    // group's entries, or nothing, at once.
    Timer3Timer();
}

// Entries.

void UserLibraryFrame::sBitBtn1Click() {
    // Adding needs a current group to put the entry in.
    if (currentGroup().isEmpty()) return;
    setEntryMode(true);
    // EditMode 1 marks an add for 保存, and 2 marks a modify.
    EditMode = 1;
    showEntry(nullptr);
    textBox()->setFocus();
}

void UserLibraryFrame::sBitBtn2Click() {
    if (!currentEntry()) return;
    setEntryMode(true);
    EditMode = 2;
    // The text before editing lets 保存 skip the duplicate question when the text is unchanged.
    textBeforeEdit_ = currentEntry()->text;
    modifyFocus()->setFocus();
}

void UserLibraryFrame::sBitBtn3Click() {
    const LibraryEntry* entry = currentEntry();
    if (!entry) return;
    if (!confirm(QStringLiteral("确认要删除当前这条记录吗？"))) return;
    // The row is taken before the reload. selectEntry clamps it, so the next entry or the new last
    // one gets selected.
    const int row = DBGridEh1->currentIndex().row();
    if (!library_.deleteEntry(entry->id)) return showFailure();
    model->setEntries(library_.entries(currentGroup()));
    selectEntry(row);
}

bool UserLibraryFrame::storable(const LibraryEntry& entry) {
    // The text must fit Western 1252 and the meaning the Chinese code page. The first field with
    // characters that don't fit is reported, and focus goes to its box.
    const std::pair<QString, CodePage> checks[] = {{entry.text, CodePage::Western1252},
                                                   {entry.meaning, CodePage::Chinese}};
    for (const auto& [text, page] : checks) {
        const QString bad = unstorableCharacters(text, page);
        if (bad.isEmpty()) continue;
        inform(QStringLiteral("『") + text + QStringLiteral("』中的字符“") + bad +
               QStringLiteral("”无法保存，请修改后再保存。"));
        (page == CodePage::Western1252 ? textBox() : meaningBox())->setFocus();
        return false;
    }
    return true;
}

void UserLibraryFrame::sBitBtn4Click() {
    if (!inEntryMode()) return;
    LibraryEntry entry = typedEntry();
    // An empty text or meaning stops the save by moving focus to the box that still needs filling.
    if (entry.text.isEmpty()) return textBox()->setFocus();
    if (entry.meaning.isEmpty()) return meaningBox()->setFocus();
    const QString unit = currentUnit();
    const QString group = currentGroup();
    if (unit.isEmpty() || group.isEmpty() || !storable(entry)) return;
    // An add always checks for a duplicate; a modify checks only when the text was changed.
    const bool checkDuplicate = EditMode == 1 || entry.text != textBeforeEdit_;
    if (checkDuplicate && library_.hasEntry(group, entry.text)) {
        const QString& question = EditMode == 1 ? texts_.duplicateAdd : texts_.duplicateModify;
        if (!confirm(question.arg(entry.text))) return;
    }
    qint64 saved = 0;
    // saved holds the id of the stored entry: the new id from addEntry, or the existing id on a
    // modify. It stays 0 on failure, including when a modify finds no current entry.
    if (EditMode == 1) {
        saved = library_.addEntry(unit, group, entry);
    } else if (const LibraryEntry* current = currentEntry()) {
        entry.id = current->id;
        saved = library_.updateEntry(unit, group, entry) ? entry.id : 0;
    }
    if (saved == 0) return showFailure();
    wakeClipMaker();
    setEntryMode(false);
    model->setEntries(library_.entries(group));
    int row = 0;
    // Looks for the saved id in the reloaded list so that entry gets selected; if it isn't there,
    // row 0 is selected.
    for (int i = 0; i < model->rowCount(); ++i)
        if (model->entry(i)->id == saved) row = i;
    selectEntry(row);
    sBitBtn1->setFocus();
}

void UserLibraryFrame::wakeClipMaker() {
    // userClips may be absent, and then nothing is woken.
    if (context_.userClips) context_.userClips->wake();
}

void UserLibraryFrame::sBitBtn5Click() {
    if (!inEntryMode()) return;
    // Entry mode ends first, so selecting the last row below shows that entry in the boxes again.
    // With an empty group, selectEntry(-1) leaves them empty.
    setEntryMode(false);
    showEntry(nullptr);
    selectEntry(model->rowCount() - 1);
    textBox()->setFocus();
}
