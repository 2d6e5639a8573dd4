// Pictures through the platform's own loader: any bytes in place of a PNG,
// loaded whole and cut into cells, drawn, and freed.
#include <cstdint>
#include <string>

#include "fuzz_files.h"
#include "platform/platform.h"

namespace {
std::string g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzGameDir("png", "item", true);
    g_path = CurrentPlatformOptions().game_dir + "/item/picture.png";
    if (InitPlatform() != 0) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteInput(g_path, data, size);
    const int image = LoadImageFile("item/picture.png");
    if (image > 0) {
        DrawImage(0, 0, image, true);
        DrawImageRotated(100, 100, 1.5, 0.3, image, true);
        FreeImage(image);
    }
    int cells[4];
    if (LoadImageCells("item/picture.png", 4, 2, 2, 2, 2, cells) == 0) {
        for (int cell : cells) DrawImage(10, 10, cell, false);
        for (int cell : cells) FreeImage(cell);
    }
    return 0;
}
