// Files the game keeps for a player: settings, scores, replays, and the log
// when the game folder cannot be written. They live in the XDG folders
// ("$XDG_CONFIG_HOME/quorvel/", "$XDG_DATA_HOME/quorvel/",
// "$XDG_STATE_HOME/quorvel/"), or where the driving program points them.
// Writes are atomic (a temporary file beside the target, then a rename);
// reads are bounded, so a huge or odd file is refused instead of swallowed.
#pragma once

#include <cstddef>
#include <string>

enum class UserDir { Config, Data, State };

// The folder, ending with '/'; empty when neither the override, the XDG
// variable nor $HOME names one. The folder may not exist yet.
std::string UserDirPath(UserDir which);

// Creates `path` and its parents as needed. 0, or -1.
int MakeDirs(const std::string& path);

// Writes `size` bytes to `path` through "<path>.tmp" and a rename, so a crash
// or a full disk never leaves a half-written file behind. Creates the parent
// folders. 0, or -1 (the old file, if any, is untouched).
int WriteFileAtomic(const std::string& path, const void* data, std::size_t size);

enum ReadResult {
    READ_OK = 0,
    READ_MISSING = -1,
    READ_NOT_A_FILE = -2,
    READ_TOO_BIG = -3,
    READ_ERROR = -4
};
// Reads a whole regular file of at most `max_bytes` into `out`.
ReadResult ReadUserFile(const std::string& path, std::size_t max_bytes, std::string* out);

// Moves a file that could not be read out of the way, to "<path>.bad" (or
// "<path>.bad2", ... when that is taken), and writes one log line naming the
// reason and the new name. Returns the new name, or an empty string.
std::string SetAsideBadFile(const std::string& path, const char* reason);
