#pragma once

// Registers the daily review frame with the main window.
void registerReviewFrames();
