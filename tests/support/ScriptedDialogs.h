#pragma once

#include "core/Dialogs.h"

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

// Test double of the dialogs service: records every question and answers from queues.
// An unscripted message gets the first of Ok/Yes in its buttons; an unscripted prompt or
// file question is cancelled.
class ScriptedDialogs final : public Dialogs {
  public:
    ScriptedDialogs();            // installs itself
    ~ScriptedDialogs() override;  // restores the previous service

    struct Asked {
        QString kind;  // "message", "prompt", "open", "save", "folder"
        Message message;
        QString title;
        QString label;
        FileRequest file;
    };

    void answerMessage(int button) { messageAnswers_.push_back(button); }
    void answerPrompt(std::optional<QString> text) { promptAnswers_.push_back(std::move(text)); }
    void answerPath(QString path) { pathAnswers_.push_back(std::move(path)); }

    const std::vector<Asked>& asked() const { return asked_; }
    QStringList messageTexts() const;
    void clear() { asked_.clear(); }

    int message(const Message& message) override;
    std::optional<QString> prompt(const QString& title, const QString& label,
                                  const QString& initial) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;
    QString chooseFolder(const QString& title, const QString& folder) override;

  private:
    QString nextPath();

    Dialogs* previous_;
    std::vector<Asked> asked_;
    std::deque<int> messageAnswers_;
    std::deque<std::optional<QString>> promptAnswers_;
    std::deque<QString> pathAnswers_;
};
