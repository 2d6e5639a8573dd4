// Reading sound files: WAV decoded whole at load, Ogg Vorbis either decoded
// whole or kept compressed and decoded a chunk at a time while it plays.
// No SDL here, so the mixer and its tests run without an audio device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qsound {

// Everything is mixed at this rate, two channels.
constexpr int kMixRate = 44100;

// Decoded samples: interleaved stereo floats at kMixRate (mono is doubled,
// other rates are resampled with linear interpolation at load).
struct PcmClip {
    std::vector<float> samples;  // 2 * frames values
    std::int64_t frames = 0;
    int source_rate = kMixRate;  // rate of the file before resampling
};

// An Ogg Vorbis file held in memory as it was on disk.
struct OggClip {
    std::vector<unsigned char> bytes;
    int channels = 0;
    int rate = 0;
    std::int64_t frames = 0;  // per channel, at `rate`
};

bool ReadFileBytes(const char* path, std::vector<unsigned char>* out);
bool LooksLikeWav(const std::vector<unsigned char>& bytes);
bool LooksLikeOgg(const std::vector<unsigned char>& bytes);

// 8-, 16-, 24- and 32-bit integer PCM and 32-bit float, any channel count
// (the first two are kept), any rate. False if the data is not such a WAV.
bool DecodeWav(const unsigned char* data, std::size_t size, PcmClip* out);

// Checks the headers and takes the bytes over; false if not a Vorbis stream.
bool ProbeOgg(std::vector<unsigned char> bytes, OggClip* out);

// The whole stream decoded and brought to kMixRate.
bool DecodeOggWhole(const OggClip& clip, PcmClip* out);

// Linear-interpolation resampling of interleaved stereo to kMixRate.
void ResampleStereo(const std::vector<float>& in, std::int64_t in_frames, int in_rate,
                    std::vector<float>* out, std::int64_t* out_frames);

// A decoder over an OggClip that stays alive for the whole life of the clip.
// Frames come out as interleaved stereo at the clip's own rate. Opening
// allocates; seeking and reading reuse what was allocated, so they may run on
// the audio thread.
class OggStream {
public:
    OggStream();
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    bool Open(const OggClip* clip);
    // Moves to `frame` exactly; the next Read starts there.
    bool Seek(std::int64_t frame);
    // Up to max_frames frames into out (2 floats each); 0 at the end.
    int Read(float* out, int max_frames);
    std::int64_t Position() const { return position_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::int64_t position_ = 0;
};

}  // namespace qsound
