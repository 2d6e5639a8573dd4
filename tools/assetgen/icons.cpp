// The application icon at the sizes desktop menus ask for: a night-blue tile,
// a ring of glowing bullets and the ship at its centre, painted from scratch
// at each size so small icons stay crisp.
#include "icons.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "png_write.h"
#include "raster.h"

namespace art {

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kRingBullets = 12;

Canvas PaintIcon(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const Vec2 centre{s * 0.5f, s * 0.5f};
    // The tile: rounded, a little lighter towards the top.
    c.Fill(
        0, 0, s, s, [&](Vec2 p) { return SdBox(p - centre, s * 0.47f, s * 0.47f, s * 0.16f); },
        [&](Vec2 p) { return Mix(Hex(0x26306e), Hex(0x0b0f2a), p.y / s); });
    // The ring of bullets: glowing cores in the game's bullet hues.
    const float ring_r = s * 0.31f;
    const float bullet_r = std::max(1.2f, s * 0.055f);
    for (int i = 0; i < kRingBullets; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kRingBullets;
        const Vec2 at = centre + Vec2{std::cos(a), std::sin(a)} * ring_r;
        const Rgba hue = Hsv(360.0f * static_cast<float>(i) / kRingBullets, 0.7f, 1.0f);
        c.Fill(
            at.x - bullet_r * 2, at.y - bullet_r * 2, at.x + bullet_r * 2, at.y + bullet_r * 2,
            [&](Vec2 p) { return SdCircle(p - at, bullet_r); },
            [&](Vec2 p) { return Mix(Hex(0xffffff), hue, Len(p - at) / bullet_r); });
    }
    // The ship: an arrowhead pointing up.
    const std::vector<Vec2> ship = {
        centre + Vec2{0, -s * 0.2f}, centre + Vec2{s * 0.14f, s * 0.16f},
        centre + Vec2{0, s * 0.08f}, centre + Vec2{-s * 0.14f, s * 0.16f}};
    c.Fill(
        centre.x - s * 0.2f, centre.y - s * 0.25f, centre.x + s * 0.2f, centre.y + s * 0.2f,
        [&](Vec2 p) { return SdPolygon(p, ship); },
        [&](Vec2 p) { return Mix(Hex(0xf4f7ff), Hex(0x8fb4ff), (p.y - centre.y) / s + 0.5f); });
    return c;
}

}  // namespace

bool WriteIcons(const std::string& dir) {
    bool ok = true;
    for (int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::string path = dir + "/hicolor/" + name + "/apps/" + kIconName + ".png";
        if (!WritePng(path, PaintIcon(size))) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace art
