#pragma once

#include "components/BrowsePage.h"

// The browse page of the word learning frame: the shared browse page with the word in large
// type, three grid columns (DanCi, CiXing, CiYi) and the save-to-library button.
class WordBrowsePage : public BrowsePage {
    Q_OBJECT
  public:
    explicit WordBrowsePage(QWidget* parent = nullptr);

    QPushButton* saveWord;  // sBitBtn6 "存到用户词库"
};
