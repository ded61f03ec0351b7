/*
 * Adds the MP3 production frame to the registry under its module, with a factory building a
 * TVoiceOutFrame and that frame's traits.
 */
#include "frames/export/ExportFrames.h"

#include "components/ShellState.h"
#include "frames/export/TVoiceOutFrame.h"

void registerExportFrames() {
    FrameRegistry::add(Shell::VoiceOutFrame,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TVoiceOutFrame(context, parent);
                        },
                        TVoiceOutFrame::traits()});
}
