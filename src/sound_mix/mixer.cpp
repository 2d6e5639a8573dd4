// Summing the plays, looping them at their loop points, and moving them on
// in silent time.
#include "sound_mix/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qsound {

namespace {

constexpr int kChunkFrames = 1024;    // decoded per refill of a compressed play
constexpr int kWarmUpChunks = 8;      // decoded and dropped at load
constexpr int kScratchFrames = 1024;  // MixS16 works in blocks of this size
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;

std::int64_t EffectiveLoopStart(const MixSound& s) {
    return s.loop_start < s.frames ? s.loop_start : 0;
}

// The frame at `index` of the source; false when a compressed stream cannot
// give it (damaged data, or it ended before its stated length).
bool ReadSourceFrame(const MixSound& s, Voice& v, std::int64_t index, float out[2]) {
    if (s.pcm) {
        const float* p = s.pcm->samples.data() + index * 2;
        out[0] = p[0];
        out[1] = p[1];
        return true;
    }
    if (index < v.chunk_first || index >= v.chunk_first + v.chunk_len) {
        // Straight on from the last chunk needs no seek; the stream knows.
        if (!v.stream->Seek(index)) return false;
        v.chunk_len = v.stream->Read(v.chunk.data(), kChunkFrames);
        v.chunk_first = index;
        if (v.chunk_len <= 0) {
            v.chunk_len = 0;
            return false;
        }
    }
    const float* p = v.chunk.data() + (index - v.chunk_first) * 2;
    out[0] = p[0];
    out[1] = p[1];
    return true;
}

// Reads the next frame of the play, jumping back to the loop point at the
// end. False when a play that does not loop has run out.
bool FetchFrame(const MixSound& s, Voice& v, float out[2], std::int64_t* index) {
    if (v.cursor >= s.frames) {
        if (!v.looping) return false;
        v.cursor = EffectiveLoopStart(s);
    }
    if (!ReadSourceFrame(s, v, v.cursor, out)) return false;
    *index = v.cursor++;
    return true;
}

void FetchB(const MixSound& s, Voice& v) {
    if (!FetchFrame(s, v, v.b, &v.b_index)) {
        v.b_end = true;
        v.b[0] = v.b[1] = 0.0f;
    }
}

// Loads a and b for the play head at a_index (after a start or silent time).
bool Prime(const MixSound& s, Voice& v) {
    v.cursor = v.a_index;
    v.b_end = false;
    std::int64_t index = 0;
    if (!FetchFrame(s, v, v.a, &index)) return false;
    FetchB(s, v);
    v.primed = true;
    return true;
}

void MixVoice(const MixSound& s, Voice& v, float* out, int frames, float master) {
    if (!v.primed && !Prime(s, v)) {
        v.active = false;
        return;
    }
    const float gain = s.gain * master;
    for (int i = 0; i < frames; ++i) {
        // Past the last frame of a play that does not loop there is nothing
        // to lean towards: the play is over.
        if (v.b_end && v.frac != 0) {
            v.active = false;
            return;
        }
        const float t = static_cast<float>(v.frac) * (1.0f / 4294967296.0f);
        out[i * 2] += gain * (v.a[0] + (v.b[0] - v.a[0]) * t);
        out[i * 2 + 1] += gain * (v.a[1] + (v.b[1] - v.a[1]) * t);
        const std::uint64_t pos = v.frac + s.step;
        v.frac = static_cast<std::uint32_t>(pos & (kOne - 1));
        for (std::uint64_t k = pos >> 32; k > 0; --k) {
            if (v.b_end) {
                v.active = false;
                return;
            }
            v.a[0] = v.b[0];
            v.a[1] = v.b[1];
            v.a_index = v.b_index;
            FetchB(s, v);
        }
    }
}

// Rewinds a compressed play's decoder and decodes its first chunk.
void LoadFirstChunk(Voice& v) {
    v.chunk_first = 0;
    v.chunk_len = v.stream->Seek(0) ? std::max(v.stream->Read(v.chunk.data(), kChunkFrames), 0) : 0;
}

// Gives a play of a compressed sound its own decoder, run through its first
// packets (the decoder grows its work space over them) and back at the top.
bool OpenVoice(Voice& v, const StreamedClip& clip) {
    v.stream = clip.Open();
    if (!v.stream) return false;
    v.chunk.assign(static_cast<std::size_t>(kChunkFrames) * 2, 0.0f);
    for (int k = 0; k < kWarmUpChunks && v.stream->Read(v.chunk.data(), kChunkFrames) > 0; ++k) {
    }
    LoadFirstChunk(v);
    return true;
}

}  // namespace

float VolumeGain(int volume) {
    const int v = std::clamp(volume, 0, 255);
    return std::sqrt(static_cast<float>(v) / 255.0f);
}

std::unique_ptr<MixSound> MakeMixSound(std::shared_ptr<const PcmClip> clip, int plays) {
    if (!clip) return nullptr;
    auto s = std::make_unique<MixSound>();
    s->frames = clip->frames;
    s->source_rate = clip->source_rate;
    s->play_limit = std::clamp(plays, 1, kMaxPlays);
    s->pcm = std::move(clip);
    return s;
}

std::unique_ptr<MixSound> MakeMixSound(std::shared_ptr<const StreamedClip> clip, int plays) {
    if (!clip || clip->rate <= 0) return nullptr;
    auto s = std::make_unique<MixSound>();
    s->frames = clip->frames;
    s->source_rate = clip->rate;
    s->step = (static_cast<std::uint64_t>(clip->rate) << 32) / kMixRate;
    s->play_limit = std::clamp(plays, 1, kMaxPlays);
    // The first play's decoder and buffer are made now; a play that overlaps
    // it gets its own when it starts (on the game's side, in Play), so the
    // mixing side never allocates and a load opens the stream only once more
    // than its probe. Music never overlaps itself, and a decoder costs as
    // much as a few frames of the game.
    if (!OpenVoice(s->voices[0], *clip)) return nullptr;
    s->streamed = std::move(clip);
    return s;
}

Mixer::Mixer() : scratch_(static_cast<std::size_t>(kScratchFrames) * 2, 0.0f) {}
Mixer::~Mixer() = default;

int Mixer::Insert(std::unique_ptr<MixSound> sound) {
    for (std::size_t i = 0; i < sounds_.size(); ++i) {
        if (!sounds_[i]) {
            sounds_[i] = std::move(sound);
            return static_cast<int>(i);
        }
    }
    sounds_.push_back(std::move(sound));
    return static_cast<int>(sounds_.size() - 1);
}

std::unique_ptr<MixSound> Mixer::Take(int id) {
    if (!Get(id)) return nullptr;
    return std::move(sounds_[static_cast<std::size_t>(id)]);
}

std::unique_ptr<MixSound> Mixer::Replace(int id, std::unique_ptr<MixSound> sound) {
    if (!Get(id)) return nullptr;
    std::swap(sounds_[static_cast<std::size_t>(id)], sound);
    return sound;
}

MixSound* Mixer::Get(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= sounds_.size()) return nullptr;
    return sounds_[static_cast<std::size_t>(id)].get();
}

bool Mixer::Has(int id) const {
    return Get(id) != nullptr;
}

void Mixer::Play(int id, bool loop) {
    MixSound* s = Get(id);
    if (!s || s->frames <= 0) return;
    Voice* chosen = nullptr;
    for (int i = 0; i < s->play_limit; ++i) {
        Voice& v = s->voices[i];
        if (!v.active) {
            chosen = &v;
            break;
        }
        if (!chosen || v.serial < chosen->serial) chosen = &v;
    }
    chosen->active = true;
    chosen->looping = loop;
    chosen->serial = ++play_serial_;
    chosen->a_index = 0;
    chosen->frac = 0;
    chosen->primed = false;
    if (s->streamed && !chosen->stream && !OpenVoice(*chosen, *s->streamed)) {
        chosen->active = false;
        return;
    }
    // Rewinding a decoder rebuilds its state, which allocates, on its first
    // read: both are done here on the game's side so the mixing side never
    // allocates. A decoder still holding the top costs nothing.
    if (chosen->stream && !(chosen->chunk_len > 0 && chosen->chunk_first == 0)) {
        LoadFirstChunk(*chosen);
    }
}

void Mixer::Stop(int id) {
    MixSound* s = Get(id);
    if (!s) return;
    for (Voice& v : s->voices) v.active = false;
}

bool Mixer::IsPlaying(int id) const {
    return PlayingCount(id) > 0;
}

int Mixer::PlayingCount(int id) const {
    const MixSound* s = Get(id);
    if (!s) return 0;
    int n = 0;
    for (const Voice& v : s->voices) n += v.active ? 1 : 0;
    return n;
}

void Mixer::SetVolume(int id, int volume) {
    if (MixSound* s = Get(id)) s->gain = VolumeGain(volume);
}

void Mixer::SetLoopStartMs(int id, int ms) {
    MixSound* s = Get(id);
    if (!s) return;
    const std::int64_t at_file_rate = std::max(ms, 0) * std::int64_t{s->source_rate} / 1000;
    if (s->pcm && s->source_rate != kMixRate) {
        // The samples were resampled at load; find the same moment in them.
        s->loop_start = (at_file_rate * kMixRate + s->source_rate / 2) / s->source_rate;
    } else {
        s->loop_start = at_file_rate;
    }
}

void Mixer::SetGroup(int id, int group) {
    if (MixSound* s = Get(id)) s->group = std::clamp(group, 0, kGroups - 1);
}

void Mixer::SetGroupGain(int group, float gain) {
    if (group >= 0 && group < kGroups) group_gain_[group] = std::clamp(gain, 0.0f, 1.0f);
}

float Mixer::GroupGain(int group) const {
    return group >= 0 && group < kGroups ? group_gain_[group] : 0.0f;
}

int Mixer::PositionMs(int id) const {
    const MixSound* s = Get(id);
    if (!s) return -1;
    const Voice* newest = nullptr;
    for (int i = 0; i < s->play_limit; ++i) {
        const Voice& v = s->voices[i];
        if (v.active && (!newest || v.serial > newest->serial)) newest = &v;
    }
    if (!newest) return -1;
    // PCM is held at the mixing rate; compressed sounds at the file's own.
    const int rate = s->pcm ? kMixRate : s->source_rate;
    return static_cast<int>(newest->a_index * 1000 / std::max(rate, 1));
}

int Mixer::LengthMs(int id) const {
    const MixSound* s = Get(id);
    if (!s) return -1;
    const int rate = s->pcm ? kMixRate : s->source_rate;
    return static_cast<int>(s->frames * 1000 / std::max(rate, 1));
}

void Mixer::MixFloat(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    for (auto& s : sounds_) {
        if (!s) continue;
        for (int i = 0; i < s->play_limit; ++i) {
            if (s->voices[i].active) {
                MixVoice(*s, s->voices[i], out, frames, group_gain_[s->group]);
            }
        }
    }
}

void Mixer::MixS16(std::int16_t* out, int frames) {
    while (frames > 0) {
        const int n = std::min(frames, kScratchFrames);
        MixFloat(scratch_.data(), n);
        for (int i = 0; i < n * 2; ++i) {
            const float y =
                std::clamp(scratch_[static_cast<std::size_t>(i)] * 32768.0f, -32768.0f, 32767.0f);
            out[i] = static_cast<std::int16_t>(std::lrint(y));
        }
        out += n * 2;
        frames -= n;
    }
}

void Mixer::Advance(std::int64_t frames) {
    if (frames <= 0) return;
    for (auto& s : sounds_) {
        if (!s) continue;
        for (int i = 0; i < s->play_limit; ++i) {
            Voice& v = s->voices[i];
            if (!v.active) continue;
            std::int64_t remaining = frames;
            while (remaining > 0 && v.active) {
                // In slices, so frames * step cannot overflow.
                const std::int64_t n = std::min<std::int64_t>(remaining, std::int64_t{1} << 24);
                remaining -= n;
                const std::uint64_t pos = v.frac + static_cast<std::uint64_t>(n) * s->step;
                v.frac = static_cast<std::uint32_t>(pos & (kOne - 1));
                std::int64_t head = v.a_index + static_cast<std::int64_t>(pos >> 32);
                const bool past_last = head >= s->frames || (head == s->frames - 1 && v.frac != 0);
                if (past_last && !v.looping) {
                    v.active = false;
                    break;
                }
                if (head >= s->frames) {
                    const std::int64_t loop = EffectiveLoopStart(*s);
                    head = loop + (head - s->frames) % (s->frames - loop);
                }
                v.a_index = head;
            }
            v.primed = false;
        }
    }
}

}  // namespace qsound
