/*
 * A modal folder picker over a lazily filled file system tree. choose() builds the dialog, centres
 * it and runs it. showEvent() selects the starting location, or its nearest existing ancestor, and
 * records it as target_. followTarget() keeps that row centred while rows arrive, until the
 * learner moves the current row. The OK handler stores the selected folder through OutputLocation
 * only when changed_ shows the learner picked a row, and the new-folder handler creates a child
 * folder through the model and opens it for renaming.
 */
#include "components/TOutDirForm.h"

#include "components/OutputLocation.h"
#include "core/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The folder itself or, for a location not made yet, its nearest existing ancestor.
QString existingFolder(QString path) {
    QDir dir(path);
    while (!dir.exists() && !dir.isRoot() && dir.cdUp()) {
    }
    // A path that is still missing after the loop falls back to the file system root.
    return dir.exists() ? dir.absolutePath() : QDir::rootPath();
}

}  // namespace

TOutDirForm::TOutDirForm(Settings& settings, Dialogs& dialogs, const QString& location,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      settings_(settings),
      dialogs_(dialogs),
      location_(location),
      model_(new QFileSystemModel(this)),
      tree_(new QTreeView) {
    setObjectName(QStringLiteral("OutDirForm"));
    setWindowTitle(QStringLiteral("输出位置"));

    // Folders only, read lazily; names are editable so a new folder can be renamed in place.
    model_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    model_->setReadOnly(false);
    // Rooting the model at the file system root lets index(path) reach any folder. The model
    // fetches each level on demand, so rows keep arriving after the dialog shows.
    model_->setRootPath(QDir::rootPath());
    tree_->setObjectName(QStringLiteral("sShellTreeView1"));
    tree_->setModel(model_);
    // Only the name column stays visible; every other column of the model is hidden.
    for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
    tree_->header()->hide();
    // Renaming starts only with the edit key or a click on a row that is already selected, so a
    // double click does not open the editor.
    tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Any change of the current row sets changed_, including the ones made by selectFolder() and
    // sBitBtn3Click(). showEvent() clears it again after its own selection.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { changed_ = true; });
    // A worker lists the folders above the location after the dialog shows, and each listing
    // moves the rows: the location is brought back into view until the learner moves.
    const auto follow = [this] {
        // The scroll is deferred to the next pass of the event loop so the view has taken in the
        // new rows first. Once target_ is cleared, nothing more is queued.
        if (!target_.isEmpty()) QTimer::singleShot(0, this, &TOutDirForm::followTarget);
    };
    connect(model_, &QAbstractItemModel::rowsInserted, this, follow);
    connect(model_, &QAbstractItemModel::layoutChanged, this, follow);

    auto* heading = new QLabel(QStringLiteral("选择输出位置:"));
    heading->setObjectName(QStringLiteral("sLabel1"));
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* ok = button("sBitBtn1", QStringLiteral("确定"));
    QPushButton* cancel = button("sBitBtn2", QStringLiteral("取消"));
    QPushButton* newFolder = button("sBitBtn3", QStringLiteral("新建..."));
    connect(ok, &QPushButton::clicked, this, &TOutDirForm::sBitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(newFolder, &QPushButton::clicked, this, &TOutDirForm::sBitBtn3Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(newFolder);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);
    setFixedSize(420, 460);
}

std::optional<QString> TOutDirForm::choose(Settings& settings, Dialogs& dialogs,
                                           const QString& location, QWidget* parent) {
    TOutDirForm form(settings, dialogs, location, parent);
    // Centred over the work area that holds the calling frame.
    if (parent) {
        // The parent's parent is used as the work area when there is one, so the dialog centres
        // over the area the frame sits in rather than over the frame.
        const QWidget* area = parent->parentWidget() ? parent->parentWidget() : parent;
        const QPoint origin = area->mapToGlobal(QPoint(0, 0));
        // For example, an area 820 pixels wide at x 100 places the 420-pixel-wide form at 100 +
        // (820 - 420) / 2 = 300.
        form.move(origin.x() + (area->width() - form.width()) / 2,
                  origin.y() + (area->height() - form.height()) / 2);
    }
    // Cancel, the close button and an OK with no change of row all return nullopt; chosen_ is set
    // only on the accepting path.
    if (form.exec() != QDialog::Accepted || form.chosen().isEmpty()) return std::nullopt;
    return form.chosen();
}

QString TOutDirForm::selectedFolder() const {
    const QModelIndex index = tree_->currentIndex();
    // No current row, or a row that is not a directory, gives an empty string. Both button
    // handlers treat that as nothing selected.
    if (!index.isValid() || !model_->isDir(index)) return {};
    return model_->filePath(index);
}

void TOutDirForm::selectFolder(const QString& folder) {
    const QModelIndex index = model_->index(folder);
    // A folder the model cannot find gives an invalid index and leaves the current selection as it
    // was.
    if (!index.isValid()) return;
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TOutDirForm::followTarget() {
    if (target_.isEmpty()) return;
    const QModelIndex index = model_->index(target_);
    // The learner has moved on: the view stays where they put it.
    if (changed_ || tree_->currentIndex() != index) {
        target_.clear();
        return;
    }
    tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TOutDirForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // selectFolder() fires currentChanged, which sets changed_. The flag is therefore reset after
    // the initial selection, so only the learner's own moves count.
    target_ = existingFolder(location_);
    selectFolder(target_);
    changed_ = false;
    tree_->setFocus();
}

void TOutDirForm::sBitBtn1Click() {
    const QString folder = selectedFolder();
    if (folder.isEmpty()) {
        dialogs_.message({QStringLiteral("提示"), QStringLiteral("请选择一个文件夹！"),
                          Dialogs::Icon::Information});
        return;
    }
    // Nothing chosen: the dialog closes as if cancelled.
    if (!changed_) {
        reject();
        return;
    }
    // The stored string and the value choose() returns are the same, with the separator already
    // added.
    chosen_ = OutputLocation::withSeparator(folder);
    OutputLocation::store(settings_, chosen_);
    accept();
}

void TOutDirForm::sBitBtn3Click() {
    const QString parent = selectedFolder();
    if (parent.isEmpty()) {
        dialogs_.message({QStringLiteral("提示"), QStringLiteral("请选择一个文件夹！"),
                          Dialogs::Icon::Information});
        return;
    }
    // newFolderPath() gives a full path under the selected folder. Only its last component goes to
    // mkdir, which creates the folder through the model so the tree shows it at once.
    const QString path = OutputLocation::newFolderPath(parent);
    const QModelIndex created = model_->mkdir(model_->index(parent), QFileInfo(path).fileName());
    // An invalid index means the folder was not created; the learner sees the full path, and the
    // selection stays where it was.
    if (!created.isValid()) {
        dialogs_.message({QStringLiteral("提示"),
                          QStringLiteral("文件夹 ") + path + QStringLiteral(" 不能创建！"),
                          Dialogs::Icon::Warning});
        return;
    }
    // The parent is expanded so the new row can be made current, scrolled to and opened for
    // editing. Making it current also sets changed_, so OK will then accept it.
    tree_->expand(created.parent());
    tree_->setCurrentIndex(created);
    tree_->scrollTo(created);
    tree_->edit(created);
}
