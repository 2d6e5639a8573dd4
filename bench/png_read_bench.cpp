// Every picture the asset generator makes, decoded from memory to straight
// ARGB: by the game's own PNG reader (src/picture) and by libpng's, as the
// platform does it today. Items are pictures; bytes are the PNG files' sizes.
#include <benchmark/benchmark.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "picture/png_read.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::vector<Bytes>& Pictures() {
    static const std::vector<Bytes> files = [] {
        std::vector<Bytes> all;
        const std::filesystem::path item = std::filesystem::path(QUORVEL_BUILD_DIR) / "item";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(item)) {
            if (entry.path().extension() != ".png") continue;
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
            if (picture::ReadPng(file, &picture)) state.SkipWithError("a picture did not read");
            benchmark::DoNotOptimize(picture.argb.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Pictures().size()));
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_PngReadOwn)->Unit(benchmark::kMillisecond);

void BM_PngReadLibpng(benchmark::State& state) {
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        for (const Bytes& file : Pictures()) {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
                state.SkipWithError("libpng refused a picture");
            }
            image.format = PNG_FORMAT_BGRA;
            pixels.resize(PNG_IMAGE_SIZE(image));
            png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
            png_image_free(&image);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Pictures().size()));
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_PngReadLibpng)->Unit(benchmark::kMillisecond);

}  // namespace
