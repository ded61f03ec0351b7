#pragma once

#include <QIcon>

// The pictures of the mode buttons: the other modes, the current one, a finished one.
namespace ModeIcons {
QIcon normal();
QIcon current();
QIcon finished();
}  // namespace ModeIcons
