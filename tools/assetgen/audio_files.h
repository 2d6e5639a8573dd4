// Writers for the two sound formats the game reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

// 16-bit PCM mono WAV at 44100 Hz; samples are clamped to [-1, 1]. False on a write error.
bool WriteWav16(const std::string& path, const std::vector<double>& samples);

// Ogg Vorbis, 44100 Hz stereo, variable bit rate of the given quality (-0.1 to 1).
// The decoded stream holds exactly left.size() samples. The stream serial number is
// fixed by the caller so that the same input always gives the same bytes.
// A looping track passes its loop sample: the encoder then also hears what plays
// after the jump (the samples from the loop point on), so the coded end runs on
// into them instead of being cut off against silence; the stream's last granule
// position drops that extra again.
bool WriteOggVorbis(const std::string& path, const std::vector<float>& left,
                    const std::vector<float>& right, float quality, std::int32_t serial,
                    const std::string& title, long loop_sample = -1);

}  // namespace audio
