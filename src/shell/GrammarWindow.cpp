/*
 * Hosts the grammar study frame in a separate top-level window owned by the main window. On the
 * first showDocument the frame is made, added to the zero-margin layout and started. Every call
 * then moves it to a title's document and brings the window to the front.
 */
#include "shell/GrammarWindow.h"

#include "components/ShellState.h"
#include "components/StudyFrame.h"

#include <QVBoxLayout>

GrammarWindow::GrammarWindow(FrameContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QStringLiteral("GrammarWindow"));
    setWindowTitle(QStringLiteral("本课语法"));
    setMinimumSize(720, 480);
    resize(980, 680);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void GrammarWindow::showDocument(const QString& title) {
    if (!viewer_) {
        viewer_ = FrameRegistry::create(Shell::GrammarFrame, context_, this);
        // If the registry makes no frame, the call shows nothing and the next call tries again.
        if (!viewer_) return;
        layout()->addWidget(viewer_);
        viewer_->StartFrame();
        // First shown over the middle of the main window; later where the learner left it.
        if (QWidget* main = parentWidget()) {
            // For a main window of 900 × 700, the size 980 × 680 is bounded to 860 × 660, which
            // stays above the 720 × 480 minimum.
            resize(size().boundedTo(main->size() - QSize(40, 40)).expandedTo(minimumSize()));
            move(main->geometry().center() - rect().center());
        }
    }
    viewer_->showDocument(title);
    show();
    raise();
    activateWindow();
}
