/*
 * Holds the installed dialog service and a console fallback that instance() returns until one is
 * installed. The static helpers build a Message and pass it to instance().
 */
#include "core/Dialogs.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

namespace {

// Used until a real service is installed (command-line tools): messages go to stderr and
// every question is declined.
class ConsoleDialogs final : public Dialogs {
  public:
    // Picks the declining answer: No when offered, else Cancel, else Ok. For Yes | No this returns
    // No, so askYesNo() is false.
    int message(const Message& m) override {
        qWarning().noquote() << m.caption << ":" << m.text;
        if (m.buttons & No) return No;
        if (m.buttons & Cancel) return Cancel;
        return Ok;
    }
    std::optional<QString> prompt(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFile(const FileRequest&) override { return {}; }
    QString saveFile(const FileRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

Dialogs*& installed() {
    static Dialogs* dialogs = nullptr;
    return dialogs;
}

}  // namespace

Dialogs& Dialogs::instance() {
    static ConsoleDialogs console;
    return installed() ? *installed() : console;
}

void Dialogs::install(Dialogs* dialogs) {
    installed() = dialogs;
}

void Dialogs::inform(const QString& text, const QString& caption) {
    instance().message({caption, text, Icon::Information, Ok, false});
}

// The lambda holds its own copy of message, so a queued call does not depend on the caller's
// object. Without a QCoreApplication the box is shown at once on the calling thread.
void Dialogs::showFromAnyThread(const Message& message) {
    const auto box = [message] { instance().message(message); };
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, box, Qt::QueuedConnection);
        return;
    }
    box();
}

bool Dialogs::askYesNo(const QString& text, const QString& caption) {
    return instance().message({caption, text, Icon::Question, Yes | No, false}) == Yes;
}
