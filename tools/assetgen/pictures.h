// The picture catalogue of the game: every file under item/picture, with the
// size its cell grid needs and the function that paints it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "raster.h"

namespace art {

struct Picture {
    std::string path;  // below the output folder, UTF-8, e.g. "item/picture/弾/b0.png"
    int cells = 1;     // cells cut from the picture (1 for a single image)
    int columns = 1, rows = 1;
    int cell_w = 0, cell_h = 0;  // the whole picture for a single image
    // Paints the whole picture onto a clear canvas of columns*cell_w × rows*cell_h.
    std::function<void(Canvas&)> paint;

    int Width() const { return columns * cell_w; }
    int Height() const { return rows * cell_h; }
};

// Every picture, in a fixed order.
std::vector<Picture> PictureCatalogue();

// The groups the catalogue is built from, one per source file.
void AddBulletPictures(std::vector<Picture>& out);
void AddCharacterPictures(std::vector<Picture>& out);
void AddEffectPictures(std::vector<Picture>& out);
void AddInterfacePictures(std::vector<Picture>& out);
void AddBackgroundPictures(std::vector<Picture>& out);

// Paints one picture into a fresh canvas.
Canvas PaintPicture(const Picture& picture);

// Lays every picture out on one labelled sheet.
Canvas ContactSheet(const std::vector<Picture>& pictures, const std::vector<Canvas>& painted);

// Shared look: the hue of bullet colour cell `index` (the same order in every kind).
Rgba BulletHue(int index);

}  // namespace art
