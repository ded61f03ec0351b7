#pragma once

#include "core/Dialogs.h"

// The dialogs service of the running program: Qt message boxes and file dialogs,
// parented to the active window so they stay on top of it.
class QtDialogs final : public Dialogs {
  public:
    int message(const Message& message) override;
    std::optional<QString> prompt(const QString& title, const QString& label,
                                  const QString& initial) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
};
