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
// after the jump (the samples from the loop point on), and the packets coding the
// end and that run-on are copied over those around the loop point, so the file
// plays after the jump exactly the samples that continue its end; the stream's
// last granule position drops the run-on again. That needs the music before the
// loop point to repeat the music before the end and the loop body to be a whole
// number of 128 samples; false (and a message) if the coded blocks still do not
// line up. A track looping from sample 0 may come out turned round by a few
// hundred samples (its last ones moved to the front).
bool WriteOggVorbis(const std::string& path, const std::vector<float>& left,
                    const std::vector<float>& right, float quality, std::int32_t serial,
                    const std::string& title, long loop_sample = -1);

}  // namespace audio
