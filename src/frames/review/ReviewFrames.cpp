/*
 * Registers with FrameRegistry, under Shell::ReviewFrame, a factory that builds a TReviewFrame for
 * a context and parent, together with that frame's traits.
 */
#include "frames/review/ReviewFrames.h"

#include "components/ShellState.h"
#include "frames/review/TReviewFrame.h"

void registerReviewFrames() {
    FrameRegistry::add(Shell::ReviewFrame,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TReviewFrame(context, parent);
                        },
                        TReviewFrame::traits()});
}
