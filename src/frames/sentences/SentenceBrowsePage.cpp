#include "frames/sentences/SentenceBrowsePage.h"

#include "widgets/Fonts.h"

// Sentences stay on one grid line each; the large texts get less padding to leave room.
SentenceBrowsePage::SentenceBrowsePage(QWidget* parent)
    : BrowsePage({spanishFont(24), chineseFont(24, true), 6, false, {0.5, 0.5}}, parent) {}
