// WAV parsing, reading a sound file by the rules of sound_decode.h, and the
// load-time resampler. Ogg Vorbis is the backend's to decode.
#include "platform/sound_decode.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/system.h"

namespace qsound {

namespace {

// Built byte by byte, so neither the machine's byte order nor the alignment of p matters. Each
// byte is widened first, because shifting a promoted int by 24 could reach its sign bit.
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The bytes 44 AC (hex) give 0xAC44, which is 44100.
std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// One sample of the given width as a float in -1..1.
inline float SampleAt(const unsigned char* p, int bits, bool is_float) {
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

}  // namespace

bool ReadFileBytes(const char* path, std::vector<unsigned char>* out) {
    out->clear();
    if (!path) return false;
    std::FILE* f = os::OpenRegularFile(path, "rb");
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

// The header first, then the body only once the header is a sound's.
const char* ReadSoundStream(std::FILE* f, std::vector<unsigned char>* out) {
    long long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) return "cannot be read";
    if (static_cast<std::uint64_t>(size) > kMaxSoundFileBytes) return "larger than 64 MiB";
    const auto whole = static_cast<std::size_t>(size);
    out->resize(std::min<std::size_t>(whole, 12));
    const std::size_t got = std::fread(out->data(), 1, out->size(), f);
    if (std::ferror(f)) return "cannot be read";
    out->resize(got);
    if (!LooksLikeWav(*out) && !LooksLikeOgg(*out)) return "not a WAV or Ogg Vorbis file";
    out->resize(whole);
    const std::size_t body = got < whole ? std::fread(out->data() + got, 1, whole - got, f) : 0;
    if (std::ferror(f)) return "cannot be read";
    // A file that shrank while we read it is taken as far as it went.
    out->resize(got + body);
    return nullptr;
}

}  // namespace

bool ReadSoundFileBytes(const char* path, std::vector<unsigned char>* out, const char** why) {
    out->clear();
    const char* problem = "missing";
    if (path) {
        if (std::FILE* f = os::OpenRegularFile(path, "rb")) {
            problem = ReadSoundStream(f, out);
            std::fclose(f);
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
    // Whole seconds and the remainder are scaled apart, with the same result as scaling at once.
    // For 33076 frames at 22050, steps is 33075: 1 * 44100 + 11025 * 44100 / 22050 + 1 = 66151.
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
    // Every frame's first two channels (or its one, twice), each sample read
    // by `sample`: the game's own 16-bit files get a loop of their own.
    auto widen = [&](auto sample) {
        for (std::int64_t i = 0; i < frames; ++i) {
            const unsigned char* frame = samples + i * block_align;
            const float left = sample(frame);
            const float right = channels > 1 ? sample(frame + bytes_per_sample) : left;
            stereo[static_cast<std::size_t>(i) * 2] = left;
            stereo[static_cast<std::size_t>(i) * 2 + 1] = right;
        }
    };
    if (bits == 16) {
        widen([](const unsigned char* p) { return SampleAt(p, 16, false); });
    } else {
        widen([bits, is_float](const unsigned char* p) { return SampleAt(p, bits, is_float); });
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

// Each output frame is blended from the two input frames around its position. Three frames at
// 22050 give n = 2 * 44100 / 22050 + 1 = 5 outputs, at input positions 0, 0.5, 1, 1.5 and 2.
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
        // The position stays a whole number, so no rounding error builds up over a long clip. At
        // 22050, i = 3 gives num = 66150, hence j = 1 and t = 0.5.
        const std::int64_t num = i * in_rate;  // position in input frames, times kMixRate
        const std::int64_t j = num / kMixRate;
        const double t = static_cast<double>(num % kMixRate) / kMixRate;
        // When the last output falls exactly on the last input frame, j + 1 would lie past the
        // end; t is 0 there, so reading the same frame twice changes nothing.
        const std::int64_t k = std::min(j + 1, in_frames - 1);
        for (int c = 0; c < 2; ++c) {
            const double a = in[static_cast<std::size_t>(j * 2 + c)];
            const double b = in[static_cast<std::size_t>(k * 2 + c)];
            (*out)[static_cast<std::size_t>(i * 2 + c)] = static_cast<float>(a + (b - a) * t);
        }
    }
    *out_frames = n;
}

}  // namespace qsound
