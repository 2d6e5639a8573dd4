// UTF-8 inside the game, UTF-16 at the Windows API: every file name crosses
// here, so the game's Japanese asset names (item/SE/決定.wav) open as named.
#pragma once

#include <string>

namespace winglue {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const wchar_t* wide);
// errno for the thread's last Windows error (ENOENT, EACCES, EEXIST, ... or EIO).
int ErrnoOfLastError();
// Creates `path` and its parents as needed (forward or back slashes). 0, or -1 with errno set.
int MakeFolders(const std::string& path);

}  // namespace winglue
