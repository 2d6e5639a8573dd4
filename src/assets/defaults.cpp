#include "assets/defaults.h"

#include <cstring>

#include "input/input.h"
BulletKindInfo bullet_kind_info[BULLET_KIND_COUNT];
int stage_no;
int title_card_frame[STAGE_TOTAL];

namespace {

// Pad bit of each logical button at start-up.
constexpr ButtonMap BUTTON_MAP_DEFAULTS = {
    1,   // left
    3,   // up
    2,   // right
    0,   // down
    4,   // shot
    6,   // bomb
    9,   // slow
    13,  // spare1
    7,   // spare2
    10,  // pause
};

// The bullet table describes the bullet pictures of the asset list: as many
// colours as cells, at the cells' size, but for kind 7's height (kept).
constexpr bool BulletKindsDescribeTheirPictures() {
    for (int kind = 0; kind < BULLET_KIND_COUNT; ++kind) {
        const BulletKindInfo& info = BULLET_KIND_DEFAULTS[kind];
        const AssetFile& picture = Asset(AssetAfter(ASSET_BULLET_ORB_LARGE, kind));
        if (info.colours != picture.Cells() || info.width != picture.cell_w) return false;
        if (kind != 7 && info.height != picture.cell_h) return false;
    }
    return true;
}
static_assert(BulletKindsDescribeTheirPictures(), "a bullet kind differs from its picture");

}  // namespace

void SetDefaults() {
    button_map = BUTTON_MAP_DEFAULTS;
    std::memcpy(bullet_kind_info, BULLET_KIND_DEFAULTS, sizeof bullet_kind_info);
    stage_no = 0;
    std::memcpy(title_card_frame, TITLE_CARD_FRAME_DEFAULTS, sizeof title_card_frame);
}
