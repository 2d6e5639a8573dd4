// The sound effects and music tracks the generator writes, as sample data.
#pragma once

#include <string>
#include <vector>

#include "assets/asset_list.h"

namespace audio {

struct SoundEffect {
    AssetId id;                   // its row of the asset list
    std::vector<double> samples;  // mono, 44100 Hz, peak at -3 dBFS (a few at -0.5)
};

// All 23 effects of the game, in the order of their sound numbers.
std::vector<SoundEffect> MakeSoundEffects();

struct MusicTrack {
    AssetId id = ASSET_COUNT;  // its row of the asset list
    std::string title;         // written into the stream's comments
    std::vector<float> left, right;
    long loop_sample = 0;  // where the game resumes after the end
};

// The stage track (loop from 7999 ms), the boss track (from 3034 ms) and the
// title track (looping whole).
MusicTrack MakeStageTrack();
MusicTrack MakeBossTrack();
MusicTrack MakeTitleTrack();

}  // namespace audio
