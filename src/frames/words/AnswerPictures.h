#pragma once

#include <QPixmap>

// The verdict pictures of the word drills (Image_OK, Image_NO): a green tick for a right
// answer, a red cross for a wrong one.
QPixmap answerPicture(bool right);
