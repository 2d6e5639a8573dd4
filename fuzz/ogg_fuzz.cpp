// Ogg Vorbis from the bytes: measured as the bare backend measures it (no
// decoder), opened as the game keeps music (compressed, decoded while it
// plays) and mixed for two seconds with a loop point, then decoded whole as
// the game keeps sound effects.
#include <cstdint>
#include <memory>
#include <vector>

#include "sound_mix/mixer.h"
#include "platform/ogg_length.h"
#include "platform/sdl/ogg_vorbis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    qsound::OggLength length;
    qsound::MeasureOgg(bytes, &length);
    auto ogg = std::make_shared<qsound::OggClip>();
    if (!qsound::ProbeOgg(bytes, ogg.get())) return 0;
    static std::int16_t out[4096 * 2];
    if (ogg->one_rate) {
        qsound::Mixer mixer;
        auto sound = qsound::MakeMixSound(std::shared_ptr<const qsound::OggClip>(ogg), 2);
        if (sound) {
            const int id = mixer.Insert(std::move(sound));
            mixer.SetLoopStartMs(id, 30);
            mixer.Play(id, true);
            for (int block = 0; block < 2 * qsound::kMixRate / 4096; ++block)
                mixer.MixS16(out, 4096);
        }
    }
    auto pcm = std::make_shared<qsound::PcmClip>();
    if (!qsound::DecodeOggWhole(*ogg, pcm.get())) return 0;
    qsound::Mixer mixer;
    const int id =
        mixer.Insert(qsound::MakeMixSound(std::shared_ptr<const qsound::PcmClip>(pcm), 1));
    mixer.Play(id, false);
    mixer.MixS16(out, 4096);
    return 0;
}
