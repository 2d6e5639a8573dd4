// The sounds the mixer plays, as it sees them: samples decoded whole, or a
// clip kept compressed that gives each play a decoder of its own. How a
// clip is decoded (Ogg Vorbis, in the platform) is no concern of the mixer.
#pragma once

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

// One play's decoder over a compressed clip. Frames come out as interleaved
// stereo at the clip's own rate. Seeking and reading reuse what opening
// allocated, so they may run on the audio thread.
class ClipStream {
public:
    virtual ~ClipStream() = default;
    // Moves to `frame` exactly; the next Read starts there.
    virtual bool Seek(std::int64_t frame) = 0;
    // Up to max_frames frames into out (2 floats each); 0 at the end.
    virtual int Read(float* out, int max_frames) = 0;
};

// A clip kept compressed, its frames decoded as they are played.
struct StreamedClip {
    int rate = 0;
    std::int64_t frames = 0;  // per channel, at `rate`

    virtual ~StreamedClip() = default;
    // A decoder of its own at the first frame; nullptr if the data cannot be
    // decoded. Allocates.
    virtual std::unique_ptr<ClipStream> Open() const = 0;
};

}  // namespace qsound
