// Ogg Vorbis without libvorbis: a file is measured (ogg_length.h), never
// decoded, and the mixer holds a sound of its length that plays silence. The
// bare backend has no sound card to hear it; what the game asks of its
// sounds (whether one plays, where its play head is, how long it is) is
// answered as with the file decoded, since the mixer moves on by lengths.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/ogg_length.h"
#include "platform/sound_decode.h"

namespace {

// Silence of a clip's length, read as a decoder reads its clip.
class SilentStream final : public qsound::ClipStream {
public:
    explicit SilentStream(std::int64_t frames) : frames_(frames) {}
    bool Seek(std::int64_t frame) override {
        if (frame < 0 || frame > frames_) return false;
        at_ = frame;
        return true;
    }
    int Read(float* out, int max_frames) override {
        const auto n = static_cast<int>(std::clamp<std::int64_t>(frames_ - at_, 0, max_frames));
        std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(n), 0.0f);
        at_ += n;
        return n;
    }

private:
    std::int64_t frames_;
    std::int64_t at_ = 0;
};

// A compressed clip as the mixer sees one: its rate and frames, and a
// decoder for each play.
struct SilentClip final : qsound::StreamedClip {
    std::unique_ptr<qsound::ClipStream> Open() const override {
        return std::make_unique<SilentStream>(frames);
    }
};

}  // namespace

namespace backend {

std::unique_ptr<qsound::MixSound> LoadOggSound(std::vector<unsigned char> bytes, int plays,
                                               bool keep_compressed, const char** why) {
    *why = qsound::kNotPlayable;
    qsound::OggLength length;
    if (!qsound::MeasureOgg(bytes, &length)) return nullptr;
    if (keep_compressed && length.one_rate) {
        auto clip = std::make_shared<SilentClip>();
        clip->rate = length.rate;
        clip->frames = length.frames;
        auto sound = qsound::MakeMixSound(std::shared_ptr<const qsound::StreamedClip>(clip), plays);
        if (sound) *why = nullptr;
        return sound;
    }
    // Decoded whole, it would hold this many frames at the mixing rate.
    if (qsound::FramesAtMixRate(length.frames, length.rate) > qsound::kMaxDecodedFrames ||
        length.frames_at_mix_rate > qsound::kMaxDecodedFrames) {
        *why = qsound::kTooLongToDecode;
        return nullptr;
    }
    auto pcm = std::make_shared<qsound::PcmClip>();
    pcm->frames = length.frames_at_mix_rate;
    pcm->samples.assign(static_cast<std::size_t>(pcm->frames) * 2, 0.0f);
    // A file of one rate keeps it as its own; links of several play as a file at the mixing rate.
    pcm->source_rate = length.one_rate ? length.rate : qsound::kMixRate;
    *why = nullptr;
    return qsound::MakeMixSound(std::shared_ptr<const qsound::PcmClip>(std::move(pcm)), plays);
}

}  // namespace backend
