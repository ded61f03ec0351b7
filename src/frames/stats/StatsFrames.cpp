/*
 * Registers a factory under Shell::StatsFrame that builds a TStatsFrame for the given context and
 * parent, along with its traits.
 */
#include "frames/stats/StatsFrames.h"

#include "components/ShellState.h"
#include "frames/stats/TStatsFrame.h"

void registerStatsFrames() {
    FrameRegistry::add(Shell::StatsFrame,
                       {[](FrameContext& context, QWidget* parent) -> StudyFrame* {
                            return new TStatsFrame(context, parent);
                        },
                        TStatsFrame::traits()});
}
