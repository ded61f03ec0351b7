#pragma once

// Makes the alphabet, phonetics and voice repeat frames available to the navigation.
void registerSpeakingFrames();
