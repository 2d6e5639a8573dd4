// WAV decoding straight from the bytes, then the sound mixed: played twice
// over (once looping from a loop point), a block mixed, time moved on in
// silence, and mixed again.
#include <cstdint>
#include <memory>
#include <vector>

#include "sound_mix/mixer.h"
#include "platform/sound_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto clip = std::make_shared<qsound::PcmClip>();
    if (!qsound::DecodeWav(data, size, clip.get())) return 0;
    qsound::Mixer mixer;
    const int id =
        mixer.Insert(qsound::MakeMixSound(std::shared_ptr<const qsound::PcmClip>(clip), 3));
    mixer.SetLoopStartMs(id, 7);
    mixer.Play(id, false);
    mixer.Play(id, true);
    static std::int16_t out[4096 * 2];
    mixer.MixS16(out, 4096);
    mixer.Advance(100000);
    mixer.MixS16(out, 4096);
    return 0;
}
