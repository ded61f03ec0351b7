#pragma once

// Registers the statistics frame (学习统计) with the frame registry.
void registerStatsFrames();
