// Reading sound files: WAV decoded whole at load, Ogg Vorbis either decoded
// whole or kept compressed and decoded a chunk at a time while it plays.
// No SDL here, so the decoders and their tests run without an audio device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sound_mix/clip.h"
#include "sound_mix/mixer.h"

namespace qsound {

// Limits that keep a hostile or mistaken file from taking the machine: a
// sound file is read only up to this size, and a sound decoded at load may
// hold at most this many frames at the mixing rate (about six minutes,
// 128 MiB). Longer music stays playable kept compressed.
constexpr std::size_t kMaxSoundFileBytes = std::size_t{64} << 20;
constexpr std::int64_t kMaxDecodedFrames = std::int64_t{1} << 24;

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

bool ReadFileBytes(const char* path, std::vector<unsigned char>* out);
// Reads a sound file: a regular file of at most kMaxSoundFileBytes whose first
// bytes are a WAV or Ogg header; the body is read only after the header is
// seen. On failure `why` (if given) says what was wrong, for the log.
bool ReadSoundFileBytes(const char* path, std::vector<unsigned char>* out, const char** why);
// Frames a clip of `frames` at `rate` has once brought to kMixRate.
std::int64_t FramesAtMixRate(std::int64_t frames, int rate);
bool LooksLikeWav(const std::vector<unsigned char>& bytes);
bool LooksLikeOgg(const std::vector<unsigned char>& bytes);

// 8-, 16-, 24- and 32-bit integer PCM and 32-bit float, any channel count
// (the first two are kept), any rate. False if the data is not such a WAV,
// or if decoded it would exceed kMaxDecodedFrames.
// `too_long` (if given) is set when only the length stood in the way.
bool DecodeWav(const unsigned char* data, std::size_t size, PcmClip* out, bool* too_long = nullptr);

// Checks the headers and takes the bytes over; false if not a Vorbis stream.
bool ProbeOgg(std::vector<unsigned char> bytes, OggClip* out);

// The whole stream decoded and brought to kMixRate; false beyond kMaxDecodedFrames.
bool DecodeOggWhole(const OggClip& clip, PcmClip* out, bool* too_long = nullptr);

// Linear-interpolation resampling of interleaved stereo to kMixRate.
void ResampleStereo(const std::vector<float>& in, std::int64_t in_frames, int in_rate,
                    std::vector<float>* out, std::int64_t* out_frames);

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

// A sound file as the mixer holds it: WAV decoded at load; Ogg kept
// compressed when `keep_ogg_compressed`, else decoded whole. nullptr if the
// file is missing or not a sound we read; then `why` (if given) says what was
// wrong, for the log.
std::unique_ptr<MixSound> LoadMixSound(const char* path, int plays, bool keep_ogg_compressed,
                                       const char** why = nullptr);

}  // namespace qsound
