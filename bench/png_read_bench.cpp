// Every picture the asset generator makes, decoded from memory to straight
// ARGB: by the game's own PNG reader (src/picture), by libpng's, as the
// platform does it today, and by libspng's when its headers are installed
// (libspng-dev). Then the pictures' zlib streams alone, unpacked by the
// game's own inflate, zlib's and libdeflate's (libdeflate-dev). Items are
// pictures; bytes are the PNG files' sizes.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#ifdef QUORVEL_BENCH_SPNG
#include <spng.h>
#endif
#ifdef QUORVEL_BENCH_LIBDEFLATE
#include <libdeflate.h>
#endif

#include "picture/inflate.h"
#include "picture/png_read.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The lambda runs on the first call only, so the disk is read once and every later call, from any
// benchmark here, gets the same vector. If item/ is missing the directory iterator throws, and the
// next call tries again.
const std::vector<Bytes>& Pictures() {
    static const std::vector<Bytes> files = [] {
        std::vector<Bytes> all;
        const std::filesystem::path item = std::filesystem::path(QUORVEL_BUILD_DIR) / "item";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(item)) {
            if (entry.path().extension() != ".png") continue;
            // Binary mode and raw stream-buffer iterators keep every byte; text mode could change
            // line endings, and formatted reading would drop whitespace bytes.
            std::ifstream in(entry.path(), std::ios::binary);
            all.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }();
    return files;
}

std::int64_t TotalBytes() {
    std::int64_t n = 0;
    for (const Bytes& b : Pictures()) n += static_cast<std::int64_t>(b.size());
    return n;
}

void BM_PngReadOwn(benchmark::State& state) {
    picture::PngPicture picture;
    for (auto _ : state) {
        for (const Bytes& file : Pictures()) {
            // A result that tests true means failure.
            if (picture::ReadPng(file, &picture)) state.SkipWithError("a picture did not read");
            benchmark::DoNotOptimize(picture.argb.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Pictures().size()));
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_PngReadOwn)->Unit(benchmark::kMillisecond);

void BM_PngReadLibpng(benchmark::State& state) {
    // Kept across files: resize never gives capacity back, so once the largest picture has been
    // seen no more allocations happen.
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        for (const Bytes& file : Pictures()) {
            png_image image{};
            // libpng refuses the struct unless the version is set and the rest starts zeroed.
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
                state.SkipWithError("libpng refused a picture");
            }
            // Reading the header filled in the file's own format. Replacing it here, before the
            // size is computed, makes libpng convert to four bytes a pixel; B, G, R, A in memory
            // is an ARGB word on a little-endian machine.
            image.format = PNG_FORMAT_BGRA;
            pixels.resize(PNG_IMAGE_SIZE(image));
            // No background is needed because alpha is kept, stride 0 means tightly packed rows,
            // and there is no colour map to fill.
            png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
            png_image_free(&image);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Pictures().size()));
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_PngReadLibpng)->Unit(benchmark::kMillisecond);

#ifdef QUORVEL_BENCH_SPNG
// libspng gives RGBA bytes; they are turned into the ARGB words the others give.
void BM_PngReadSpng(benchmark::State& state) {
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint32_t> argb;
    for (auto _ : state) {
        for (const Bytes& file : Pictures()) {
            // A context takes a single PNG buffer, so each file needs its own, and making and
            // freeing it is part of the measured cost.
            spng_ctx* ctx = spng_ctx_new(0);
            spng_set_png_buffer(ctx, file.data(), file.size());
            std::size_t size = 0;
            if (spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) != 0) {
                state.SkipWithError("libspng refused a picture");
            }
            rgba.resize(size);
            if (spng_decode_image(ctx, rgba.data(), size, SPNG_FMT_RGBA8, 0) != 0) {
                state.SkipWithError("libspng could not decode a picture");
            }
            spng_ctx_free(ctx);
            argb.resize(size / 4);
            // This repacking is timed too. Bytes 10 20 30 ff (hex) become 0xff102030.
            for (std::size_t i = 0; i < argb.size(); ++i) {
                const std::uint8_t* p = &rgba[4 * i];
                argb[i] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 |
                          std::uint32_t{p[1]} << 8 | p[2];
            }
            benchmark::DoNotOptimize(argb.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Pictures().size()));
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_PngReadSpng)->Unit(benchmark::kMillisecond);
#endif

// A picture's zlib stream (its IDAT chunks joined) and the bytes it unpacks to.
struct Stream {
    Bytes packed;
    std::size_t size = 0;
};

// PNG integers are big-endian: 00 00 01 2c gives 300. Each byte is widened before its shift, so a
// top byte of 128 or more does not overflow a signed int.
std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

const std::vector<Stream>& Streams() {
    static const std::vector<Stream> streams = [] {
        std::vector<Stream> all;
        for (const Bytes& file : Pictures()) {
            Stream s;
            // Starts after the 8-byte signature. A chunk is length, type, data and checksum, so 12
            // bytes surround the data; IHDR at 8 with 13 data bytes puts the next chunk at 33.
            for (std::size_t at = 8; at + 12 <= file.size();) {
                const std::uint32_t length = Be32(&file[at]);
                const std::uint8_t* type = &file[at + 4];
                const std::uint8_t* data = &file[at + 8];
                if (std::memcmp(type, "IHDR", 4) == 0) {
                    const std::uint64_t w = Be32(data), h = Be32(data + 4);
                    const int depth = data[8], colour = data[9];
                    // Types 0 (grey) and 3 (palette index) hold one channel.
                    const int channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
                    // Each row is rounded up to whole bytes and led by one filter byte. For 38 x
                    // 38 RGBA at depth 8 that is 38 * (152 + 1) = 5814. This holds for pictures
                    // that are not interlaced.
                    s.size = static_cast<std::size_t>(h * ((w * depth * channels + 7) / 8 + 1));
                }
                // One zlib stream may be cut between IDAT chunks at any byte, so the pieces are
                // joined in file order before unpacking.
                if (std::memcmp(type, "IDAT", 4) == 0)
                    s.packed.insert(s.packed.end(), data, data + length);
                at += 12 + length;
            }
            all.push_back(std::move(s));
        }
        return all;
    }();
    return streams;
}

// Counts IDAT data only, without signature, headers or checksums, so the inflate benchmarks' byte
// rates have a smaller base than the whole-file readers'.
std::int64_t PackedBytes() {
    std::int64_t n = 0;
    for (const Stream& s : Streams()) n += static_cast<std::int64_t>(s.packed.size());
    return n;
}

// Runs `inflate(stream, out)` over every picture's stream; it returns false on failure.
template <typename Inflate>
void InflateAll(benchmark::State& state, Inflate inflate) {
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        for (const Stream& s : Streams()) {
            if (!inflate(s, &out)) state.SkipWithError("a stream did not unpack");
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Streams().size()));
    state.SetBytesProcessed(state.iterations() * PackedBytes());
}

void BM_InflateOwn(benchmark::State& state) {
    InflateAll(state, [](const Stream& s, std::vector<std::uint8_t>* out) {
        // A null result means success.
        return picture::ZlibInflate(s.packed, s.size, out) == nullptr;
    });
}
BENCHMARK(BM_InflateOwn)->Unit(benchmark::kMillisecond);

void BM_InflateZlib(benchmark::State& state) {
    InflateAll(state, [](const Stream& s, std::vector<std::uint8_t>* out) {
        out->resize(s.size);
        // Holds the room available going in and the bytes written coming out. A stream that
        // unpacks to less still returns Z_OK, hence the comparison afterwards.
        uLongf size = s.size;
        return uncompress(out->data(), &size, s.packed.data(), s.packed.size()) == Z_OK &&
               size == s.size;
    });
}
BENCHMARK(BM_InflateZlib)->Unit(benchmark::kMillisecond);

#ifdef QUORVEL_BENCH_LIBDEFLATE
void BM_InflateLibdeflate(benchmark::State& state) {
    // Allocated once, outside the timed loop, and reused for each stream; the lambda copies only
    // the pointer, so it is freed after InflateAll returns.
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    InflateAll(state, [d](const Stream& s, std::vector<std::uint8_t>* out) {
        out->resize(s.size);
        // With a null pointer for the actual size, libdeflate succeeds only if exactly s.size
        // bytes come out, which matches the length check in the zlib benchmark.
        return libdeflate_zlib_decompress(d, s.packed.data(), s.packed.size(), out->data(), s.size,
                                          nullptr) == LIBDEFLATE_SUCCESS;
    });
    libdeflate_free_decompressor(d);
}
BENCHMARK(BM_InflateLibdeflate)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
