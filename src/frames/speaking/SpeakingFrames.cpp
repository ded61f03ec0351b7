/*
 * Adds the three speaking frames (TVoiceFrame2, TVoiceFrame3 and TVoiceRepeatFrame) to the frame
 * registry under their Shell identifiers. Each entry pairs a factory, which builds the frame for a
 * context and a parent widget, with that frame's traits.
 */
#include "frames/speaking/SpeakingFrames.h"

#include "components/ShellState.h"
#include "frames/speaking/TVoiceFrame2.h"
#include "frames/speaking/TVoiceFrame3.h"
#include "frames/speaking/TVoiceRepeatFrame.h"

void registerSpeakingFrames() {
    FrameRegistry::add(Shell::VoiceFrame2,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TVoiceFrame2(context, parent);
                        },
                        TVoiceFrame2::traits()});
    FrameRegistry::add(Shell::VoiceFrame3,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TVoiceFrame3(context, parent);
                        },
                        TVoiceFrame3::traits()});
    FrameRegistry::add(Shell::VoiceRepeatFrame,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TVoiceRepeatFrame(context, parent);
                        },
                        TVoiceRepeatFrame::traits()});
}
