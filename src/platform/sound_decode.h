// Reading sound files: WAV decoded whole at load, Ogg Vorbis either decoded
// whole or kept compressed and decoded a chunk at a time while it plays (by
// the backend: libvorbis under SDL, lengths alone in the bare backend).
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

// What the log says of a sound file that is read but not loaded.
constexpr const char* kNotPlayable = "damaged or of a kind we do not play";
constexpr const char* kTooLongToDecode = "too long to hold decoded (over 6 minutes)";

// The whole of a regular file; false when it cannot be opened or read.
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

// Linear-interpolation resampling of interleaved stereo to kMixRate.
void ResampleStereo(const std::vector<float>& in, std::int64_t in_frames, int in_rate,
                    std::vector<float>* out, std::int64_t* out_frames);

// A sound file as the mixer holds it: WAV decoded at load; Ogg kept
// compressed when `keep_ogg_compressed`, else decoded whole. nullptr if the
// file is missing or not a sound we read; then `why` (if given) says what was
// wrong, for the log.
std::unique_ptr<MixSound> LoadMixSound(const char* path, int plays, bool keep_ogg_compressed,
                                       const char** why = nullptr);
// The second half of LoadMixSound: the bytes of a file ReadSoundFileBytes
// read made into a sound. Touches nothing shared, so any thread may call it.
std::unique_ptr<MixSound> DecodeMixSound(std::vector<unsigned char> bytes, int plays,
                                         bool keep_ogg_compressed, const char** why = nullptr);

}  // namespace qsound
