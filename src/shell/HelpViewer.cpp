/*
 * Shows the HTML help pages of the program folder's Help folder in a dialog. openTopic loads a
 * page only if its file exists. Links between pages stay in the viewer, while other links go to
 * the desktop's browser.
 */
#include "shell/HelpViewer.h"

#include "core/ProgramFolder.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QVBoxLayout>

HelpViewer::HelpViewer(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Vocalo西班牙语 帮助"));
    resize(760, 560);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    // Pages link to each other; anything outside the help folder opens in the browser.
    connect(browser_, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        // Local and relative links are left to the viewer's own link handling.
        if (!url.isLocalFile() && !url.isRelative()) QDesktopServices::openUrl(url);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

bool HelpViewer::openTopic(const QString& topic) {
    const QString path = ProgramFolder::path(QStringLiteral("Help\\") + topic);
    if (!QFileInfo(path).isFile()) return false;
    // The page's own folder becomes the search path, so relative links and images in the page
    // resolve.
    browser_->setSearchPaths({QFileInfo(path).absolutePath()});
    browser_->setSource(QUrl::fromLocalFile(path));
    show();
    // raise brings an already open dialog to the front when another topic is opened.
    raise();
    return true;
}
