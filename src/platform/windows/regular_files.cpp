// Files opened only when they are regular files, and what a path names, on
// Windows: wide names (CreateFileW) and binary streams always, so every
// byte of an Ogg or a PNG is read as it is on disk.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "platform/system.h"
#include "platform/windows/wide.h"

namespace os {

std::FILE* OpenRegularFile(const char* path, const char* mode) {
    if (!path || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    const char kind = mode[0];
    const DWORD access = kind == 'r'   ? GENERIC_READ
                         : kind == 'a' ? FILE_APPEND_DATA
                                       : GENERIC_WRITE;
    const DWORD disposition = kind == 'r'   ? OPEN_EXISTING
                              : kind == 'a' ? OPEN_ALWAYS
                                            : CREATE_ALWAYS;
    const HANDLE file = CreateFileW(
        winglue::Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = winglue::ErrnoOfLastError();
        return nullptr;
    }
    // A folder, a pipe or a device put in place of a data file is refused.
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(file);
        errno = EINVAL;
        return nullptr;
    }
    const int flags = _O_BINARY | (kind == 'r'   ? _O_RDONLY
                                   : kind == 'a' ? _O_APPEND | _O_WRONLY
                                                 : _O_WRONLY);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags);
    if (fd < 0) {
        CloseHandle(file);
        errno = EIO;
        return nullptr;
    }
    std::FILE* f = _fdopen(fd, kind == 'r' ? "rb" : kind == 'a' ? "ab" : "wb");
    if (!f) _close(fd);
    return f;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
    return MoveFileExW(winglue::Wide(from).c_str(), winglue::Wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

PathKind KindOfPath(const char* path, long long* size) {
    if (size) *size = 0;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!path || !GetFileAttributesExW(winglue::Wide(path).c_str(), GetFileExInfoStandard, &data)) {
        return PathKind::Missing;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) return PathKind::Other;
    if (size) {
        *size = static_cast<long long>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) |
                                       data.nFileSizeLow);
    }
    return PathKind::File;
}

}  // namespace os
