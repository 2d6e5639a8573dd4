// A sound file read and made into what the mixer plays: the file read by the
// rules of sound_decode.h, then a WAV decoded here and an Ogg Vorbis file
// handed to the backend.
#include <memory>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/sound_decode.h"
#include "sound_mix/mixer.h"

namespace qsound {

std::unique_ptr<MixSound> LoadMixSound(const char* path, int plays, bool keep_ogg_compressed,
                                       const char** why) {
    const char* unused = nullptr;
    const char*& problem = why ? *why : unused;
    std::vector<unsigned char> bytes;
    if (!ReadSoundFileBytes(path, &bytes, &problem)) return nullptr;
    return DecodeMixSound(std::move(bytes), plays, keep_ogg_compressed, &problem);
}

std::unique_ptr<MixSound> DecodeMixSound(std::vector<unsigned char> bytes, int plays,
                                         bool keep_ogg_compressed, const char** why) {
    const char* unused = nullptr;
    const char*& problem = why ? *why : unused;
    if (!LooksLikeWav(bytes)) {
        return backend::LoadOggSound(std::move(bytes), plays, keep_ogg_compressed, &problem);
    }
    auto pcm = std::make_shared<PcmClip>();
    bool too_long = false;
    if (!DecodeWav(bytes.data(), bytes.size(), pcm.get(), &too_long)) {
        problem = too_long ? kTooLongToDecode : kNotPlayable;
        return nullptr;
    }
    problem = nullptr;
    return MakeMixSound(std::shared_ptr<const PcmClip>(std::move(pcm)), plays);
}

}  // namespace qsound
