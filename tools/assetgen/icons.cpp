// The application icon at the sizes desktop menus ask for: a night-blue tile,
// a ring of glowing bullets and the ship at its centre, painted from scratch
// at each size so small icons stay crisp.
#include "icons.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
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

void PutLe(std::string* out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The Windows icon: every size's PNG, as they are, in one .ico (a 6-byte
// header, a 16-byte entry a size, then the pictures; a size of 256 is written 0).
bool WriteWindowsIcon(const std::string& dir) {
    std::vector<std::string> pngs;
    for (int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        std::ifstream in(dir + "/hicolor/" + name + "/apps/" + kIconName + ".png",
                         std::ios::binary);
        pngs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in && !in.eof()) return false;
        if (pngs.back().empty()) return false;
    }
    const int count = static_cast<int>(pngs.size());
    std::string ico;
    PutLe(&ico, 0, 2);  // reserved
    PutLe(&ico, 1, 2);  // an icon, not a cursor
    PutLe(&ico, static_cast<std::uint32_t>(count), 2);
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(count);
    for (int i = 0; i < count; ++i) {
        const int size = kIconSizes[i];
        ico.push_back(static_cast<char>(size >= 256 ? 0 : size));
        ico.push_back(static_cast<char>(size >= 256 ? 0 : size));
        PutLe(&ico, 0, 1);   // no palette
        PutLe(&ico, 0, 1);   // reserved
        PutLe(&ico, 1, 2);   // colour planes
        PutLe(&ico, 32, 2);  // bits a pixel
        PutLe(&ico, static_cast<std::uint32_t>(pngs[i].size()), 4);
        PutLe(&ico, offset, 4);
        offset += static_cast<std::uint32_t>(pngs[i].size());
    }
    for (const std::string& png : pngs) ico += png;
    std::ofstream out(dir + "/quorvel.ico", std::ios::binary);
    out.write(ico.data(), static_cast<std::streamsize>(ico.size()));
    return static_cast<bool>(out.flush());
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
    if (ok && !WriteWindowsIcon(dir)) {
        std::fprintf(stderr, "assetgen: cannot write %s/quorvel.ico\n", dir.c_str());
        ok = false;
    }
    return ok;
}

}  // namespace art
