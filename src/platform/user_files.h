// Files the game keeps for a player: settings, scores, replays, and the log
// when the game folder cannot be written. They live in the XDG folders
// ("$XDG_CONFIG_HOME/quorvel/", "$XDG_DATA_HOME/quorvel/",
// "$XDG_STATE_HOME/quorvel/"), or where the driving program points them.
// Writes are atomic (a temporary file beside the target, then a rename) and
// made by the platform's writer thread, never inside a frame; reads are
// bounded, so a huge or odd file is refused instead of swallowed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

enum class UserDir { Config, Data, State };

// The folder, ending with '/'; empty when neither the override, the XDG
// variable nor $HOME names one. The folder may not exist yet.
std::string UserDirPath(UserDir which);

// Creates `path` and its parents as needed. 0, or -1.
int MakeDirs(const std::string& path);

// Writes `size` bytes to `path` through "<path>.tmp.<process id>" and a
// rename, so a crash or a full disk never leaves a half-written file behind,
// and two copies of the game never share a temporary file. A `path` that is a
// symbolic link stays one: the file it points to is replaced. Creates the
// parent folders (0700). 0, or -1 with errno set (the old file, if any, is untouched).
// It waits for the disk: game code queues its writes instead (below).
int WriteFileAtomic(const std::string& path, const void* data, std::size_t size);
// The same through the temporary file "<path><temp_suffix>" instead (beside
// the file a link points to).
int WriteFileAtomicVia(const std::string& path, const std::string& temp_suffix, const void* data,
                       std::size_t size);

// Removes from `folder` the temporary files of this game's writes
// ("<name>.tmp.<pid>", "<name>.tmp.<pid>.<n>") whose process is gone: a
// write killed before its rename. Another running copy's are left alone.
// Logs each; returns how many were removed. The platform does it at start-up
// for the player's folders.
int RemoveStaleTempFiles(const std::string& folder);

// ---- writing off the frame ----------------------------------------------------
// Hands `bytes` to the writer thread, which writes them to `path` as
// WriteFileAtomic does (a reader sees the old file or the new one, never
// half of one) while the game goes on. Writes of one path land in the order
// they were queued; a write still waiting is replaced by a newer one of the
// same path. A write that fails is tried again (four tries over about 1.3 s,
// each failure logged) and then given up with a log line. The bytes are
// shared, not copied: one buffer may go to several files.
void QueueUserFileWrite(const std::string& path, std::shared_ptr<const std::string> bytes);
void QueueUserFileWrite(const std::string& path, std::string bytes);
// ---- files every copy of the game rewrites ---------------------------------------------
// Makes the bytes to write in `out` from the file as it is on disk now
// (`on_disk`; null when there is none). False when the file on disk is not
// one to merge with: it is set aside as a damaged file is at start-up, and
// `out`, made all the same, takes its place.
using UserFileMerge = std::function<bool(const std::string* on_disk, std::string* out)>;
// As QueueUserFileWrite, for a file that two copies of the game on one data
// folder both rewrite (the scores). The writer thread takes an exclusive lock
// on "<path>.lock" beside it (flock; every copy takes it), reads the file (at
// most `max_bytes`; a larger or unreadable one is set aside), writes what
// `merge` makes of it through a temporary file named for this process and
// write ("<path>.tmp.<pid>.<n>"), and lets the lock go: a copy never writes
// over what another has just written. A failure is tried again as any write.
// `written`, when given, is called on the writer thread once the merged file
// is on disk (the lock still held): what it wrote can then be counted as saved.
void QueueUserFileMerge(const std::string& path, std::size_t max_bytes, UserFileMerge merge,
                        std::function<void()> written = nullptr);

// ---- files chosen as they are written ----------------------------------------------
// Where a chosen write goes, and what the log says of it.
struct UserFileChoice {
    std::string path;     // the file to write; empty: nothing is written
    std::string note;     // a log line as the choice is made (a file set aside, no room), or empty
    std::string written;  // a log line once the file is written, or empty
};
// Decides, from the files as they are on disk now, where the bytes go (or
// that they go nowhere). It runs on the writer thread, under the lock, once
// for each try; it may read (ReadUserFileNow) and set aside (MoveAsideBadFile).
using UserFileChooser = std::function<UserFileChoice()>;
// As QueueUserFileWrite, for a file that depends on what other copies of the
// game on one data folder have written (a slot only one of them may fill, a
// file only a better one replaces): the writer thread takes an exclusive lock
// on `lock_path` (flock; every copy takes it), calls `choose`, writes the bytes
// where it says as WriteFileAtomic does, through a temporary file named for
// this process and write, and lets the lock go. Such a write is never replaced
// by a later one, and a read of any file in the lock's folder waits for it. A
// failure is tried again as any write, choosing again.
void QueueUserFileChosen(const std::string& lock_path, std::shared_ptr<const std::string> bytes,
                         UserFileChooser choose);

// Waits until every queued write is done or given up, and logs what the
// writer reported. EndPlatform does this first, so quitting, closing the
// window, SIGTERM and SIGINT never leave a write behind.
void FlushUserFileWrites();
// Writes given up since the program started.
int UserFileWritesGivenUp();
// True while the last write of `path` the writer finished was given up (its
// NOT SAVED line is in the log); a later write of it that lands clears it.
// It allocates nothing, so a screen may ask every frame.
bool UserFileNotSaved(const std::string& path);

enum ReadResult {
    READ_OK = 0,
    READ_MISSING = -1,
    READ_NOT_A_FILE = -2,
    READ_TOO_BIG = -3,
    READ_ERROR = -4
};
// Reads a whole regular file of at most `max_bytes` into `out`. A queued
// write of the same path is waited for first, so a read sees what was queued.
ReadResult ReadUserFile(const std::string& path, std::size_t max_bytes, std::string* out);
// The same without waiting: the writer thread's own read.
ReadResult ReadUserFileNow(const std::string& path, std::size_t max_bytes, std::string* out);

// Names a file set aside may take: "<path>.bad", then "<path>.bad2" up to this.
constexpr int kSetAsideNamesMax = 9999;
// Moves a file that could not be read out of the way, to "<path>.bad" (or
// "<path>.bad2", ... when that is taken; never over a file set aside before),
// and writes one log line naming the reason and the new name. Returns the new
// name, or an empty string when it stays where it is.
std::string SetAsideBadFile(const std::string& path, const char* reason);
// The same move without the log line (the writer thread reports instead).
std::string MoveAsideBadFile(const std::string& path);
