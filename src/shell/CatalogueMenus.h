#pragma once

#include "components/LessonNames.h"
#include "shell/Catalogue.h"

#include <QFutureWatcher>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

// The main window's lesson menus: word lessons, sentence lessons (book ▸ unit ▸ lesson) and the
// user word library (unit ▸ group, target of "保存单词到"). The catalogue is read on a worker
// thread; the finished data is turned into the menu on the GUI thread, so no menu is ever seen
// half built and a menu does not pop up while its rebuild runs.
class CatalogueMenus : public QObject {
    Q_OBJECT
  public:
    // names: the lesson names of the frame showing for a kind, for the check marks.
    using CurrentNames = std::function<std::optional<LessonNames>(MenuKind)>;

    CatalogueMenus(CurrentNames names, QObject* parent = nullptr);
    ~CatalogueMenus() override;

    QMenu* menu(MenuKind kind) const { return kind == MenuKind::Word ? word_ : sentence_; }
    QMenu* userWordMenu() const { return userWord_; }

    // Starts the worker of a kind (IdThread_Word / IdThread_Sentence).
    void rebuild(MenuKind kind);
    // Rebuilds the user word library menu on the GUI thread.
    void rebuildUserWordMenu();
    // False while any rebuild runs.
    bool menusReady() const;
    // Waits for running workers and hands their menus over (shutdown, tests).
    void waitForWorkers();

    // Shows a lesson menu at a screen position, unless it is being rebuilt.
    void popup(MenuKind kind, const QPoint& globalPos);

    // Where the lesson menus are grafted as "选择课程" (item 3), and the user library as
    // "保存单词到" (last item).
    // The full-screen menu may come after a rebuild: it gets the last grafted menu at once.
    void setFullScreenMenu(QMenu* menu);
    void setUserWordHost(QMenu* menu) { userWordHost_ = menu; }
    // Removes both grafts (shutdown).
    void detachGrafts();

  signals:
    void lessonPicked(MenuKind kind, const LessonPick& pick);
    void userGroupPicked(const QString& unit, const QString& group);
    void rebuilt(MenuKind kind);

  private:
    struct Worker {
        QFutureWatcher<QList<CatalogueBook>>* watcher = nullptr;
        bool running = false;
        bool again = false;
    };
    Worker& worker(MenuKind kind) { return kind == MenuKind::Word ? wordWorker_ : sentenceWorker_; }
    void fill(MenuKind kind, const QList<CatalogueBook>& books);
    void fillBook(QMenu* bookMenu, const CatalogueBook& book, int b,
                  const std::optional<LessonNames>& current);
    void fillUnit(QMenu* unitMenu, const QString& book, const CatalogueUnit& unit, int b, int u,
                  const std::optional<LessonNames>& current);
    void graftLessonMenu(MenuKind kind);
    void onLessonTriggered(QAction* action);

    CurrentNames names_;
    QMenu* word_;
    QMenu* sentence_;
    QMenu* userWord_;
    Worker wordWorker_;
    Worker sentenceWorker_;
    bool userBuilding_ = false;
    QPointer<QMenu> fullScreen_;
    std::optional<MenuKind> grafted_;  // the lesson menu the full-screen menu carries
    QPointer<QMenu> userWordHost_;
};
