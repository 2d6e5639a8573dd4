#include "audio_gen.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "audio_files.h"
#include "audio_parts.h"

bool GenerateAudio(const std::string& out_dir) {
    namespace fs = std::filesystem;
    const fs::path se_dir = fs::path(out_dir) / "item" / "SE";
    const fs::path music_dir = fs::path(out_dir) / "item" / "music";
    std::error_code ec;
    fs::create_directories(se_dir, ec);
    fs::create_directories(music_dir, ec);

    bool ok = true;
    for (const audio::SoundEffect& effect : audio::MakeSoundEffects()) {
        const fs::path path = se_dir / effect.file;
        if (!audio::WriteWav16(path.string(), effect.samples)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.string().c_str());
            ok = false;
        }
    }

    // Fixed stream serial numbers keep the files identical from build to build.
    using Maker = audio::MusicTrack (*)();
    const Maker makers[] = {audio::MakeStageTrack, audio::MakeBossTrack, audio::MakeTitleTrack};
    std::int32_t serial = 0x51560000;
    for (Maker make : makers) {
        const audio::MusicTrack track = make();
        const fs::path path = music_dir / track.file;
        if (!audio::WriteOggVorbis(path.string(), track.left, track.right, 0.35f, serial++,
                                   track.title, track.loop_sample)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.string().c_str());
            ok = false;
        }
    }
    return ok;
}
