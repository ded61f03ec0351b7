#pragma once

// Registers the MP3 production frame (module 9) with the frame registry.
void registerExportFrames();
