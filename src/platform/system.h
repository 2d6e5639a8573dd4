// What the platform asks of the operating system: opening files and telling
// what a path is, folders and their entries, the program's own folder, the
// player's folders, the close signals, the clock and the pacing's sleep, the
// log's time stamps, locks on the player's files, the processes and the pipe
// that hears the first frame. One folder of glue implements it for each kind
// of system (src/platform/posix/ on Linux and the other Unix systems,
// src/platform/windows/ on Windows),
// together with the atomic writes and the reads of user_files.h; every other
// part of the platform reaches the system only through here and sees no
// system header. Never included by game code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace os {

// ---- files and folders -----------------------------------------------------------
// Opens a file only when it is a regular file: a FIFO, a device or a socket
// put in place of a data file, a setting or the log would block the game or
// feed it without end, so it is refused at once, as a missing file is. Mode
// "rb" (read), "ab" (append, created) or "wb" (written anew, created). nullptr with errno set
// (ENOENT missing, EINVAL not a regular file).
std::FILE* OpenRegularFile(const char* path, const char* mode);

enum class PathKind { Missing, File, Folder, Other };
// What `path` names (links followed), and a file's size in bytes.
PathKind KindOfPath(const char* path, long long* size = nullptr);

// The folder the running program was started from, ending with '/'; empty
// when the system does not say.
std::string ProgramFolder();
// The names in a folder, "." and ".." left out; none when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);
// Removes `path` when it is a regular file (never a link or a folder): true
// once it is gone.
bool RemoveRegularFile(const std::string& path);
// Renames `from` to `to`, replacing a file there: true once it is moved.
bool MoveReplacing(const std::string& from, const std::string& to);

// ---- the player's folders -----------------------------------------------------------
// Where the system keeps every program's settings, data and state of the
// player ("$XDG_CONFIG_HOME/", "~/.local/share/", ...), ending with '/';
// empty when nothing names one. The game's own folders go inside them.
std::string SettingsHome();
std::string DataHome();
std::string StateHome();

// ---- the close signals --------------------------------------------------------------
// SIGTERM, SIGINT and SIGHUP (a session logging out, Ctrl+C in a terminal,
// the terminal closed) are taken from now on; one that was held is let
// through. CloseSignalled is true once one arrived, until ForgetCloseSignal.
void CatchCloseSignals();
bool CloseSignalled();
void ForgetCloseSignal();

// ---- time ---------------------------------------------------------------------------
// A clock that never goes back, in microseconds from an arbitrary start.
std::int64_t MonotonicMicros();
// The frame pacing's wait: at least `ms` milliseconds.
void Sleep(int ms);
// "YYYY-MM-DD HH:MM:SS " in local time, for the start of a log line.
void LocalTimeStamp(char* out, std::size_t size);

// ---- the process --------------------------------------------------------------------
long ProcessId();
// False only when the process is surely gone (its temporary files may go).
bool ProcessMayLive(long pid);
// The system's words for an error number (thread-safe).
std::string ErrorText(int error);
// The first frame is shown: says "ready" once a program on the pipe that
// QUORVEL_READY_FD names.
void AnnounceReadyOnce();

// ---- locks on the player's files ------------------------------------------------------
// Opens `lock_path` (its folder made as needed) and takes the exclusive lock
// every copy of the game takes on it, waiting for it: a handle to give back
// to LetLockGo, or -1 with errno set.
int TakeLock(const std::string& lock_path);
// Lets the lock go, keeping errno.
void LetLockGo(int lock);

}  // namespace os
