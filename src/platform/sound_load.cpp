// A sound file read and made into what the mixer plays: the file read by the
// rules of sound_decode.h, then decoded whole or kept compressed.
#include <memory>
#include <vector>

#include "platform/sound_decode.h"
#include "sound_mix/mixer.h"

namespace qsound {

std::unique_ptr<MixSound> LoadMixSound(const char* path, int plays, bool keep_ogg_compressed,
                                       const char** why) {
    const char* unused = nullptr;
    const char*& problem = why ? *why : unused;
    std::vector<unsigned char> bytes;
    if (!ReadSoundFileBytes(path, &bytes, &problem)) return nullptr;
    problem = "damaged or of a kind we do not play";
    constexpr const char* kTooLong = "too long to hold decoded (over 6 minutes)";
    bool too_long = false;
    if (LooksLikeWav(bytes)) {
        auto pcm = std::make_shared<PcmClip>();
        if (!DecodeWav(bytes.data(), bytes.size(), pcm.get(), &too_long)) {
            if (too_long) problem = kTooLong;
            return nullptr;
        }
        problem = nullptr;
        return MakeMixSound(std::shared_ptr<const PcmClip>(std::move(pcm)), plays);
    }
    auto ogg = std::make_shared<OggClip>();
    if (!ProbeOgg(std::move(bytes), ogg.get())) return nullptr;
    if (keep_ogg_compressed && ogg->one_rate) {
        auto sound = MakeMixSound(std::shared_ptr<const OggClip>(std::move(ogg)), plays);
        if (sound) problem = nullptr;
        return sound;
    }
    auto pcm = std::make_shared<PcmClip>();
    if (!DecodeOggWhole(*ogg, pcm.get(), &too_long)) {
        if (too_long) problem = kTooLong;
        return nullptr;
    }
    problem = nullptr;
    return MakeMixSound(std::shared_ptr<const PcmClip>(std::move(pcm)), plays);
}

}  // namespace qsound
