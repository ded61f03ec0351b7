#pragma once

// Registers the two word games (单词拆图, 单词连线) with the frame registry.
void registerGameFrames();
