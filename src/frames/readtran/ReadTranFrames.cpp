/*
 * Registers the read-and-translate frame: a factory that builds a TReadTranFrame under the given
 * parent, together with the frame's traits.
 */
#include "frames/readtran/ReadTranFrames.h"

#include "components/ShellState.h"
#include "frames/readtran/TReadTranFrame.h"

void registerReadTranFrames() {
    FrameRegistry::add(Shell::ReadTranFrame,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TReadTranFrame(context, parent);
                        },
                        TReadTranFrame::traits()});
}
