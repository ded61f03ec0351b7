/*
 * Each dialog call appends an Asked record to asked_ and then takes the front of the matching
 * answer queue. Open, save and folder questions all draw on one shared path queue, so paths must
 * be queued in the order the code under test asks for them. Construction installs this object as
 * the Dialogs service, and destruction reinstalls whatever was installed at construction.
 */
#include "support/ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs() : previous_(&Dialogs::instance()) {
    Dialogs::install(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    Dialogs::install(previous_);
}

QStringList ScriptedDialogs::messageTexts() const {
    QStringList texts;
    for (const Asked& a : asked_) {
        if (a.kind == "message") texts << a.message.text;
    }
    return texts;
}

int ScriptedDialogs::message(const Message& m) {
    asked_.push_back({"message", m, {}, {}, {}});
    if (!messageAnswers_.empty()) {
        const int answer = messageAnswers_.front();
        messageAnswers_.pop_front();
        return answer;
    }
    // An unscripted message returns Ok if offered, else Yes, else the raw button mask: buttons
    // Yes|No give Yes.
    return (m.buttons & Ok) ? Ok : (m.buttons & Yes) ? Yes : m.buttons;
}

std::optional<QString> ScriptedDialogs::prompt(const QString& title, const QString& label,
                                               const QString&) {
    asked_.push_back({"prompt", {}, title, label, {}});
    // A queued nullopt is consumed and cancels, just as an empty queue does.
    if (promptAnswers_.empty() || !promptAnswers_.front()) {
        if (!promptAnswers_.empty()) promptAnswers_.pop_front();
        return std::nullopt;
    }
    const QString answer = *promptAnswers_.front();
    promptAnswers_.pop_front();
    return answer;
}

QString ScriptedDialogs::nextPath() {
    if (pathAnswers_.empty()) return {};
    QString path = pathAnswers_.front();
    pathAnswers_.pop_front();
    return path;
}

QString ScriptedDialogs::openFile(const FileRequest& r) {
    asked_.push_back({"open", {}, r.title, {}, r});
    return nextPath();
}

QString ScriptedDialogs::saveFile(const FileRequest& r) {
    asked_.push_back({"save", {}, r.title, {}, r});
    return nextPath();
}

QString ScriptedDialogs::chooseFolder(const QString& title, const QString& folder) {
    asked_.push_back({"folder", {}, title, {}, {title, folder, {}, {}}});
    return nextPath();
}
