#include "audio/Similarity.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace {

// A synthetic "word": voiced stretches (a low fundamental with harmonics, like a vowel) and
// noise stretches (like s or ch), each faded in and out over 10 ms.
struct Piece {
    enum Kind { Vowel, Hiss, Quiet } kind;
    int ms;
    double hz = 0;  // fundamental of a vowel
};

Pcm say(const std::vector<Piece>& pieces, double stretch = 1.0, float gain = 0.5f,
        float floor = 0.0f) {
    constexpr int kRate = 44100;
    Pcm pcm;
    pcm.rate = kRate;
    pcm.channels = 2;
    std::mt19937 random(11);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    for (const Piece& p : pieces) {
        const int frames = int(kRate * p.ms * stretch / 1000);
        const int fade = kRate / 100;
        float previous = 0;
        for (int i = 0; i < frames; ++i) {
            const float ramp = std::min({1.0f, float(i) / fade, float(frames - i) / fade});
            float v = 0;
            if (p.kind == Piece::Vowel) {
                for (int h = 1; h <= 6; ++h)
                    v += float(std::sin(2 * std::numbers::pi * p.hz * h * i / kRate)) / float(h);
                v *= 0.5f;
            } else if (p.kind == Piece::Hiss) {
                const float white = noise(random);
                v = 0.35f * (white - previous);  // first difference: the energy sits high
                previous = white;
            }
            const float s = gain * ramp * v + floor * noise(random);
            pcm.samples.push_back(s);
            pcm.samples.push_back(s);
        }
    }
    return pcm;
}

// "casa"-like: stop, vowel, hiss, vowel.
const std::vector<Piece> kCasa = {
    {Piece::Hiss, 40}, {Piece::Vowel, 220, 180}, {Piece::Hiss, 140}, {Piece::Vowel, 260, 150}};
// The same word in a higher voice.
const std::vector<Piece> kCasaHigher = {
    {Piece::Hiss, 40}, {Piece::Vowel, 220, 240}, {Piece::Hiss, 140}, {Piece::Vowel, 260, 200}};
// Another word: long vowel, pause, short vowel, long hiss at the end.
const std::vector<Piece> kOther = {
    {Piece::Vowel, 420, 240}, {Piece::Quiet, 120}, {Piece::Vowel, 90, 320}, {Piece::Hiss, 300}};

struct Case {
    const char* name;
    Pcm model;
    Pcm voice;
    int atLeast;
    int atMost;
};

std::vector<Case> cases() {
    const Pcm casa = say(kCasa);
    Pcm silence;
    silence.rate = 44100;
    silence.channels = 2;
    silence.samples.assign(44100 * 2, 0.0f);
    Pcm padded = say({{Piece::Quiet, 400}});
    const Pcm quieter = say(kCasa, 1.0, 0.2f, 0.002f);  // softer, with a noise floor
    padded.samples.insert(padded.samples.end(), quieter.samples.begin(), quieter.samples.end());
    return {
        {"same clip", casa, casa, 95, 100},
        {"quieter, after a pause, over a noise floor", casa, padded, 80, 100},
        {"spoken a third slower", casa, say(kCasa, 1.33), 70, 100},
        {"in a higher voice", casa, say(kCasaHigher), 45, 100},
        {"another word", casa, say(kOther), 0, 35},
        {"one steady vowel as long as the word", casa, say({{Piece::Vowel, 660, 180}}), 0, 40},
        {"silence recorded", casa, silence, 0, 0},
        {"nothing recorded", casa, Pcm{}, 0, 0},
        {"silent model", silence, casa, 0, 0},
        {"noise floor only", casa, say({{Piece::Quiet, 1000}}, 1.0, 0.5f, 0.0005f), 0, 0},
    };
}

TEST(Similarity, FigureSeparatesTheSameWordFromOthersAndSilence) {
    for (const Case& c : cases()) {
        const int s = similarity::score(c.model, c.voice);
        EXPECT_GE(s, c.atLeast) << c.name;
        EXPECT_LE(s, c.atMost) << c.name;
    }
}

TEST(Similarity, FigureIsSymmetricForTwoSounds) {
    const Pcm casa = say(kCasa);
    const Pcm slower = say(kCasa, 1.2, 0.3f);
    EXPECT_EQ(similarity::score(casa, slower), similarity::score(slower, casa));
}

// Silence at both ends is not part of what is compared.
TEST(Similarity, EnvelopeKeepsOnlyTheAudibleStretch) {
    Pcm sound = say({{Piece::Quiet, 300}, {Piece::Vowel, 200, 200}, {Piece::Quiet, 500}});
    const std::vector<similarity::Frame> frames = similarity::envelope(sound);
    ASSERT_FALSE(frames.empty());
    EXPECT_NEAR(double(frames.size()), 20.0, 3.0);
    EXPECT_FLOAT_EQ(std::max_element(frames.begin(), frames.end(),
                                     [](const auto& a, const auto& b) { return a.level < b.level; })
                        ->level,
                    1.0f);
    // A mono sound at another rate gives frames as well.
    Pcm mono;
    mono.rate = 22050;
    mono.channels = 1;
    for (size_t i = 0; i < sound.samples.size(); i += 4) mono.samples.push_back(sound.samples[i]);
    EXPECT_NEAR(double(similarity::envelope(mono).size()), double(frames.size()), 3.0);
}

}  // namespace
