/*
 * Both ends of the header line (writing it and reading its version) and the start-up load that
 * hands a file's text to the caller's parser.
 */
#include "profile/kept_file.h"

#include "platform/user_files.h"

// The name is appended with no separator, so the folder path has to end in one.
std::string KeptFilePath(const char* name) {
    const std::string dir = UserDirPath(UserDir::Data);
    return dir.empty() ? std::string() : dir + name;
}

int KeptFileVersion(const std::string& text, const char* kind) {
    const std::size_t start = KeptTextStart(text);
    // With no newline, npos minus `start` is still past the end, so substr takes the rest.
    std::string line = text.substr(start, text.find('\n', start) - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return KeptHeaderVersion(line, kind);
}

std::string KeptFileHeader(const char* kind, int version) {
    return "quorvel " + std::string(kind) + " " + std::to_string(version) + "\n";
}

void LoadKeptFile(const std::string& path, std::size_t max_bytes, const char* what,
                  bool (*parse)(const std::string& text)) {
    if (path.empty()) return;
    std::string text;
    const ReadResult result = ReadUserFile(path, max_bytes, &text);
    if (result == READ_MISSING) return;
    if (result != READ_OK) {
        SetAsideBadFile(path, (std::string(what) + " could not be read").c_str());
    } else if (!parse(text)) {
        SetAsideBadFile(path, (std::string(what) + " is damaged").c_str());
    }
}
