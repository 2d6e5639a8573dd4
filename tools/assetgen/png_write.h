// PNG output of the asset generator: 8-bit RGBA, no time stamp or other
// chunk that would change from one run to the next.
#pragma once

#include <string>

#include "raster.h"

namespace art {

// Writes the canvas, creating missing parent folders. False on failure.
bool WritePng(const std::string& path, const Canvas& canvas);

// Creates a folder and its parents (no error when it exists).
bool MakeDirs(const std::string& dir);

}  // namespace art
