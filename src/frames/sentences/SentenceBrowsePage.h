#pragma once

#include "components/BrowsePage.h"

// The browse page of the sentence reading frame: the shared browse page with the sentence and
// its translation in large type and two grid columns of half the width each.
class SentenceBrowsePage : public BrowsePage {
    Q_OBJECT
  public:
    explicit SentenceBrowsePage(QWidget* parent = nullptr);
};
