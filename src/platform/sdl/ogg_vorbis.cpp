// Ogg Vorbis through libvorbisfile, reading the clip's bytes from memory.
#include "platform/sdl/ogg_vorbis.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/sound_decode.h"

namespace qsound {

namespace {

// The data source libvorbisfile reads through. It only points at the bytes, so they must outlive
// the decoder and stay unchanged; pos stays between 0 and their size.
struct MemoryCursor {
    const std::vector<unsigned char>* bytes = nullptr;
    std::size_t pos = 0;
};

// Works like fread: copies whole items only and returns how many. With 10 bytes left, a request
// for 5 items of 4 bytes copies 2 items and leaves 2 bytes unread.
size_t MemRead(void* ptr, size_t size, size_t nmemb, void* source) {
    auto* cur = static_cast<MemoryCursor*>(source);
    if (size == 0) return 0;
    const std::size_t left = cur->bytes->size() - cur->pos;
    const std::size_t want = std::min(left / size, nmemb);
    if (want == 0) return 0;  // also for an empty file, whose bytes are no buffer at all
    std::memcpy(ptr, cur->bytes->data() + cur->pos, want * size);
    cur->pos += want * size;
    return want;
}

// Works like fseek. In a file of 100 bytes, SEEK_END with offset -10 lands on 90. The very end is
// a valid target, which libvorbisfile needs to learn the length; anything outside is refused and
// the cursor stays where it was.
int MemSeek(void* source, ogg_int64_t offset, int whence) {
    auto* cur = static_cast<MemoryCursor*>(source);
    const auto size = static_cast<ogg_int64_t>(cur->bytes->size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(cur->pos);
    if (whence == SEEK_END) base = size;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > size) return -1;
    cur->pos = static_cast<std::size_t>(target);
    return 0;
}

long MemTell(void* source) {
    return static_cast<long>(static_cast<MemoryCursor*>(source)->pos);
}

// The empty slot is the close callback: the cursor and bytes belong to the caller, so ov_clear has
// nothing to close. Seek and tell are given so that the stream counts as seekable.
constexpr ov_callbacks kMemoryCallbacks = {MemRead, MemSeek, nullptr, MemTell};

}  // namespace

// Decoder and cursor live together on the heap because libvorbisfile keeps the cursor's address,
// which must not change while the file is open. The open flag is set only after a successful open,
// so the destructor never clears a decoder that failed to start.
struct OggStream::Impl {
    OggVorbis_File vf{};
    MemoryCursor cursor;
    bool open = false;
    int channels = 0;
    ~Impl() {
        if (open) ov_clear(&vf);
    }
};

OggStream::OggStream() = default;
// Defined here, where Impl is complete, because unique_ptr must be able to delete it.
OggStream::~OggStream() = default;

// Starts afresh with a new Impl, dropping any earlier decoder. Each failure resets impl_, and Seek
// and Read then refuse or return nothing. The clip is borrowed, not copied.
bool OggStream::Open(const OggClip* clip) {
    impl_ = std::make_unique<Impl>();
    impl_->cursor.bytes = &clip->bytes;
    if (ov_open_callbacks(&impl_->cursor, &impl_->vf, nullptr, 0, kMemoryCallbacks) != 0) {
        impl_.reset();
        return false;
    }
    impl_->open = true;
    const vorbis_info* info = ov_info(&impl_->vf, -1);
    impl_->channels = info ? info->channels : 0;
    position_ = 0;
    if (impl_->channels < 1) {
        impl_.reset();
        return false;
    }
    // Opening a chained file scans every link and may leave the decoder at the
    // last one: start from the very first frame.
    if (ov_streams(&impl_->vf) > 1 && ov_pcm_seek(&impl_->vf, 0) != 0) {
        impl_.reset();
        return false;
    }
    return true;
}

std::unique_ptr<ClipStream> OggClip::Open() const {
    auto stream = std::make_unique<OggStream>();
    if (!stream->Open(this)) return nullptr;
    return stream;
}

// A seek to the current frame returns without touching the decoder, which spares the work when
// playback simply continues. A failed seek leaves position_ unchanged.
bool OggStream::Seek(std::int64_t frame) {
    if (!impl_) return false;
    if (frame == position_) return true;
    if (ov_pcm_seek(&impl_->vf, frame) != 0) return false;
    position_ = frame;
    return true;
}

// Hands out one decoded piece, often shorter than max_frames, so a caller wanting more must call
// again until it gets 0. Decoder errors other than a gap also end the stream with 0.
int OggStream::Read(float* out, int max_frames) {
    if (!impl_ || max_frames <= 0) return 0;
    for (;;) {
        float** pcm = nullptr;
        int bitstream = 0;
        const long got = ov_read_float(&impl_->vf, &pcm, max_frames, &bitstream);
        if (got == OV_HOLE) continue;  // a gap in the data: carry on after it
        if (got <= 0) return 0;
        // Each link of a chained stream has its own channel count.
        const vorbis_info* info = ov_info(&impl_->vf, bitstream);
        const int channels = info ? info->channels : 0;
        if (channels < 1) return 0;
        link_rate_ = static_cast<int>(info->rate);
        const float* left = pcm[0];
        // A mono link plays its one channel on both sides.
        const float* right = channels > 1 ? pcm[1] : pcm[0];
        for (long i = 0; i < got; ++i) {
            out[i * 2] = left[i];
            out[i * 2 + 1] = right[i];
        }
        position_ += got;
        return static_cast<int>(got);
    }
}

// The bytes move into the clip before the check, so they are gone from the caller even when this
// returns false. The decoder here is temporary and serves only to read the headers and length.
bool ProbeOgg(std::vector<unsigned char> bytes, OggClip* out) {
    out->bytes = std::move(bytes);
    MemoryCursor cursor{&out->bytes, 0};
    OggVorbis_File vf;
    if (ov_open_callbacks(&cursor, &vf, nullptr, 0, kMemoryCallbacks) != 0) return false;
    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    const bool ok = info && info->channels >= 1 && info->rate > 0 && total >= 0 && ov_seekable(&vf);
    if (ok) {
        out->channels = info->channels;
        out->rate = static_cast<int>(info->rate);
        out->frames = total;
        out->one_rate = true;
        for (int link = 1; link < ov_streams(&vf); ++link) {
            const vorbis_info* other = ov_info(&vf, link);
            if (!other || other->rate != info->rate) out->one_rate = false;
        }
    }
    // The info pointers belong to the decoder, so everything needed from them is copied out before
    // this.
    ov_clear(&vf);
    return ok;
}

// Gathers decoded frames in a run and resamples a whole run at once rather than chunk by chunk, so
// no seams arise inside it. A one-rate file is a single run; otherwise a run ends where the rate
// changes.
bool DecodeOggWhole(const OggClip& clip, PcmClip* out, bool* too_long) {
    if (too_long) *too_long = false;
    // Refuses by the stated length first, before any decoding is paid for.
    if (FramesAtMixRate(clip.frames, clip.rate) > kMaxDecodedFrames) {
        if (too_long) *too_long = true;
        return false;
    }
    OggStream stream;
    if (!stream.Open(&clip)) return false;
    // Frames of the current run of links at one rate, and what is done.
    std::vector<float> run;
    std::int64_t run_frames = 0;
    int run_rate = 0;
    std::vector<float> done;
    std::int64_t done_frames = 0;
    auto finish_run = [&]() {
        if (run_frames == 0) return;
        if (run_rate == kMixRate || clip.one_rate) {
            done.insert(done.end(), run.begin(), run.begin() + run_frames * 2);
            done_frames += run_frames;
        } else {
            std::vector<float> resampled;
            std::int64_t n = 0;
            ResampleStereo(run, run_frames, run_rate, &resampled, &n);
            done.insert(done.end(), resampled.begin(), resampled.end());
            done_frames += n;
        }
        run.clear();
        run_frames = 0;
    };
    if (clip.one_rate)
        run.reserve(static_cast<std::size_t>(std::max<std::int64_t>(clip.frames, 0)) * 2);
    float chunk[4096 * 2];
    int got;
    while ((got = stream.Read(chunk, 4096)) > 0) {
        // Must come before run_rate changes, since finish_run resamples with the old rate. On the
        // first chunk the run is empty and nothing happens.
        if (stream.LinkRate() != run_rate && !clip.one_rate) finish_run();
        run_rate = stream.LinkRate();
        // The stated length is only a promise: hold the decoder to the limit.
        const int rate = clip.one_rate ? clip.rate : run_rate;
        // Counts finished frames plus the current run as it will be after resampling, before the
        // chunk is stored, so memory stays bounded.
        if (done_frames + FramesAtMixRate(run_frames + got, rate) > kMaxDecodedFrames) {
            if (too_long) *too_long = true;
            return false;
        }
        run.insert(run.end(), chunk, chunk + got * 2);
        run_frames += got;
    }
    out->source_rate = clip.rate;
    if (clip.one_rate) {
        if (clip.rate == kMixRate) {
            out->samples = std::move(run);
            out->frames = run_frames;
        } else {
            ResampleStereo(run, run_frames, clip.rate, &out->samples, &out->frames);
        }
        return true;
    }
    // The last run has no rate change after it to close it.
    finish_run();
    // Brought to the mixing rate link by link: it plays as a file at that rate.
    out->source_rate = kMixRate;
    out->samples = std::move(done);
    out->frames = done_frames;
    return true;
}

}  // namespace qsound

namespace backend {

// The failure reason is set first and cleared on success. A clip whose links differ in rate is
// decoded whole even when keep_compressed is asked for, as a stream plays at one rate.
std::unique_ptr<qsound::MixSound> LoadOggSound(std::vector<unsigned char> bytes, int plays,
                                               bool keep_compressed, const char** why) {
    *why = qsound::kNotPlayable;
    auto ogg = std::make_shared<qsound::OggClip>();
    if (!qsound::ProbeOgg(std::move(bytes), ogg.get())) return nullptr;
    if (keep_compressed && ogg->one_rate) {
        auto sound =
            qsound::MakeMixSound(std::shared_ptr<const qsound::OggClip>(std::move(ogg)), plays);
        if (sound) *why = nullptr;
        return sound;
    }
    auto pcm = std::make_shared<qsound::PcmClip>();
    bool too_long = false;
    if (!qsound::DecodeOggWhole(*ogg, pcm.get(), &too_long)) {
        if (too_long) *why = qsound::kTooLongToDecode;
        return nullptr;
    }
    *why = nullptr;
    return qsound::MakeMixSound(std::shared_ptr<const qsound::PcmClip>(std::move(pcm)), plays);
}

}  // namespace backend
