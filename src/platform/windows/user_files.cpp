// The player's own files on Windows: %APPDATA%\quorvel for settings and
// data, %LOCALAPPDATA%\quorvel for the state and the log (or the program's
// own folder when portable.txt is beside it), atomic writes through a
// temporary file and MoveFileExW, the folders' entries, bounded reads,
// files set aside, and the locks (LockFileEx) every copy of the game takes.
#include "platform/user_files.h"

#include <shlobj.h>
#include <windows.h>

#include <cerrno>

#include "platform/system.h"
#include "platform/windows/wide.h"

namespace {

std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR wide = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &wide))) {
        folder = winglue::Utf8(wide);
    }
    CoTaskMemFree(wide);
    if (folder.empty()) return {};
    for (char& c : folder) {
        if (c == '\\') c = '/';
    }
    if (folder.back() != '/') folder += '/';
    return folder;
}

// A portable copy (a zip unpacked anywhere) keeps every file of the player
// beside itself: portable.txt beside the program says so.
bool Portable() {
    static const bool portable =
        os::KindOfPath((os::ProgramFolder() + "portable.txt").c_str()) == os::PathKind::File;
    return portable;
}

std::string PlayerFolder(REFKNOWNFOLDERID id) {
    return Portable() ? os::ProgramFolder() : KnownFolder(id);
}

// A handle of the kernel's has 32 significant bits (Windows keeps them so
// for 32-bit programs), so a lock fits the int that system.h hands back.
int LockOf(HANDLE handle) {
    return static_cast<int>(reinterpret_cast<intptr_t>(handle));
}
HANDLE HandleOf(int lock) {
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(lock));
}

}  // namespace

std::string os::SettingsHome() {
    return PlayerFolder(FOLDERID_RoamingAppData);
}

std::string os::DataHome() {
    return PlayerFolder(FOLDERID_RoamingAppData);
}

std::string os::StateHome() {
    return PlayerFolder(FOLDERID_LocalAppData);
}

int MakeDirs(const std::string& path) {
    return winglue::MakeFolders(path);
}

int WriteFileAtomic(const std::string& path, const void* data, std::size_t size) {
    return WriteFileAtomicVia(path, ".tmp." + std::to_string(os::ProcessId()), data, size);
}

int WriteFileAtomicVia(const std::string& path, const std::string& temp_suffix, const void* data,
                       std::size_t size) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos && slash > 0 && MakeDirs(path.substr(0, slash)) != 0) return -1;
    const std::wstring temp = winglue::Wide(path + temp_suffix);
    const HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = winglue::ErrnoOfLastError();
        return -1;
    }
    const char* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    bool ok = true;
    while (ok && written < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - written, 1u << 30));
        DWORD n = 0;
        ok = WriteFile(file, bytes + written, chunk, &n, nullptr) && n > 0;
        written += n;
    }
    ok = ok && FlushFileBuffers(file);
    int error = ok ? 0 : winglue::ErrnoOfLastError();
    CloseHandle(file);
    // The CRT's rename refuses to replace a file: MoveFileExW does, and
    // returns only once the move is on the disk.
    if (ok && !MoveFileExW(temp.c_str(), winglue::Wide(path).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        error = winglue::ErrnoOfLastError();
    }
    if (!ok) {
        DeleteFileW(temp.c_str());
        errno = error;
        return -1;
    }
    return 0;
}

namespace os {

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '/' && pattern.back() != '\\') pattern += '/';
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW(winglue::Wide(pattern + "*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = winglue::Utf8(entry.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

// Alive unless surely gone: a process we may not ask about may still be writing.
bool ProcessMayLive(long pid) {
    if (pid <= 0 || pid == ProcessId()) return true;
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
    DWORD code = 0;
    const bool running = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

bool RemoveRegularFile(const std::string& path) {
    const std::wstring wide = winglue::Wide(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))) {
        return false;
    }
    return DeleteFileW(wide.c_str()) != 0;
}

}  // namespace os

ReadResult ReadUserFileNow(const std::string& path, std::size_t max_bytes, std::string* out) {
    out->clear();
    std::FILE* f = os::OpenRegularFile(path.c_str(), "rb");
    if (!f) return errno == ENOENT ? READ_MISSING : errno == EINVAL ? READ_NOT_A_FILE : READ_ERROR;
    ReadResult result = READ_OK;
    char chunk[4096];
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
        out->append(chunk, n);
        // Too big from the start, or grew while we read it: refused either way.
        if (out->size() > max_bytes) {
            result = READ_TOO_BIG;
            break;
        }
        if (n < sizeof chunk) {
            if (std::ferror(f)) result = READ_ERROR;
            break;
        }
    }
    std::fclose(f);
    if (result != READ_OK) out->clear();
    return result;
}

std::string MoveAsideBadFile(const std::string& path) {
    std::string target = path + ".bad";
    for (int n = 2; os::KindOfPath(target.c_str()) != os::PathKind::Missing; ++n) {
        if (n > kSetAsideNamesMax) return {};
        target = path + ".bad" + std::to_string(n);
    }
    // No MOVEFILE_REPLACE_EXISTING: a file set aside before is never written over.
    return MoveFileExW(winglue::Wide(path).c_str(), winglue::Wide(target).c_str(),
                       MOVEFILE_WRITE_THROUGH)
               ? target
               : std::string();
}

namespace os {

int TakeLock(const std::string& lock_path) {
    const std::size_t slash = lock_path.find_last_of("/\\");
    if (slash != std::string::npos && slash > 0 && MakeDirs(lock_path.substr(0, slash)) != 0) {
        return -1;
    }
    const HANDLE file = CreateFileW(winglue::Wide(lock_path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A folder in the lock's place is refused as "access denied": said as on Linux.
        errno = os::KindOfPath(lock_path.c_str()) == os::PathKind::Folder
                    ? EISDIR
                    : winglue::ErrnoOfLastError();
        return -1;
    }
    // Every copy locks the file's first byte, waiting for it.
    OVERLAPPED at{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
        const int error = winglue::ErrnoOfLastError();
        CloseHandle(file);
        errno = error;
        return -1;
    }
    return LockOf(file);
}

void LetLockGo(int lock) {
    const int error = errno;
    const HANDLE file = HandleOf(lock);
    OVERLAPPED at{};
    UnlockFileEx(file, 0, 1, 0, &at);
    CloseHandle(file);
    errno = error;
}

}  // namespace os
