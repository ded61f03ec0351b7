#pragma once

// Makes the reference document viewers available to the navigation.
void registerDocFrames();
