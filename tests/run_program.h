// Runs one of the built programs and collects its exit code and output.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

struct ProgramResult {
    int exit_code = -1;
    std::string out;  // standard output and standard error together
};

inline ProgramResult RunProgram(const std::string& command_line) {
    ProgramResult result;
    const std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + command_line + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The command that runs a program of this build, quoted: under the emulator
// of a cross build (QUORVEL_RUNNER), as it is elsewhere.
inline std::string ProgramCommand(const std::string& program) {
    const std::string runner = QUORVEL_RUNNER;
    return (runner.empty() ? "" : runner + " ") + "'" + program + "'";
}

inline std::string SimCommand() {
    return ProgramCommand(std::string(QUORVEL_BUILD_DIR) + "/quorvel-sim");
}

// A game folder of one test's own for quorvel-sim's --dir: the generated
// pictures and sounds linked in, and whatever files the test writes. It is
// removed again when the test ends.
class SimGameFolder {
public:
    explicit SimGameFolder(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() /
               ("quorvel-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::create_directory_symlink(std::filesystem::path(QUORVEL_BUILD_DIR) / "item",
                                                  dir_ / "item");
    }
    ~SimGameFolder() { std::filesystem::remove_all(dir_); }
    SimGameFolder(const SimGameFolder&) = delete;
    SimGameFolder& operator=(const SimGameFolder&) = delete;

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // The path of a file in the folder, quoted for a command line.
    std::string Arg(const std::string& name = "") const {
        return "'" + (name.empty() ? dir_ : dir_ / name).string() + "'";
    }
    const std::filesystem::path& Path() const { return dir_; }

private:
    std::filesystem::path dir_;
};
