/*
 * Sets up the shared browse page with large Spanish type and adds the save-word button.
 */
#include "frames/words/WordBrowsePage.h"

#include "widgets/Fonts.h"

WordBrowsePage::WordBrowsePage(QWidget* parent)
    : BrowsePage({spanishFont(36, true), chineseFont(24), 8, true, {0.35, 0.15, 0.5}}, parent),
      saveWord(addButton("sBitBtn6", "存到用户词库")) {}
