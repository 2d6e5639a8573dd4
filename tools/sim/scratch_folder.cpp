// mkdtemp's promise with the C++ library alone, so that the driver builds
// on Windows too: a random name, taken only by the call that creates it.
#include "scratch_folder.h"

#include <filesystem>
#include <random>

std::string MakeScratchFolder(const char* prefix) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    if (error) return {};
    std::random_device entropy;
    std::mt19937_64 pick((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = std::string(prefix) + "-";
        for (int i = 0; i < 6; ++i) name += kLetters[pick() % (sizeof kLetters - 1)];
        const fs::path folder = temp / name;
        // create_directory is false for a folder already there: someone else's.
        if (fs::create_directory(folder, error)) return folder.generic_string();
        if (error) return {};
    }
    return {};
}
