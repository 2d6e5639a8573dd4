// Data files read by the game: the enemy schedule and the story script.
#include <sys/stat.h>

#include <cstdio>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/regular_files.h"

namespace {

constexpr int kMaxDataFiles = 16;
// The schedule and the story are a few kilobytes; a file far beyond that is
// a mistake, and reading it line by line could take minutes.
constexpr long long kMaxDataFileBytes = 16ll << 20;
std::FILE* g_files[kMaxDataFiles + 1] = {};  // handle 0 is "could not open"

std::FILE* FileOf(int file) {
    if (file < 1 || file > kMaxDataFiles) return nullptr;
    return g_files[file];
}

}  // namespace

int OpenDataFile(const char* path) {
    if (!path) return 0;
    for (int i = 1; i <= kMaxDataFiles; ++i) {
        if (g_files[i]) continue;
        char full[1024];
        std::FILE* f = OpenRegularFile(ResolveGamePath(path, full, sizeof full), "rb");
        if (!f) return 0;
        // A folder opens on Linux but reads as an error: it counts as missing.
        struct stat st;
        if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
            std::fclose(f);
            return 0;
        }
        if (st.st_size > kMaxDataFileBytes) {
            WriteLog("%s: larger than 16 MiB; not read\n", path);
            std::fclose(f);
            return 0;
        }
        g_files[i] = f;
        return i;
    }
    return 0;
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
