// UTF-8 and UTF-16, and Windows' errors as errno values.
#include "platform/windows/wide.h"

#include <windows.h>

#include <cerrno>

namespace winglue {

// Converts in two calls: the first only measures, the second fills a string of that size. The byte
// count is passed explicitly, so no terminator is counted or written. A failed measurement gives
// an empty string.
std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    }
    return wide;
}

std::string Utf8(const wchar_t* wide) {
    if (!wide || !*wide) return {};
    // Length -1 means zero-terminated, so n counts the terminator too: "abc" gives 4, and pop_back
    // leaves 3. A result of 1 or less holds no text.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
    utf8.pop_back();  // the terminating zero
    return utf8;
}

// Call this straight after the failing API call, since a later one may overwrite the thread's
// error code.
int ErrnoOfLastError() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

// Works from the outermost folder inward: "a/b/c" tries "a", "a/b", then "a/b/c". Folders already
// made stay when a later one fails.
int MakeFolders(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    std::size_t at = 0;
    while (at != std::string::npos) {
        // Searching from at + 1 steps past the previous separator. When none is left, at becomes
        // npos, substr takes the whole path and the loop ends after this pass.
        at = path.find_first_of("/\\", at + 1);
        const std::string partial = path.substr(0, at);
        // "C:" and "\\server" are no folders to make.
        if (partial.empty() || partial.back() == ':' ||
            partial.find_first_not_of("/\\") == std::string::npos) {
            continue;
        }
        const std::wstring wide = Wide(partial);
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            errno = ENOTDIR;
            return -1;
        }
        // A folder that appeared since the attribute check is accepted.
        if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            errno = ErrnoOfLastError();
            return -1;
        }
    }
    return 0;
}

}  // namespace winglue
