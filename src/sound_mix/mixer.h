// The mixer: every play of every loaded sound summed into one stereo stream
// at 44100 Hz. It knows nothing of SDL, of threads or of file formats: the
// platform's audio.cpp feeds it to the sound card under a lock, or just moves
// it on in time when there is no card, and the tests drive it directly,
// faster than real time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sound_mix/clip.h"

namespace qsound {

// How many plays of one sound may overlap.
constexpr int kMaxPlays = 3;

// One play of a sound. The play head sits between source frames a and b,
// `frac` of the way (in 1/2^32 frames); for sounds at the mixing rate frac
// stays 0 and the output is exactly the source samples.
struct Voice {
    bool active = false;
    bool looping = false;
    std::uint64_t serial = 0;  // when the play started; the lowest is the oldest
    std::int64_t a_index = 0;  // source frame under the play head
    std::uint32_t frac = 0;
    bool primed = false;  // a, b and the read cursor are valid for a_index
    float a[2] = {0, 0};
    float b[2] = {0, 0};
    std::int64_t b_index = 0;
    bool b_end = false;       // a is the last frame of a play that does not loop
    std::int64_t cursor = 0;  // next source frame to read
    // Compressed sounds only: this play's own decoder and a chunk of its output.
    std::unique_ptr<ClipStream> stream;
    std::vector<float> chunk;
    std::int64_t chunk_first = 0;
    int chunk_len = 0;
};

// A loaded sound as the mixer holds it.
struct MixSound {
    std::shared_ptr<const PcmClip> pcm;            // decoded at load, at the mixing rate
    std::shared_ptr<const StreamedClip> streamed;  // or kept compressed
    std::int64_t frames = 0;                       // length in source frames
    int source_rate = kMixRate;                    // rate of the original file
    std::uint64_t step = std::uint64_t{1} << 32;   // source frames per output frame
    std::int64_t loop_start = 0;                   // in source frames
    float gain = 1.0f;
    int group = 0;  // master factor it answers to (effects 0, music 1)
    int play_limit = 1;
    Voice voices[kMaxPlays];
};

std::unique_ptr<MixSound> MakeMixSound(std::shared_ptr<const PcmClip> clip, int plays);
// nullptr if the stream cannot be opened.
std::unique_ptr<MixSound> MakeMixSound(std::shared_ptr<const StreamedClip> clip, int plays);

// Amplitude for a 0-255 volume: the power follows the volume, so 255 is full
// and even 4 is faintly audible.
float VolumeGain(int volume);

class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Takes the sound; returns its id (>= 0). Ids of removed sounds are reused.
    int Insert(std::unique_ptr<MixSound> sound);
    // Gives the sound back (to be destroyed outside any lock); nullptr if none.
    std::unique_ptr<MixSound> Take(int id);
    // Puts `sound` in the place of the sound `id`, which keeps its id; gives
    // the one it replaces back (nullptr, and `sound` dropped, if none).
    std::unique_ptr<MixSound> Replace(int id, std::unique_ptr<MixSound> sound);
    bool Has(int id) const;

    // A new play from the top; when every allowed play is sounding, the
    // oldest one is restarted.
    void Play(int id, bool loop);
    void Stop(int id);
    bool IsPlaying(int id) const;
    int PlayingCount(int id) const;
    void SetVolume(int id, int volume);
    // Where a looping play continues after the end: ms at the file's own rate.
    void SetLoopStartMs(int id, int ms);
    // Master factors: every sound of a group is multiplied by its group's.
    static constexpr int kGroups = 2;
    void SetGroup(int id, int group);
    void SetGroupGain(int group, float gain);
    float GroupGain(int group) const;
    // Play head of the newest play in ms of the file, or -1 when silent.
    int PositionMs(int id) const;
    int LengthMs(int id) const;  // -1 for an unknown id

    // Writes `frames` interleaved stereo frames: the plain sum, not clamped.
    void MixFloat(float* out, int frames);
    // The same, saturated to 16 bits.
    void MixS16(std::int16_t* out, int frames);
    // Time passes without output (no sound card): plays move on and end
    // exactly as if they had been mixed.
    void Advance(std::int64_t frames);

private:
    MixSound* Get(int id) const;

    std::vector<std::unique_ptr<MixSound>> sounds_;
    std::uint64_t play_serial_ = 0;
    float group_gain_[kGroups] = {1.0f, 1.0f};
    std::vector<float> scratch_;  // MixS16's float buffer, sized once
};

}  // namespace qsound
