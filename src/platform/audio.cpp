// Sound handles and the sound operations, on the backend's sound card when
// there is one. Without one (no device, SDL's dummy driver, the bare
// backend, or headless) the game runs silently but its sounds still keep
// time, so IsSoundPlaying answers as it would with the speakers on.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/load_thread.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/sound_decode.h"
#include "sound_mix/mixer.h"

namespace {

enum class TimeSource {
    kNone,       // not started: loads fail, the rest does nothing
    kDevice,     // the sound card mixes and so moves time on
    kVirtual,    // headless or virtual clock: the platform clock hands us its milliseconds
    kRealClock,  // a window without a sound card: the real elapsed time
};

struct AudioState {
    TimeSource time = TimeSource::kNone;
    std::unique_ptr<qsound::Mixer> mixer;
    std::vector<std::uint16_t> generations;  // by mixer id, part of each handle
    std::int64_t last_ms = 0;                // kRealClock: when time was last taken
    std::int64_t frame_remainder = 0;        // (ms * rate) % 1000 carried to the next step
};

AudioState g_audio;

// Compressed tracks kept ready, open and stopped, under the path they were
// read from: one made ready ahead (PrepareSoundFile) or one the game freed.
// Loading that path again takes it back without reading the file or opening
// a decoder, so the frame that changes the music never waits on either.
struct SpareSound {
    std::string path;  // as resolved in the game folder
    int plays = 0;
    std::unique_ptr<qsound::MixSound> sound;
};
constexpr std::size_t kMaxSpares = 4;
std::vector<SpareSound> g_spares;
// By mixer id: where each compressed sound was read from, so that freeing it
// can keep it as a spare.
std::vector<SpareSound> g_origins;
int g_hold_mode = 0;  // stays across restarts, like any setting made before init
std::uint16_t g_next_generation = 1;
// Master factors in percent, full at every start of the platform.
int g_group_percent[qsound::Mixer::kGroups] = {
    100, 100};  // 1..0x3fff, so a handle is never 0 or negative

// Guards the mixer against the sound card's thread while the game changes it.
class MixerLock {
public:
    MixerLock() : device_(g_audio.time == TimeSource::kDevice) {
        if (device_) backend::LockAudio();
    }
    ~MixerLock() {
        if (device_) backend::UnlockAudio();
    }
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;

private:
    bool device_;
};

void AdvanceMillis(std::int64_t ms) {
    if (ms <= 0 || !g_audio.mixer) return;
    const std::int64_t scaled = ms * qsound::kMixRate + g_audio.frame_remainder;
    g_audio.frame_remainder = scaled % 1000;
    g_audio.mixer->Advance(scaled / 1000);
}

// Without a sound card nothing moves the plays on by itself, so every
// operation first accounts for the real time gone by since the last one.
void CatchUp() {
    if (g_audio.time != TimeSource::kRealClock) return;
    const std::int64_t now = RealMillis();
    const std::int64_t elapsed = now - g_audio.last_ms;
    g_audio.last_ms = now;
    AdvanceMillis(elapsed);
}

void FinishLoadOf(int id);
void DropSoundLoads();

// Mixer id of a live handle, or -1. Handles carry a generation so that a
// freed handle stays dead even after its slot holds a new sound. A sound
// still to decode is decoded first (or waited for), unless `may_wait` is
// false: then its place holder answers, which keeps a volume or a group for
// the sound to take when it comes.
int IdOf(int handle, bool may_wait = true) {
    if (handle <= 0 || !g_audio.mixer) return -1;
    const int id = (handle & 0xffff) - 1;
    const auto generation = static_cast<std::uint16_t>(handle >> 16);
    if (id < 0 || static_cast<std::size_t>(id) >= g_audio.generations.size()) return -1;
    if (g_audio.generations[static_cast<std::size_t>(id)] != generation) return -1;
    if (may_wait) FinishLoadOf(id);
    if (!g_audio.mixer->Has(id)) return -1;
    return id;
}

}  // namespace

bool AudioInit(const PlatformOptions& options) {
    AudioShutdown();
    g_audio.mixer = std::make_unique<qsound::Mixer>();
    g_audio.frame_remainder = 0;
    for (int& percent : g_group_percent) percent = 100;
    if (options.headless || options.virtual_clock) {
        g_audio.time = TimeSource::kVirtual;
        return true;
    }
    if (backend::OpenAudio(g_audio.mixer.get())) {
        g_audio.time = TimeSource::kDevice;
        return true;
    }
    g_audio.time = TimeSource::kRealClock;
    g_audio.last_ms = RealMillis();
    return false;
}

void AudioShutdown() {
    // The sound card has stopped mixing once this returns.
    backend::CloseAudio();
    DropSoundLoads();
    g_spares.clear();
    g_origins.clear();
    g_audio.mixer.reset();
    g_audio.generations.clear();
    g_audio.time = TimeSource::kNone;
}

void AudioAdvanceVirtual(int ms) {
    if (g_audio.time == TimeSource::kVirtual) AdvanceMillis(ms);
}

int SetSoundHoldMode(int mode) {
    g_hold_mode = mode;
    return 0;
}

namespace {

bool KeepsCompressed() {
    return g_hold_mode == 2 || g_hold_mode == 3;
}

// The spare kept for `full` with `plays` plays, or nullptr.
SpareSound* FindSpare(const std::string& full, int plays) {
    for (SpareSound& spare : g_spares) {
        if (spare.sound && spare.plays == plays && spare.path == full) return &spare;
    }
    return nullptr;
}

bool HasSpare(const std::string& full, int plays) {
    return FindSpare(full, plays) != nullptr;
}

// The spare kept for `full`, taken out; nullptr when there is none.
std::unique_ptr<qsound::MixSound> TakeSpare(const std::string& full, int plays) {
    SpareSound* spare = FindSpare(full, plays);
    return spare ? std::move(spare->sound) : nullptr;
}

// Keeps a compressed sound, stopped and as a fresh load leaves it, for the
// next load of its path; drops it when the spares are full.
void KeepSpare(const std::string& full, int plays, std::unique_ptr<qsound::MixSound> sound) {
    if (!sound || !sound->streamed || HasSpare(full, plays)) return;
    for (qsound::Voice& v : sound->voices) v.active = false;
    sound->loop_start = 0;
    sound->gain = 1.0f;
    sound->group = 0;
    for (SpareSound& spare : g_spares) {
        if (!spare.sound) {
            spare = SpareSound{full, plays, std::move(sound)};
            return;
        }
    }
    if (g_spares.size() < kMaxSpares) g_spares.push_back(SpareSound{full, plays, std::move(sound)});
}

// Reads a sound file; the reason for a failure goes to the log.
std::unique_ptr<qsound::MixSound> ReadSound(const char* path, const char* full, int plays) {
    const char* why = nullptr;
    auto sound = qsound::LoadMixSound(full, plays, KeepsCompressed(), &why);
    // A missing file is the game's own business; anything odd is logged.
    if (!sound && why && std::strcmp(why, "missing") != 0) {
        WriteLog("%s: %s; not loaded\n", path, why);
    }
    return sound;
}

// Sounds read now and decoded later: by the sound-loading thread, in the
// order asked, once the first frame is on the screen (so that the first
// frame has the processor to itself), or by the game's thread when one is
// needed sooner. An effect holds its mixer place (and handle) from the start
// under a silent place holder; a track made ready ahead becomes a spare.
struct SoundLoad {
    enum Stage {
        kQueued,    // for the thread
        kDecoding,  // on one thread or the other
        kDecoded,   // `sound` ready to be put in place by the game's thread
        kDone,      // in place
    };
    std::string path;  // as the game names it, for the log
    std::string full;  // resolved
    int plays = 0;
    int id = -1;  // the mixer place it goes into; -1 for a spare
    bool compressed = false;
    std::vector<unsigned char> bytes;  // read by the game's thread
    Stage stage = kQueued;             // under SoundLoader::mutex
    // Written by the thread that decodes, read once kDecoded.
    std::unique_ptr<qsound::MixSound> sound;
    const char* why = nullptr;
};

void Decode(SoundLoad& load) {
    load.sound =
        qsound::DecodeMixSound(std::move(load.bytes), load.plays, load.compressed, &load.why);
}

struct SoundLoader : platform_loads::LoadThread {
    std::vector<std::unique_ptr<SoundLoad>> loads;
    std::size_t next = 0;         // the first the thread has not looked at
    std::vector<int> load_of_id;  // by mixer id: the index of its load, or -1
    bool frame_shown = false;

    ~SoundLoader() { Stop(); }

    bool Due() const { return frame_shown && next < loads.size(); }

    // Starts the thread once there is work due; under `mutex`.
    void StartIfDue() {
        if (Running() || !Due()) return;
        Start([this]() -> SoundLoad* { return Due() ? loads[next++].get() : nullptr; },
              [](SoundLoad& load) { Decode(load); });
    }
};

SoundLoader& SoundLoads() {
    static SoundLoader loader;
    return loader;
}

// Ends the thread and drops every load not yet in place.
void DropSoundLoads() {
    SoundLoader& loader = SoundLoads();
    loader.Stop();
    loader.loads.clear();
    loader.next = 0;
    loader.load_of_id.clear();
    loader.frame_shown = false;
}

// A handle for a sound just put in the mixer at `id`.
int HandleOf(int id) {
    if (g_audio.generations.size() <= static_cast<std::size_t>(id)) {
        g_audio.generations.resize(static_cast<std::size_t>(id) + 1, 0);
    }
    if (g_origins.size() <= static_cast<std::size_t>(id)) {
        g_origins.resize(static_cast<std::size_t>(id) + 1);
    }
    const std::uint16_t generation = g_next_generation;
    g_next_generation = static_cast<std::uint16_t>(g_next_generation % 0x3fff + 1);
    g_audio.generations[static_cast<std::size_t>(id)] = generation;
    return (static_cast<int>(generation) << 16) | (id + 1);
}

// Puts `sound` in the mixer at a place of its own; its id, or -1 when the
// mixer holds as many as a handle can name.
int InsertSound(std::unique_ptr<qsound::MixSound> sound) {
    int id;
    {
        MixerLock lock;
        CatchUp();
        id = g_audio.mixer->Insert(std::move(sound));
    }
    if (id >= 0xffff) {  // beyond what a handle can name
        MixerLock lock;
        auto unused = g_audio.mixer->Take(id);
        return -1;
    }
    return id;
}

// Puts a decoded load in place, on the game's thread. An effect takes over
// its place holder's volume and group; one that would not decode leaves its
// place empty, so that its handle does nothing from then on.
void Install(SoundLoad& load) {
    if (!load.sound) {
        if (load.why) WriteLog("%s: %s; not loaded\n", load.path.c_str(), load.why);
    }
    if (load.id < 0) {
        KeepSpare(load.full, load.plays, std::move(load.sound));
        return;
    }
    const auto at = static_cast<std::size_t>(load.id);
    SoundLoads().load_of_id[at] = -1;
    if (load.sound && load.sound->streamed)
        g_origins[at] = SpareSound{load.full, load.plays, nullptr};
    std::unique_ptr<qsound::MixSound> holder;  // released outside the lock
    {
        MixerLock lock;
        CatchUp();
        if (!load.sound) {
            holder = g_audio.mixer->Take(load.id);
        } else {
            qsound::MixSound& fresh = *load.sound;
            holder = g_audio.mixer->Replace(load.id, std::move(load.sound));
            if (holder) {
                fresh.gain = holder->gain;
                fresh.group = holder->group;
            }
        }
    }
}

// The load at `index` decoded (here when no thread has it yet, else waited
// for) and put in place.
void FinishLoad(std::size_t index) {
    SoundLoader& loader = SoundLoads();
    SoundLoad& load = *loader.loads[index];
    if (loader.Finish(load, [](SoundLoad& l) { Decode(l); })) Install(load);
}

void FinishLoadOf(int id) {
    const std::vector<int>& load_of_id = SoundLoads().load_of_id;
    if (static_cast<std::size_t>(id) >= load_of_id.size()) return;
    const int index = load_of_id[static_cast<std::size_t>(id)];
    if (index >= 0) FinishLoad(static_cast<std::size_t>(index));
}

// Every track made ready ahead for `full` with `plays` plays, in place as a spare.
void FinishSparesOf(const std::string& full, int plays) {
    SoundLoader& loader = SoundLoads();
    for (std::size_t i = 0; i < loader.loads.size(); ++i) {
        const SoundLoad& load = *loader.loads[i];
        if (load.id < 0 && load.plays == plays && load.full == full) FinishLoad(i);
    }
}

// Reads the file now (a missing or foreign one fails here, as LoadSoundFile
// does) and queues its decode; the load's index, or -1.
int QueueSoundLoad(const char* path, int plays, int id) {
    char full[4096];
    ResolveGamePath(path, full, sizeof full);
    auto load = std::make_unique<SoundLoad>();
    if (!qsound::ReadSoundFileBytes(full, &load->bytes, &load->why)) {
        if (load->why && std::strcmp(load->why, "missing") != 0) {
            WriteLog("%s: %s; not loaded\n", path, load->why);
        }
        return -1;
    }
    load->path = path;
    load->full = full;
    load->plays = plays;
    load->id = id;
    load->compressed = KeepsCompressed();
    SoundLoader& loader = SoundLoads();
    std::lock_guard<std::mutex> lock(loader.mutex);
    loader.loads.push_back(std::move(load));
    loader.StartIfDue();
    loader.changed.notify_all();
    return static_cast<int>(loader.loads.size() - 1);
}

}  // namespace

int PrepareSoundFile(const char* path, int buffer_count) {
    if (!g_audio.mixer || !path || !KeepsCompressed()) return -1;
    char full[4096];
    ResolveGamePath(path, full, sizeof full);
    FinishSparesOf(full, buffer_count);
    if (HasSpare(full, buffer_count)) return 0;
    auto sound = ReadSound(path, full, buffer_count);
    if (!sound || !sound->streamed) return -1;
    KeepSpare(full, buffer_count, std::move(sound));
    return HasSpare(full, buffer_count) ? 0 : -1;
}

int LoadSoundFile(const char* path, int buffer_count, int /*unused*/) {
    if (!g_audio.mixer || !path) return -1;
    char full[4096];
    ResolveGamePath(path, full, sizeof full);
    // Decoding (or opening the decoders of a compressed track) happens here,
    // outside the lock, so the sound card never waits for a load.
    // Hold modes 2 and 3 keep Ogg compressed; the others decode it whole.
    if (KeepsCompressed()) FinishSparesOf(full, buffer_count);
    auto sound = KeepsCompressed() ? TakeSpare(full, buffer_count) : nullptr;
    if (!sound) sound = ReadSound(path, full, buffer_count);
    if (!sound) return -1;
    const bool compressed = sound->streamed != nullptr;
    const int id = InsertSound(std::move(sound));
    if (id < 0) return -1;
    const int handle = HandleOf(id);
    g_origins[static_cast<std::size_t>(id)] =
        SpareSound{compressed ? std::string(full) : std::string(), buffer_count, nullptr};
    return handle;
}

int LoadSoundFileLater(const char* path, int buffer_count) {
    if (!g_audio.mixer || !path) return -1;
    // The place holder: silent, no plays, full volume until told otherwise.
    const int id = InsertSound(std::make_unique<qsound::MixSound>());
    if (id < 0) return -1;
    const int index = QueueSoundLoad(path, buffer_count, id);
    if (index < 0) {
        MixerLock lock;
        auto unused = g_audio.mixer->Take(id);
        return -1;
    }
    std::vector<int>& load_of_id = SoundLoads().load_of_id;
    if (load_of_id.size() <= static_cast<std::size_t>(id)) {
        load_of_id.resize(static_cast<std::size_t>(id) + 1, -1);
    }
    load_of_id[static_cast<std::size_t>(id)] = index;
    const int handle = HandleOf(id);
    g_origins[static_cast<std::size_t>(id)] = SpareSound{};
    return handle;
}

int PrepareSoundFileLater(const char* path, int buffer_count) {
    if (!g_audio.mixer || !path || !KeepsCompressed()) return -1;
    return QueueSoundLoad(path, buffer_count, -1) >= 0 ? 0 : -1;
}

void FinishSoundLoads() {
    SoundLoader& loader = SoundLoads();
    for (std::size_t i = 0; i < loader.loads.size(); ++i) FinishLoad(i);
}

void NoteSoundFrameShown() {
    SoundLoader& loader = SoundLoads();
    if (loader.frame_shown) return;
    std::lock_guard<std::mutex> lock(loader.mutex);
    loader.frame_shown = true;
    loader.StartIfDue();
    loader.changed.notify_all();
}

// Every play starts from the top; the game never resumes a stopped sound.
int PlaySoundHandle(int sound, int play_type, int /*from_top*/) {
    const int id = IdOf(sound);
    if (id < 0) return -1;
    MixerLock lock;
    CatchUp();
    g_audio.mixer->Play(id, play_type == SOUND_PLAY_LOOP);
    return 0;
}

int StopSoundHandle(int sound) {
    const int id = IdOf(sound);
    if (id < 0) return -1;
    MixerLock lock;
    CatchUp();
    g_audio.mixer->Stop(id);
    return 0;
}

int IsSoundPlaying(int sound) {
    const int id = IdOf(sound);
    if (id < 0) return 0;
    MixerLock lock;
    CatchUp();
    return g_audio.mixer->IsPlaying(id) ? 1 : 0;
}

int SetSoundVolume(int volume, int sound) {
    const int id = IdOf(sound, false);
    if (id < 0) return -1;
    MixerLock lock;
    CatchUp();
    g_audio.mixer->SetVolume(id, volume);
    return 0;
}

int SetSoundLoopStart(int ms, int sound) {
    const int id = IdOf(sound);
    if (id < 0) return -1;
    MixerLock lock;
    CatchUp();
    g_audio.mixer->SetLoopStartMs(id, ms);
    return 0;
}

int FreeSound(int sound) {
    const int id = IdOf(sound);
    if (id < 0) return -1;
    std::unique_ptr<qsound::MixSound> gone;
    {
        MixerLock lock;
        CatchUp();
        gone = g_audio.mixer->Take(id);
    }
    // A compressed track is kept for its next load; anything else (its
    // samples and decoders) is released here, outside the lock.
    if (static_cast<std::size_t>(id) < g_origins.size()) {
        SpareSound& origin = g_origins[static_cast<std::size_t>(id)];
        if (!origin.path.empty()) KeepSpare(origin.path, origin.plays, std::move(gone));
        origin = SpareSound{};
    }
    return 0;
}

int SetSoundGroup(int sound, int group) {
    const int id = IdOf(sound, false);
    if (id < 0 || group < 0 || group >= qsound::Mixer::kGroups) return -1;
    MixerLock lock;
    CatchUp();
    g_audio.mixer->SetGroup(id, group);
    return 0;
}

// A percentage is a factor on the amplitude that follows the same power law
// as the per-sound volume, so 50 % sounds half as loud as 100 %.
int SetGroupVolume(int group, int percent) {
    if (group < 0 || group >= qsound::Mixer::kGroups) return -1;
    g_group_percent[group] = std::clamp(percent, 0, 100);
    if (!g_audio.mixer) return 0;
    MixerLock lock;
    CatchUp();
    g_audio.mixer->SetGroupGain(group, std::sqrt(g_group_percent[group] / 100.0f));
    return 0;
}

int GetGroupVolume(int group) {
    if (group < 0 || group >= qsound::Mixer::kGroups) return -1;
    return g_group_percent[group];
}

int GetSoundPositionMs(int sound) {
    const int id = IdOf(sound);
    if (id < 0) return -1;
    MixerLock lock;
    CatchUp();
    return g_audio.mixer->PositionMs(id);
}

int GetSoundLengthMs(int sound) {
    const int id = IdOf(sound);
    if (id < 0) return -1;
    MixerLock lock;
    return g_audio.mixer->LengthMs(id);
}
