// The application icon for desktop menus, in the hicolor theme layout.
#pragma once

#include <string>

namespace art {

// The icon's name, as the desktop entry and the metainfo name it.
constexpr const char* kIconName = "net.quorvel.Quorvel";

// Writes DIR/hicolor/NxN/apps/<kIconName>.png for every usual size N, and
// all of them in one Windows icon, DIR/quorvel.ico.
bool WriteIcons(const std::string& dir);

}  // namespace art
