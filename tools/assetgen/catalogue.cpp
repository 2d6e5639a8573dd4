#include "pictures.h"

namespace art {

std::vector<Picture> PictureCatalogue() {
    std::vector<Picture> out;
    AddBulletPictures(out);
    AddCharacterPictures(out);
    AddEffectPictures(out);
    AddInterfacePictures(out);
    AddBackgroundPictures(out);
    return out;
}

Canvas PaintPicture(const Picture& picture) {
    Canvas c(picture.Width(), picture.Height());
    if (picture.paint) picture.paint(c);
    return c;
}

}  // namespace art
