// The shape of the small text files the game keeps for a player (scores,
// the practice history): a header line "quorvel <kind> <version>", then one
// entry a line; blank lines and lines opening with '#' are notes, and a line
// may end in CR LF, and a UTF-8 byte order mark before the header is skipped
// (some editors add one). Both are read whole at start-up and set aside when
// damaged, never half taken.
#pragma once

#include <cstddef>
#include <string>

// Reads a whole number of decimal digits at `*p` (no sign, no spaces) that
// is at most `max`, and moves `*p` past it. False when there is none or it is
// larger: a number past its field's range is damage, never wrapped into it.
inline bool ReadKeptNumber(const char** p, long long max, long long* value) {
    const char* at = *p;
    if (*at < '0' || *at > '9') return false;
    long long v = 0;
    for (; *at >= '0' && *at <= '9'; ++at) {
        const int digit = *at - '0';
        if (digit > max || v > (max - digit) / 10) return false;  // v * 10 + digit > max
        v = v * 10 + digit;
    }
    *value = v;
    *p = at;
    return true;
}

// The version a header line names when it is the header of `kind`
// ("quorvel <kind> <version>", no CR), else -1.
inline int KeptHeaderVersion(const std::string& line, const char* kind) {
    const std::string expected = "quorvel " + std::string(kind) + " ";
    if (line.compare(0, expected.size(), expected) != 0) return -1;
    const char* p = line.c_str() + expected.size();
    long long found = 0;
    if (!ReadKeptNumber(&p, 9999, &found) || *p != '\0') return -1;
    return static_cast<int>(found);
}

// Where the text of a kept file begins: past a UTF-8 byte order mark.
inline std::size_t KeptTextStart(const std::string& text) {
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

// Calls `entry(line)` for each entry line of `text`, in order. False at once
// when the text holds a zero byte, its first line is not the header of
// `kind` at `version`, or `entry` refuses a line (returns false).
template <typename Entry>
bool ReadKeptLines(const std::string& text, const char* kind, int version, Entry&& entry) {
    if (text.find('\0') != std::string::npos) return false;
    bool header = false;
    std::size_t start = KeptTextStart(text);
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!header) {
            if (KeptHeaderVersion(line, kind) != version) return false;
            header = true;
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (!entry(line)) return false;
    }
    return header;
}

// The version in the header line of `text` when it is a file of `kind`
// ("quorvel <kind> <version>"), else -1.
int KeptFileVersion(const std::string& text, const char* kind);

// The file `name` in the player's data folder; empty when there is none.
std::string KeptFilePath(const char* name);
// The header line, "quorvel <kind> <version>" and its newline.
std::string KeptFileHeader(const char* kind, int version);

// Start-up: reads the file at `path` (at most `max_bytes`) and hands it to
// `parse`. A missing file is nothing; one that cannot be read, or that
// `parse` refuses, is set aside (renamed) with "`what` could not be read" or
// "`what` is damaged" in the log.
void LoadKeptFile(const std::string& path, std::size_t max_bytes, const char* what,
                  bool (*parse)(const std::string& text));
