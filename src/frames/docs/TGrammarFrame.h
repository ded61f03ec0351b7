#pragma once

#include "frames/docs/DocumentFrame.h"

// The document viewer on the Spanish grammar, chapters closed at start; sections carry the
// documents.
class TGrammarFrame : public DocumentFrame {
    Q_OBJECT
  public:
    explicit TGrammarFrame(FrameContext& context, QWidget* parent = nullptr);
};
