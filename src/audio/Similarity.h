#pragma once

#include "audio/Pcm.h"

#include <vector>

// How close a learner's recording is to the model sound, as one figure 0..100. Both sounds
// become envelopes of 10 ms frames (loudness relative to the sound's own peak, and the coarse
// shape of the spectrum); the envelopes are trimmed of silence at both ends and aligned by
// dynamic time warping, so speaking slower or quieter costs little while another shape of
// syllables, other sounds or silence cost much. Pure computation: safe on any thread.
namespace similarity {

struct Frame {
    float level = 0;           // 0 (40 dB under the peak or quieter) .. 1 (the peak)
    std::vector<float> shape;  // band levels relative to the frame's loudest band, 0..1
};

// The frames of a sound between its first and last audible frame; empty for silence.
std::vector<Frame> envelope(const Pcm& pcm);

// 0 when either sound is silent, 100 for the same sound.
int score(const Pcm& model, const Pcm& voice);

}  // namespace similarity
