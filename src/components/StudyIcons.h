#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures the study frames paint themselves.
namespace StudyIcons {

// The verdict pictures (Image_OK, Image_NO): a green tick for a right answer, a red cross for a
// wrong one.
QPixmap answer(bool right);

// The mode buttons: a plain mode, the current one (a play mark), a finished one (a tick).
QIcon modeNormal();
QIcon modeCurrent();
QIcon modeFinished();

}  // namespace StudyIcons
