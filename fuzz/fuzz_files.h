// What the file-reading fuzz targets share: a game folder of their own in
// the temporary folder, and writing one input to a file in it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform_control.h"

// Creates the folder (and `sub` inside it) and points the platform there.
inline std::string FuzzGameDir(const char* name, const char* sub, bool headless_video) {
    // Memory-backed when the machine has it: every input is a file write.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    const std::filesystem::path dir =
        base / ("quorvel-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / sub);
    static std::filesystem::path made;
    made = dir;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    });
    PlatformOptions options;
    options.headless = true;
    options.no_render = !headless_video;
    options.seed = 1;
    options.game_dir = dir.string();
    options.state_dir = (dir / "state").string();
    ConfigurePlatform(options);
    return dir.string() + "/";
}

inline void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}
