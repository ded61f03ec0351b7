#pragma once

// Makes the read-and-translate frame available to the navigation.
void registerReadTranFrames();
