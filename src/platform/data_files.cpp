// Data files read by the game: the enemy schedule and the story script.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/system.h"

namespace {

constexpr int kMaxDataFiles = 16;
// The schedule and the story are a few kilobytes; a file far beyond that is
// a mistake, and reading it line by line could take minutes.
constexpr long long kMaxDataFileBytes = 16ll << 20;
std::FILE* g_files[kMaxDataFiles + 1] = {};  // handle 0 is "could not open"
char g_open_failure[160] = "";               // why the last open gave 0

int Refuse(const char* why) {
    std::snprintf(g_open_failure, sizeof g_open_failure, "%s", why);
    return 0;
}

std::FILE* FileOf(int file) {
    if (file < 1 || file > kMaxDataFiles) return nullptr;
    return g_files[file];
}

}  // namespace

int OpenDataFile(const char* path) {
    if (!path) return Refuse("no file named");
    for (int i = 1; i <= kMaxDataFiles; ++i) {
        if (g_files[i]) continue;
        char full[1024];
        const char* at = ResolveGamePath(path, full, sizeof full);
        std::FILE* f = os::OpenRegularFile(at, "rb");
        if (!f) {
            const int error = errno;
            if (error == ENOENT) return Refuse("missing");
            if (error == EINVAL) {
                const os::PathKind kind = os::KindOfPath(at);
                if (kind == os::PathKind::Folder) return Refuse("a folder, not a file");
                if (kind != os::PathKind::Missing) return Refuse("not a regular file");
            }
            char why[128];
            std::snprintf(why, sizeof why, "unreadable (%s)", std::strerror(error));
            return Refuse(why);
        }
        // Its size as the open file has it: the name may have moved on since.
        long long size = -1;
        if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
        if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
            std::fclose(f);
            return Refuse("not a regular file");
        }
        if (size > kMaxDataFileBytes) {
            std::fclose(f);
            return Refuse("larger than 16 MiB; not read");
        }
        g_files[i] = f;
        g_open_failure[0] = '\0';
        return i;
    }
    return Refuse("too many data files open");
}

const char* DataFileOpenFailure() {
    return g_open_failure;
}

int CloseDataFile(int file) {
    std::FILE* f = FileOf(file);
    if (!f) return -1;
    std::fclose(f);
    g_files[file] = nullptr;
    return 0;
}

int AtDataFileEnd(int file) {
    std::FILE* f = FileOf(file);
    if (!f) return 1;
    const int c = std::fgetc(f);
    if (c == EOF) return 1;
    std::ungetc(c, f);
    return 0;
}

int ReadDataLine(char* buffer, int size, int file) {
    std::FILE* f = FileOf(file);
    if (!f || !buffer || size <= 0) return -1;
    int length = 0;
    int c = std::fgetc(f);
    if (c == EOF) {
        buffer[0] = '\0';
        return -1;
    }
    // Only the first size - 1 bytes of a line are kept; the rest of it is skipped.
    bool cut = false;
    for (; c != EOF && c != '\n'; c = std::fgetc(f)) {
        if (length < size - 1) {
            buffer[length++] = static_cast<char>(c);
        } else {
            cut = true;
        }
    }
    if (!cut && length > 0 && buffer[length - 1] == '\r') --length;
    buffer[length] = '\0';
    return 0;
}

int ReadDataByte(int file) {
    std::FILE* f = FileOf(file);
    if (!f) return -1;
    const int c = std::fgetc(f);
    return c == EOF ? -1 : c;
}

void DataFilesCloseAll() {
    for (int i = 1; i <= kMaxDataFiles; ++i) CloseDataFile(i);
}
