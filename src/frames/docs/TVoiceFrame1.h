#pragma once

#include "frames/docs/DocumentFrame.h"

// The document viewer on the pronunciation introduction, contents fully open at start.
class TVoiceFrame1 : public DocumentFrame {
    Q_OBJECT
  public:
    explicit TVoiceFrame1(FrameContext& context, QWidget* parent = nullptr);
};
