// Ogg Vorbis through libvorbisfile, reading from memory: the file probed,
// decoded whole, or kept compressed and decoded a chunk at a time while it
// plays. The SDL backend's; no SDL here, so the decoders and their tests run
// without an audio device.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sound_mix/clip.h"

namespace qsound {

// An Ogg Vorbis file held in memory as it was on disk; its rate and frames
// (per channel, at that rate) are the StreamedClip's.
struct OggClip final : StreamedClip {
    std::vector<unsigned char> bytes;
    int channels = 0;
    // False for a chained file whose links differ in rate: such a file is
    // always decoded whole, each link brought to kMixRate on its own.
    bool one_rate = true;

    // An OggStream over the bytes, or nullptr if it cannot be opened.
    std::unique_ptr<ClipStream> Open() const override;
};

// Checks the headers and takes the bytes over; false if not a Vorbis stream.
bool ProbeOgg(std::vector<unsigned char> bytes, OggClip* out);

// The whole stream decoded and brought to kMixRate; false beyond kMaxDecodedFrames.
bool DecodeOggWhole(const OggClip& clip, PcmClip* out, bool* too_long = nullptr);

// A decoder over an OggClip that stays alive for the whole life of the clip.
// Frames come out as interleaved stereo at the clip's own rate. Opening
// allocates; seeking and reading reuse what was allocated, so they may run on
// the audio thread.
class OggStream final : public ClipStream {
public:
    OggStream();
    ~OggStream() override;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    bool Open(const OggClip* clip);
    // Moves to `frame` exactly; the next Read starts there.
    bool Seek(std::int64_t frame) override;
    // Up to max_frames frames into out (2 floats each); 0 at the end.
    int Read(float* out, int max_frames) override;
    std::int64_t Position() const { return position_; }
    // Rate of the link the last Read came from.
    int LinkRate() const { return link_rate_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::int64_t position_ = 0;
    int link_rate_ = 0;
};

}  // namespace qsound
