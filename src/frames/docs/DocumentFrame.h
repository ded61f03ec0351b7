#pragma once

#include "components/StudyFrame.h"
#include "frames/docs/DocOutline.h"

#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

// The reference document viewer: a side panel with the contents (a tree table of the grammar
// database) beside the document of the chosen entry. The pronunciation introduction and the
// grammar are two configurations of it.
class DocumentFrame : public StudyFrame {
    Q_OBJECT
  public:
    struct Config {
        QString name;       // component name
        int module;         // CurrentModule
        QString treeTable;  // Key / Parent / List
        QString docTable;   // Title / Data
        int documentLevel;  // entries at this level and deeper have documents
        bool startExpanded;
    };

    DocumentFrame(FrameContext& context, const Config& config, QWidget* parent = nullptr);

    void StartFrame() override;
    void closeFrame() override;
    // Selects the entry of a title with a document, opens the way to it and shows its document.
    bool showDocument(const QString& title) override;

    // A click on an entry of the contents.
    void treeItemClicked(QTreeWidgetItem* item);
    void sSpeedButton1Click();  // "收起目录"
    void sSpeedButton2Click();  // "隐藏"
    void sSpeedButton3Click();  // "展开目录"
    void showSidePanel();       // the bar's hot spot

    QTreeWidget* tree() const { return tree_; }
    QTextBrowser* view() const { return view_; }
    // The tree item of a table row (by its position in the table).
    QTreeWidgetItem* itemOfRow(int row) const { return items_.value(row); }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The panel's border and the bar in the skin's colour, again at each change of skin.
    void applySkin();
    void fillTree(const DocOutline::Tree& outline);

    Config config_;
    QWidget* side_;
    QToolButton* bar_;
    QTreeWidget* tree_;
    QTextBrowser* view_;
    QList<QTreeWidgetItem*> items_;
};
