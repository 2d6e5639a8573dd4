/*
 * Gathers the pictures of five painter groups, keeps those whose id names a picture asset, then
 * checks that every picture file has exactly one. Errors do not stop the scan, so one run reports
 * them all and the output still holds the usable entries.
 */
#include <cstdio>
#include <utility>

#include "pictures.h"

namespace art {

bool PictureCatalogue(std::vector<Picture>& out) {
    std::vector<Picture> painters;
    AddBulletPictures(painters);
    AddCharacterPictures(painters);
    AddEffectPictures(painters);
    AddInterfacePictures(painters);
    AddBackgroundPictures(painters);

    bool ok = true;
    out.clear();
    for (Picture& p : painters) {
        // The range is tested first, so Asset is asked only about ids within it.
        if (p.id < 0 || p.id >= ASSET_COUNT || Asset(p.id).kind != ASSET_PICTURE) {
            std::fprintf(stderr, "assetgen: a painter names asset %d, which is no picture\n",
                         static_cast<int>(p.id));
            ok = false;
        } else {
            out.push_back(std::move(p));
        }
    }
    for (const AssetFile& file : asset_files) {
        if (file.kind != ASSET_PICTURE) continue;
        int found = 0;
        for (const Picture& p : out) found += p.id == file.id;
        if (found != 1) {
            std::fprintf(stderr, "assetgen: %s has %d painters, not one\n", file.path, found);
            ok = false;
        }
    }
    return ok;
}

Canvas PaintPicture(const Picture& picture) {
    Canvas c(picture.Width(), picture.Height());
    if (picture.paint) picture.paint(c);
    return c;
}

}  // namespace art
