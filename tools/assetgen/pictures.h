// The painters of the game's pictures: one for every picture row of the
// asset list (src/assets/asset_list.h), which gives its file and cell grid.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets/asset_list.h"
#include "raster.h"

namespace art {

struct Picture {
    AssetId id = ASSET_COUNT;  // its row of the asset list
    // Paints the whole picture onto a clear canvas of its row's width × height.
    std::function<void(Canvas&)> paint;

    const AssetFile& File() const { return Asset(id); }
    int Width() const { return File().Width(); }
    int Height() const { return File().Height(); }
};

// Every picture of the asset list with its painter, in the painters' order
// (the contact sheet's). False, with a message for each, when a picture row
// has no painter or more than one, or a painter paints no picture row.
bool PictureCatalogue(std::vector<Picture>& out);

// The painters the catalogue is built from, one group per source file.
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
