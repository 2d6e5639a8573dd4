#include "audio_gen.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "audio_files.h"
#include "audio_parts.h"

namespace {

// Every row of the asset list of `kind` made exactly once in `made`, and no
// other row at all; a message for each that is not.
template <typename Made>
bool EachRowMadeOnce(AssetKind kind, const std::vector<Made>& made) {
    bool ok = true;
    for (const AssetFile& file : asset_files) {
        int found = 0;
        for (const Made& m : made) found += m.id == file.id;
        if (found != (file.kind == kind ? 1 : 0)) {
            std::fprintf(stderr, "assetgen: %s made %d times\n", file.path, found);
            ok = false;
        }
    }
    return ok;
}

}  // namespace

bool GenerateAudio(const std::string& out_dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(out_dir) / "item" / "SE", ec);
    fs::create_directories(fs::path(out_dir) / "item" / "music", ec);

    const std::vector<audio::SoundEffect> effects = audio::MakeSoundEffects();
    bool ok = EachRowMadeOnce(ASSET_SOUND_EFFECT, effects);
    for (const audio::SoundEffect& effect : effects) {
        const fs::path path = fs::path(out_dir) / Asset(effect.id).path;
        if (!audio::WriteWav16(path.string(), effect.samples)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.string().c_str());
            ok = false;
        }
    }

    // Fixed stream serial numbers keep the files identical from build to build.
    using Maker = audio::MusicTrack (*)();
    const Maker makers[] = {audio::MakeStageTrack, audio::MakeBossTrack, audio::MakeTitleTrack};
    std::int32_t serial = 0x51560000;
    std::vector<audio::MusicTrack> made;
    for (Maker make : makers) {
        audio::MusicTrack track = make();
        const fs::path path = fs::path(out_dir) / Asset(track.id).path;
        if (!audio::WriteOggVorbis(path.string(), track.left, track.right, 0.35f, serial++,
                                   track.title, track.loop_sample)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.string().c_str());
            ok = false;
        }
        track.left = track.right = {};  // only its row is checked below
        made.push_back(std::move(track));
    }
    return EachRowMadeOnce(ASSET_MUSIC, made) && ok;
}
