/*
 * Registers factories for the user word and sentence library frames with FrameRegistry, each under
 * its Shell id and with that frame's traits.
 */
#include "frames/library/LibraryFrames.h"

#include "components/ShellState.h"
#include "frames/library/TUserSentenceFrame.h"
#include "frames/library/TUserWordFrame.h"

void registerLibraryFrames() {
    FrameRegistry::add(Shell::UserWordFrame,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TUserWordFrame(context, parent);
                        },
                        TUserWordFrame::traits()});
    FrameRegistry::add(Shell::UserSentenceFrame,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TUserSentenceFrame(context, parent);
                        },
                        TUserSentenceFrame::traits()});
}
