/*
 * Adds both game frames to FrameRegistry under their shell ids, each with a factory lambda that
 * builds the frame and with the shared GameFrameBase traits.
 */
#include "frames/games/GameFrames.h"

#include "components/ShellState.h"
#include "frames/games/TGameFrame1.h"
#include "frames/games/TGameFrame2.h"

void registerGameFrames() {
    FrameRegistry::add(Shell::GameFrame1,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TGameFrame1(context, parent);
                        },
                        GameFrameBase::traits()});
    FrameRegistry::add(Shell::GameFrame2,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TGameFrame2(context, parent);
                        },
                        GameFrameBase::traits()});
}
