// Backgrounds: the night flight (mist layers and the two tree-lined walls),
// the boss's deep-water backdrop, and the title screen.
#include "pictures.h"
#include "text_render.h"

namespace art {
namespace {

// Layers of thin night mist. Mostly see-through: the game stacks eleven of
// these at different depths, so each adds a little. Nothing in it is small
// and bright: on the field, a bright point reads as a bullet. The grain is
// broad and dim, and every layer thins out towards its edges so the stack
// shows no hard band where one layer ends. Tiles in both directions.
void PaintMist(Canvas& c) {
    const float size = static_cast<float>(c.Width());
    const int period = 6;
    // Across, the game uses the first 300/312 of the width.
    const float used_w = size * 300.0f / 312.0f;
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            float u = p.x / size * period, v = p.y / size * period;
            float n = Fbm(u, v, 11, 5, period);
            float wisp = Smooth(0.48f, 0.78f, n);
            float detail = Fbm(u * 2 + 3.1f, v * 2, 23, 3, period * 2);
            float lit = Smooth(0.4f, 0.8f, detail);
            // broad, dim grain: soft patches of starlight caught in the mist
            float grain = Smooth(0.62f, 0.9f, Fbm(u * 3 + 7.3f, v * 3, 29, 2, period * 3));
            Rgba col = Mix(Hex(0x283470), Hex(0x7080c0), lit * wisp);
            col = Mix(col, Hex(0x8a94c8), grain * 0.35f);
            float a = wisp * 0.3f + grain * 0.05f;
            // thin out to nothing at the sides, and (wrapping) at the top and bottom
            float edge = Smooth(0.0f, 110.0f, p.x) * Smooth(used_w, used_w - 110.0f, p.x);
            edge *= Smooth(0.0f, 140.0f, p.y) * Smooth(size, size - 140.0f, p.y);
            return WithAlpha(col, a * edge);
        },
        2);
}

// The walls: cedar trunks with paper lanterns under a dark canopy, see-through
// between the trees. Repeats across every sixth of the width and twice down.
void PaintGrove(Canvas& c) {
    const float w = static_cast<float>(c.Width());
    const float pitch = w / 6.0f;
    const float rep = w / 2.0f;  // vertical repeat
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            float y = std::fmod(p.y, rep);
            int tree = static_cast<int>(std::floor(p.x / pitch)) % 6;
            float lx = std::fmod(p.x, pitch) - pitch * 0.5f;
            Rgba out{};
            // canopy across the top, thinning downward
            float canopy = Fbm(p.x / pitch * 2.0f, y / 64.0f, 7, 4, 12) - y / 260.0f;
            if (canopy > 0.22f)
                out = WithAlpha(Mix(Hex(0x0a1a1c), Hex(0x1c3a3a), Smooth(0.22f, 0.6f, canopy)),
                                0.92f);
            // trunk, slightly wider at the foot
            float half = 11.0f + 4.0f * Smooth(300.0f, 500.0f, y);
            float bark = Fbm(p.x / 6.0f, y / 40.0f, 13, 3, 0);
            if (std::fabs(lx) < half) {
                float side = lx / half;
                Rgba col = Mix(Hex(0x2a1c1c), Hex(0x4a3428), Clamp01(0.6f - side * 0.6f) * bark);
                if (std::fabs(lx) > half - 1.2f) col = Hex(0x0a0608);
                out = WithAlpha(col, 0.96f);
            }
            // lantern on every other trunk: a dim paper glow, larger and softer than
            // any bullet, so the walls never hold a bright point
            if (tree % 2 == 0) {
                Vec2 q = {lx - half - 8.0f, y - 250.0f};
                float body = SdEllipse(q, 7.0f, 10.0f);
                float glow = std::exp(-Dot(q, q) / 700.0f);
                if (body < 0) {
                    Rgba col = Mix(Hex(0x9a5a38), Hex(0x5a2a1c), Clamp01(Len(q) / 10.0f));
                    if (std::fabs(q.y) > 8.0f) col = Hex(0x201010);
                    out = WithAlpha(col, 1.0f);
                } else if (std::fabs(q.x) < 0.8f && q.y < 0 && q.y > -22.0f) {
                    out = WithAlpha(Hex(0x100808), 1.0f);
                } else if (glow > 0.02f) {
                    out = Mix(out, WithAlpha(Hex(0x804020), 1.0f), glow * 0.45f);
                    out.a = std::max(out.a, glow * 0.35f);
                }
            }
            // ferns and ground at the foot
            float ground = Fbm(p.x / 20.0f, 0, 17, 3, 0) * 40.0f;
            if (y > 470.0f - ground)
                out = WithAlpha(Mix(Hex(0x0c1a14), Hex(0x1a3020), Fbm(p.x / 8, y / 8, 19, 2, 0)),
                                0.95f);
            return out;
        },
        2);
}

// The boss's backdrop: deep water, dark and calm, with faint drifting
// caustics and a few dim bubbles. Kept low in contrast and light on blue so
// that every bullet colour, the blue ones too, stands out against it.
// Opaque; repeats every 480 pixels downward.
void PaintDeepWater(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const int period = 8;
    const float cell = h / period;
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            float u = p.x / cell, v = p.y / cell;
            float n = Fbm(u, v, 41, 4, period);
            float m = Fbm(u * 1.7f + 5, v * 1.7f, 43, 3, 0);
            float caustic = std::pow(Clamp01(1.0f - std::fabs(n - 0.5f) * 4.0f), 3.0f);
            float caustic2 = std::pow(Clamp01(1.0f - std::fabs(m - 0.5f) * 8.0f), 2.0f) * 0.5f;
            float side = std::fabs(p.x - w * 0.5f) / (w * 0.5f);
            Rgba col =
                Mix(Hex(0x03060f), Hex(0x08101f), Fbm(u * 0.5f, v * 0.5f, 47, 3, period / 2));
            col = Mix(col, Hex(0x020409), side * side * 0.7f);
            col = Mix(col, Hex(0x1a2a40), Clamp01(caustic * 0.22f + caustic2 * 0.1f));
            // bubbles, placed on a grid that wraps vertically: soft, dim discs
            const float g = 40.0f;
            int rows = static_cast<int>(h / g);
            for (int oy = -1; oy <= 1; oy++) {
                int gy = static_cast<int>(std::floor(p.y / g)) + oy;
                int gx = static_cast<int>(std::floor(p.x / g));
                int wy = ((gy % rows) + rows) % rows;
                if (Hash2(gx, wy, 51) < 0.7f) continue;
                float bx = (gx + 0.5f) * g + (Hash2(gx, wy, 52) - 0.5f) * g * 0.6f;
                float by = (gy + 0.5f) * g;
                float r = 3.0f + 4.0f * Hash2(gx, wy, 53);
                float d = Len({p.x - bx, p.y - by});
                float disc = Smooth(r + 1.5f, r - 1.5f, d) * Smooth(0.0f, r, d + 0.3f * r);
                col = Mix(col, Hex(0x22324a), 0.35f * disc);
            }
            return col;
        },
        2);
}

// The title screen: a moonlit shore at night, a maple branch, and the name.
void PaintTitle(Canvas& c, bool english) {
    const float w = 640, h = 480;
    const float horizon = 318;
    const Vec2 moon = {488, 118};
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            if (p.y < horizon) {
                float t = p.y / horizon;
                Rgba col = Mix(Hex(0x080a24), Hex(0x2a2660), t);
                col = Mix(col, Hex(0x4a3a70), Smooth(0.7f, 1.0f, t) * 0.6f);
                float d = Len(p - moon);
                col = Mix(col, Hex(0x8a90d0), std::exp(-d / 90.0f) * 0.55f);
                if (d < 46) {
                    float crater = Fbm(p.x / 14, p.y / 14, 61, 3, 0);
                    col = Mix(Hex(0xfffbe8), Hex(0xe0d8b8), Smooth(0.45f, 0.75f, crater) * 0.6f);
                } else if (d < 47.5f) {
                    col = Mix(Hex(0xfffbe8), col, d - 46);
                }
                // stars
                int gx = static_cast<int>(p.x / 9), gy = static_cast<int>(p.y / 9);
                if (Hash2(gx, gy, 71) > 0.93f) {
                    float sx = (gx + Hash2(gx, gy, 72)) * 9, sy = (gy + Hash2(gx, gy, 73)) * 9;
                    float sd = Len({p.x - sx, p.y - sy});
                    col = Mix(col, Col(1, 1, 1),
                              Clamp01(1.2f - sd) * (0.4f + 0.6f * Hash2(gx, gy, 74)) *
                                  Smooth(horizon, horizon * 0.6f, p.y));
                }
                // far hills on the horizon
                float hill = horizon - 14 - 22 * Fbm(p.x / 90, 0.5f, 81, 3, 0);
                if (p.y > hill) col = Mix(Hex(0x0c0c24), Hex(0x161838), (p.y - hill) / 30.0f);
                return col;
            }
            // the sea, with the moon's path
            float t = (p.y - horizon) / (h - horizon);
            Rgba col = Mix(Hex(0x141a44), Hex(0x05081c), t);
            float ripple = Fbm(p.x / (30 + 60 * t), p.y / (3 + 10 * t), 83, 3, 0);
            float path = std::exp(-std::pow((p.x - moon.x) / (30 + 90 * t), 2.0f));
            float glint = Smooth(0.55f, 0.7f, ripple) * path;
            col = Mix(col, Hex(0xe8ecff), glint * 0.6f);
            col = Mix(col, Hex(0x3a4a90), Smooth(0.5f, 0.62f, ripple) * 0.25f * (1 - path));
            return col;
        },
        2);
    // maple branch from the top left
    c.Fill(
        0, 0, 260, 120,
        [](Vec2 p) {
            float a = SdSegment(p, {-10, 18}, {120, 52}, 4.5f);
            float b = SdSegment(p, {120, 52}, {230, 40}, 2.6f);
            float s = SdSegment(p, {80, 42}, {140, 96}, 2.0f);
            return std::min(a, std::min(b, s));
        },
        [](Vec2) { return Hex(0x120a10); });
    const Vec2 leaves[] = {{40, 44},  {96, 30},  {150, 70}, {128, 100},
                           {196, 36}, {226, 58}, {70, 70},  {170, 22}};
    for (int i = 0; i < 8; i++) {
        Vec2 L = leaves[i];
        float s = 15 + 6 * Hash2(i, 0, 5);
        float ang = (Hash2(i, 1, 5) - 0.5f) * 1.8f + 0.3f;
        c.Fill(
            L.x - s - 3, L.y - s - 3, L.x + s + 3, L.y + s + 3,
            [=](Vec2 p) { return SdMapleLeaf(Rot(p - L, -ang), s) - 1.0f; },
            [](Vec2) { return Hex(0x1a0a0c); });
        c.Fill(
            L.x - s - 3, L.y - s - 3, L.x + s + 3, L.y + s + 3,
            [=](Vec2 p) { return SdMapleLeaf(Rot(p - L, -ang), s); },
            [=](Vec2 p) {
                float t = Clamp01((p.y - L.y + s) / (2 * s));
                return Mix(Hex(0xff9a38), Hex(0xb0141e), t * 0.8f + 0.2f * Hash2(i, 2, 5));
            });
    }
    // falling leaves across the sky
    for (int i = 0; i < 10; i++) {
        Vec2 L = {40 + 560 * Hash2(i, 3, 6), 140 + 300 * Hash2(i, 4, 6)};
        if (L.x > 380 && L.y > 200) L.x -= 300;  // keep the menu side clear
        float s = 5 + 5 * Hash2(i, 5, 6);
        float ang = Hash2(i, 6, 6) * 6.28f;
        c.Fill(
            L.x - s - 2, L.y - s - 2, L.x + s + 2, L.y + s + 2,
            [=](Vec2 p) { return SdMapleLeaf(Rot(p - L, -ang), s); },
            [=](Vec2) {
                return WithAlpha(Mix(Hex(0xff8a30), Hex(0xd02a20), Hash2(i, 7, 6)), 0.9f);
            });
    }
    // the name
    TextStyle logo;
    logo.fill = [](float, float v) {
        return Mix(Col(1, 1, 1), Hex(0xffb040), Smooth(0.3f, 1.0f, v));
    };
    logo.outline = Hex(0x200810);
    logo.outline_px = 3.0f;
    logo.glow = WithAlpha(Hex(0xff6020), 0.6f);
    logo.glow_px = 8.0f;
    DrawLabel(c, "Quorvel", 200, 176, 76, 340, 2.5f, logo, 3.0f);
    TextStyle sub;
    sub.fill = [](float, float v) { return Mix(Hex(0xe0f4ff), Hex(0x8ac8ff), v); };
    sub.outline = Hex(0x081030);
    sub.outline_px = 2.0f;
    DrawLabel(c, english ? "A Night of Kaede and Nagisa" : "楓と渚の夜", 200, 236, 24, 300, 1.0f,
              sub, english ? 1.0f : 10.0f);
    (void)w;
}

}  // namespace

void AddBackgroundPictures(std::vector<Picture>& out) {
    out.push_back({ASSET_TITLE, [](Canvas& c) { PaintTitle(c, false); }});
    out.push_back({ASSET_TITLE_EN, [](Canvas& c) { PaintTitle(c, true); }});
    out.push_back({ASSET_SCENERY_MIST, PaintMist});
    out.push_back({ASSET_SCENERY_GROVE, PaintGrove});
    out.push_back({ASSET_BOSS_BACKDROP, PaintDeepWater});
}

}  // namespace art
