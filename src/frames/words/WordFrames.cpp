/*
 * Registers both word frames under their shell ids, each with a factory and its traits.
 */
#include "frames/words/WordFrames.h"

#include "components/ShellState.h"
#include "frames/words/TWordFrame01.h"
#include "frames/words/TWordFrame02.h"

void registerWordFrames() {
    // The factory builds the frame only when called, with the context and parent it is given.
    FrameRegistry::add(Shell::WordFrame01,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TWordFrame01(context, parent);
                        },
                        TWordFrame01::traits()});
    FrameRegistry::add(Shell::WordFrame02,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TWordFrame02(context, parent);
                        },
                        TWordFrame02::traits()});
}
