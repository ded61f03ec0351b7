#pragma once

// Makes the word frames available to the navigation.
void registerWordFrames();
