/*
 * Configures the shared document viewer for the pronunciation introduction, with documents from
 * level one and the contents fully open.
 */
#include "frames/docs/TVoiceFrame1.h"

#include "components/ShellState.h"

TVoiceFrame1::TVoiceFrame1(FrameContext& context, QWidget* parent)
    : DocumentFrame(
          context,
          {QStringLiteral("VoiceFrame1"), Shell::VoiceFrame1, QStringLiteral("Introduction_TV"),
           QStringLiteral("Introduction_Data"), 1, true},
          parent) {}
