// How long an Ogg Vorbis file plays, without decoding it: the sample rate
// of each link (its identification header) and the granule position of its
// last page, read with nothing but the C++ library. A backend without
// libvorbis gives the mixer sounds of these lengths, so that they keep the
// time the game's sounds keep everywhere else.
//
// A link's length is its last granule position, as libvorbisfile counts it
// for a stream that starts at its first sample (every file the asset
// generator and ordinary encoders write); a stream cut out of a longer one,
// whose first page starts later, is counted from sample 0.
#pragma once

#include <cstdint>
#include <vector>

namespace qsound {

struct OggLength {
    int rate = 0;             // the first link's, as ov_info(-1) gives it after opening
    int channels = 0;         // the first link's
    std::int64_t frames = 0;  // every link's frames, each at its own rate
    bool one_rate = true;     // every link at the first link's rate
    // The frames once decoded whole and brought to kMixRate as the decoder
    // does: a run of links at one rate resampled together.
    std::int64_t frames_at_mix_rate = 0;
};

// False when the bytes are not an Ogg stream of Vorbis links (a page cut
// short at the end is left out, as a decoder leaves it; a page whose
// checksum fails is skipped).
bool MeasureOgg(const std::vector<unsigned char>& bytes, OggLength* out);

}  // namespace qsound
