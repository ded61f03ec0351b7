#pragma once

#include <QDialog>
#include <optional>

class Dialogs;
class QFileSystemModel;
class QTreeView;
class Settings;

// "输出位置": the learner picks the folder produced MP3 files go to. Accepting a newly selected
// folder stores it (VoiceOut/OutPath, with a trailing separator) for both frames that export.
class TOutDirForm : public QDialog {
    Q_OBJECT
  public:
    TOutDirForm(Settings& settings, Dialogs& dialogs, const QString& location,
                QWidget* parent = nullptr);

    // Shows the dialog modally; the stored location when the learner accepted another folder.
    static std::optional<QString> choose(Settings& settings, Dialogs& dialogs,
                                         const QString& location, QWidget* parent);

    // The stored location after acceptance; empty otherwise.
    const QString& chosen() const { return chosen_; }
    QTreeView* tree() const { return tree_; }
    QString selectedFolder() const;
    void selectFolder(const QString& folder);

    void sBitBtn1Click();  // 确定
    void sBitBtn3Click();  // 新建...

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void followTarget();

    Settings& settings_;
    Dialogs& dialogs_;
    QString location_;
    QFileSystemModel* model_;
    QTreeView* tree_;
    bool changed_ = false;
    QString chosen_;
    // The folder kept in view while the tree fills.
    QString target_;
};
