#pragma once

#include "core/Dialogs.h"

#include <QRect>

// The dialogs service of the running program: Qt message boxes and file dialogs,
// parented to the active window so they stay on top of it.
class QtDialogs final : public Dialogs {
  public:
    // The next message box is placed so that it leaves area (screen coordinates: what it speaks
    // about) in view where the screen allows; later boxes are placed as usual.
    static void placeNextClearOf(const QRect& area);

    int message(const Message& message) override;
    std::optional<QString> prompt(const QString& title, const QString& label,
                                  const QString& initial) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
};
