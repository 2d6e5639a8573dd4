// WAV parsing, Ogg Vorbis through libvorbisfile reading from memory, and the
// load-time resampler.
#include "platform/sound_decode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/regular_files.h"

namespace qsound {

namespace {

std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// One sample of the given width as a float in -1..1.
float SampleAt(const unsigned char* p, int bits, bool is_float) {
    switch (bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<std::int16_t>(Le16(p)) / 32768.0f;
        case 24: {
            // Shift the three bytes to the top of a word so the sign comes along.
            const std::uint32_t raw = (static_cast<std::uint32_t>(p[0]) << 8) |
                                      (static_cast<std::uint32_t>(p[1]) << 16) |
                                      (static_cast<std::uint32_t>(p[2]) << 24);
            return static_cast<std::int32_t>(raw) / 2147483648.0f;
        }
        default: {
            std::uint32_t raw = Le32(p);
            if (is_float) {
                float f;
                std::memcpy(&f, &raw, sizeof f);
                return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
            }
            return static_cast<std::int32_t>(raw) / 2147483648.0f;
        }
    }
}

// ---- libvorbisfile reads the clip's bytes through these ----

struct MemoryCursor {
    const std::vector<unsigned char>* bytes = nullptr;
    std::size_t pos = 0;
};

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

constexpr ov_callbacks kMemoryCallbacks = {MemRead, MemSeek, nullptr, MemTell};

}  // namespace

bool ReadFileBytes(const char* path, std::vector<unsigned char>* out) {
    out->clear();
    if (!path) return false;
    std::FILE* f = OpenRegularFile(path, "rb");
    if (!f) return false;
    // Read straight into a buffer of the file's size: a music track is over a
    // megabyte, and growing the buffer piece by piece copied it several times.
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::rewind(f);
    if (size > 0) {
        out->resize(static_cast<std::size_t>(size));
        out->resize(std::fread(out->data(), 1, out->size(), f));
    }
    // Whatever the size said (a pipe, a file still growing), read to the end.
    unsigned char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

namespace {

// Reads up to `size` bytes; false on a read error.
bool ReadFully(int fd, unsigned char* at, std::size_t size, std::size_t* got) {
    *got = 0;
    while (*got < size) {
        const ssize_t n = read(fd, at + *got, size - *got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        *got += static_cast<std::size_t>(n);
    }
    return true;
}

const char* ReadSoundFd(int fd, std::vector<unsigned char>* out) {
    struct stat st;
    if (fstat(fd, &st) != 0) return "cannot be read";
    if (!S_ISREG(st.st_mode)) return "not a file";
    if (static_cast<std::uint64_t>(st.st_size) > kMaxSoundFileBytes) return "larger than 64 MiB";
    const auto size = static_cast<std::size_t>(st.st_size);
    out->resize(std::min<std::size_t>(size, 12));
    std::size_t got = 0;
    if (!ReadFully(fd, out->data(), out->size(), &got)) return "cannot be read";
    out->resize(got);
    if (!LooksLikeWav(*out) && !LooksLikeOgg(*out)) return "not a WAV or Ogg Vorbis file";
    out->resize(size);
    std::size_t body = 0;
    if (!ReadFully(fd, out->data() + got, size - got, &body)) return "cannot be read";
    // A file that shrank while we read it is taken as far as it went.
    out->resize(got + body);
    return nullptr;
}

}  // namespace

bool ReadSoundFileBytes(const char* path, std::vector<unsigned char>* out, const char** why) {
    out->clear();
    const char* problem = "missing";
    if (path) {
        const int fd = OpenRegularFd(path, O_RDONLY);
        if (fd >= 0) {
            problem = ReadSoundFd(fd, out);
            close(fd);
        } else if (errno == EINVAL) {
            problem = "not a file";
        }
    }
    if (why) *why = problem;
    if (problem) out->clear();
    return problem == nullptr;
}

std::int64_t FramesAtMixRate(std::int64_t frames, int rate) {
    if (frames <= 0 || rate <= 0) return 0;
    if (rate == kMixRate) return frames;
    // As ResampleStereo counts them; the division first keeps it from overflowing.
    const std::int64_t steps = frames - 1;
    return steps / rate * kMixRate + steps % rate * kMixRate / rate + 1;
}

bool LooksLikeWav(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

bool LooksLikeOgg(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

bool DecodeWav(const unsigned char* data, std::size_t size, PcmClip* out, bool* too_long) {
    if (too_long) *too_long = false;
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        return false;
    }
    int format = 0, channels = 0, rate = 0, bits = 0, block_align = 0;
    const unsigned char* samples = nullptr;
    std::size_t sample_bytes = 0;
    std::size_t pos = 12;
    while (pos + 8 <= size) {
        const unsigned char* chunk = data + pos;
        const std::size_t chunk_size = Le32(chunk + 4);
        const std::size_t body = pos + 8;
        const std::size_t avail = std::min(chunk_size, size - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && avail >= 16) {
            format = Le16(data + body);
            channels = Le16(data + body + 2);
            rate = static_cast<int>(Le32(data + body + 4));
            block_align = Le16(data + body + 12);
            bits = Le16(data + body + 14);
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format GUID.
            if (format == 0xFFFE && avail >= 26) format = Le16(data + body + 24);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = data + body;
            sample_bytes = avail;
        }
        // Chunks are padded to an even length.
        pos = body + chunk_size + (chunk_size & 1);
    }
    const bool is_float = format == 3;
    if (!samples || (format != 1 && !is_float) || channels < 1 || rate < 1000 || rate > 768000) {
        return false;
    }
    if (is_float ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32)) return false;
    const int bytes_per_sample = bits / 8;
    if (block_align < channels * bytes_per_sample) block_align = channels * bytes_per_sample;

    const auto frames =
        static_cast<std::int64_t>(sample_bytes / static_cast<std::size_t>(block_align));
    if (FramesAtMixRate(frames, rate) > kMaxDecodedFrames) {
        if (too_long) *too_long = true;
        return false;
    }
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    for (std::int64_t i = 0; i < frames; ++i) {
        const unsigned char* frame = samples + i * block_align;
        const float left = SampleAt(frame, bits, is_float);
        const float right =
            channels > 1 ? SampleAt(frame + bytes_per_sample, bits, is_float) : left;
        stereo[static_cast<std::size_t>(i) * 2] = left;
        stereo[static_cast<std::size_t>(i) * 2 + 1] = right;
    }
    out->source_rate = rate;
    if (rate == kMixRate) {
        out->samples = std::move(stereo);
        out->frames = frames;
    } else {
        ResampleStereo(stereo, frames, rate, &out->samples, &out->frames);
    }
    return true;
}

void ResampleStereo(const std::vector<float>& in, std::int64_t in_frames, int in_rate,
                    std::vector<float>* out, std::int64_t* out_frames) {
    if (in_frames <= 0 || in_rate <= 0) {
        out->clear();
        *out_frames = 0;
        return;
    }
    // The last output frame falls on or before the last input frame, so every
    // output lies between two real samples.
    const std::int64_t n = (in_frames - 1) * kMixRate / in_rate + 1;
    out->assign(static_cast<std::size_t>(n) * 2, 0.0f);
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t num = i * in_rate;  // position in input frames, times kMixRate
        const std::int64_t j = num / kMixRate;
        const double t = static_cast<double>(num % kMixRate) / kMixRate;
        const std::int64_t k = std::min(j + 1, in_frames - 1);
        for (int c = 0; c < 2; ++c) {
            const double a = in[static_cast<std::size_t>(j * 2 + c)];
            const double b = in[static_cast<std::size_t>(k * 2 + c)];
            (*out)[static_cast<std::size_t>(i * 2 + c)] = static_cast<float>(a + (b - a) * t);
        }
    }
    *out_frames = n;
}

// ---- Ogg Vorbis ----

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
OggStream::~OggStream() = default;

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

bool OggStream::Seek(std::int64_t frame) {
    if (!impl_) return false;
    if (frame == position_) return true;
    if (ov_pcm_seek(&impl_->vf, frame) != 0) return false;
    position_ = frame;
    return true;
}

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
        const float* right = channels > 1 ? pcm[1] : pcm[0];
        for (long i = 0; i < got; ++i) {
            out[i * 2] = left[i];
            out[i * 2 + 1] = right[i];
        }
        position_ += got;
        return static_cast<int>(got);
    }
}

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
    ov_clear(&vf);
    return ok;
}

bool DecodeOggWhole(const OggClip& clip, PcmClip* out, bool* too_long) {
    if (too_long) *too_long = false;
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
        if (stream.LinkRate() != run_rate && !clip.one_rate) finish_run();
        run_rate = stream.LinkRate();
        // The stated length is only a promise: hold the decoder to the limit.
        const int rate = clip.one_rate ? clip.rate : run_rate;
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
    finish_run();
    // Brought to the mixing rate link by link: it plays as a file at that rate.
    out->source_rate = kMixRate;
    out->samples = std::move(done);
    out->frames = done_frames;
    return true;
}

}  // namespace qsound
