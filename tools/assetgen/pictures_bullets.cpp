// Enemy and boss bullets, the boss's laser and its source.
//
// Every bullet reads the same way on any background: a thin dark edge, a
// saturated rim of its colour and an almost white core. All bullet pictures
// point up; the game turns them to their direction of motion.
#include <cstdio>

#include "pictures.h"

namespace art {

Rgba BulletHue(int index) {
    // Spread round the wheel so the first few colours of a kind already differ
    // clearly: red, blue, green, yellow, violet, cyan, orange, magenta, lime, silver.
    static const float hues[10] = {356, 222, 128, 50, 272, 186, 24, 312, 84, 210};
    if (index == 9) return Hsv(hues[9], 0.18f, 0.92f);
    float s = (index == 3 || index == 8) ? 0.9f : 0.95f;
    return Hsv(hues[index % 10], s, 1.0f);
}

namespace {

struct BulletLook {
    float edge = 1.0f;  // dark outline thickness, pixels outside the body
    float rim = 2.0f;   // coloured band inside the body
    float glow = 0.0f;  // reach of a soft halo outside the outline
    float glow_alpha = 0.45f;
    float core_tint = 0.1f;  // how much of the hue is left in the core
};

// Shades a bullet body given by `sdf` (cell-local coordinates, centre of the
// cell at the origin) into the cell at (cx0, cy0).
void ShadeBullet(Canvas& c, int cx0, int cy0, int cw, int ch, Rgba hue,
                 const std::function<float(Vec2)>& sdf, const BulletLook& look) {
    const Rgba dark = Mix(Scale(hue, 0.28f), Col(0.02f, 0.02f, 0.06f), 0.45f);
    const Rgba rim_outer = Scale(hue, 0.85f);
    const Rgba rim_inner = Mix(hue, Col(1, 1, 1), 0.25f);
    const Rgba core = Mix(Col(1, 1, 1), hue, look.core_tint);
    const float ox = cx0 + cw * 0.5f, oy = cy0 + ch * 0.5f;
    c.Shade(
        cx0, cy0, cx0 + cw, cy0 + ch,
        [&](Vec2 p) -> Rgba {
            Vec2 q = {p.x - ox, p.y - oy};
            float d = sdf(q);
            if (d > look.edge) {
                if (look.glow <= 0) return {};
                float t = (d - look.edge) / look.glow;
                if (t > 1) return {};
                float a = look.glow_alpha * (1 - t) * (1 - t);
                return WithAlpha(hue, a);
            }
            if (d > 0) return WithAlpha(dark, 0.92f);
            float depth = -d;
            float k = Smooth(look.rim * 0.55f, look.rim * 1.25f, depth);
            Rgba body = Mix(rim_outer, rim_inner, Smooth(0, look.rim * 0.8f, depth));
            return Mix(body, core, k);
        },
        4);
}

// A vesica (two arcs meeting in points at top and bottom), half width w, half height h.
float SdGrain(Vec2 p, float w, float h) {
    float r = (w + h * h / w) * 0.5f;
    float d = (h * h / w - w) * 0.5f;
    Vec2 a = {std::fabs(p.x), std::fabs(p.y)};
    if ((a.y - h) * d > a.x * h) return Len(a - Vec2{0, h});
    return Len(a - Vec2{-d, 0}) - r;
}

using Shape = std::function<float(Vec2)>;

struct BulletKind {
    AssetId id;  // its row of the asset list: file, colour cells and their size
    Shape shape;
    BulletLook look;
};

Shape Orb(float r) {
    return [r](Vec2 p) { return SdCircle(p, r); };
}

std::vector<BulletKind> Kinds() {
    std::vector<BulletKind> k;
    // 0: large orb with a halo
    k.push_back({ASSET_BULLET_ORB_LARGE, Orb(22.0f), {1.6f, 7.5f, 13.0f, 0.5f, 0.05f}});
    // 1: small orb
    k.push_back({ASSET_BULLET_ORB, Orb(7.2f), {1.1f, 2.4f, 2.5f, 0.35f, 0.06f}});
    // 2: long needle of light
    k.push_back({ASSET_BULLET_NEEDLE,
                 [](Vec2 p) {
                     return SdSegment(p, {0, -56}, {0, 56}, 1.55f);
                 },
                 {0.75f, 0.75f, 0.0f, 0.0f, 0.05f}});
    // 3: rice grain
    k.push_back({ASSET_BULLET_RICE,
                 [](Vec2 p) { return SdGrain(p, 6.2f, 14.5f); },
                 {1.2f, 2.4f, 1.8f, 0.35f, 0.08f}});
    // 4: ring with a bright heart
    k.push_back({ASSET_BULLET_RING,
                 [](Vec2 p) {
                     float ring = std::fabs(Len(p) - 12.5f) - 3.0f;
                     return std::min(ring, SdCircle(p, 3.2f));
                 },
                 {1.2f, 1.5f, 3.5f, 0.35f, 0.06f}});
    // 5: water drop, round end leading
    k.push_back({ASSET_BULLET_DROP,
                 [](Vec2 p) {
                     Vec2 q = {p.x, p.y + 1.0f};
                     float body = SdCircle(q - Vec2{0, -1.3f}, 4.6f);
                     float tail = SdPolygon(q, {{-3.6f, 0.6f}, {3.6f, 0.6f}, {0, 6.4f}});
                     return std::min(body, tail);
                 },
                 {1.0f, 1.7f, 0.0f, 0.0f, 0.08f}});
    // 6: arrowhead
    k.push_back(
        {ASSET_BULLET_ARROWHEAD,
         [](Vec2 p) {
             return SdPolygon(p, {{0, -7.2f}, {5.2f, 5.6f}, {0, 2.6f}, {-5.2f, 5.6f}}) + 0.2f;
         },
         {1.0f, 1.4f, 0.0f, 0.0f, 0.08f}});
    // 7: paper charm with a mark in its middle
    k.push_back({ASSET_BULLET_CHARM,
                 [](Vec2 p) {
                     float paper = SdBox(p, 5.6f, 9.4f, 1.2f);
                     float mark = std::fabs(SdBox(Rot(p, kPi / 4), 2.2f, 2.2f)) - 0.6f;
                     return std::max(paper, -mark);
                 },
                 {1.1f, 1.9f, 1.5f, 0.3f, 0.08f}});
    // 8: kunai, a blade with a ring at the grip
    k.push_back({ASSET_BULLET_KUNAI,
                 [](Vec2 p) {
                     float blade = SdPolygon(
                         p,
                         {{0, -8.0f}, {3.4f, -1.0f}, {1.2f, 3.0f}, {-1.2f, 3.0f}, {-3.4f, -1.0f}});
                     float grip = SdSegment(p, {0, 2.5f}, {0, 5.0f}, 0.9f);
                     float ring = std::fabs(SdCircle(p - Vec2{0, 6.6f}, 1.5f)) - 0.55f;
                     return std::min(blade, std::min(grip, ring));
                 },
                 {0.8f, 1.2f, 0.0f, 0.0f, 0.1f}});
    // 9: crystal
    k.push_back({ASSET_BULLET_CRYSTAL,
                 [](Vec2 p) {
                     return SdPolygon(p, {{0, -8.2f}, {4.6f, -1.0f}, {0, 8.2f}, {-4.6f, -1.0f}});
                 },
                 {1.0f, 1.6f, 0.0f, 0.0f, 0.08f}});
    // 10: tiny dot
    k.push_back({ASSET_BULLET_DOT, Orb(2.6f), {0.8f, 1.0f, 0.0f, 0.0f, 0.05f}});
    // 11: five-pointed star
    k.push_back({ASSET_BULLET_STAR,
                 [](Vec2 p) {
                     return SdStar(p - Vec2{0, 1.2f}, 5, 14.5f, 6.6f) - 0.6f;
                 },
                 {1.2f, 2.8f, 2.0f, 0.3f, 0.06f}});
    return k;
}

void PaintBulletRow(Canvas& c, const BulletKind& kind) {
    const AssetFile& file = Asset(kind.id);
    for (int i = 0; i < file.Cells(); i++)
        ShadeBullet(c, i * file.cell_w, 0, file.cell_w, file.cell_h, BulletHue(i), kind.shape,
                    kind.look);
}

// The beam: a white core inside a coloured sheath, dark-free because the
// game adds it onto the field. Both ends taper so a short beam looks right.
void PaintLaser(Canvas& c) {
    const int cw = 30, ch = 460;
    for (int i = 0; i < 2; i++) {
        Rgba hue = BulletHue(i);
        c.Shade(
            i * cw, 0, (i + 1) * cw, ch,
            [=](Vec2 p) -> Rgba {
                float x =
                    std::fabs(p.x - (i * cw + cw * 0.5f)) / (cw * 0.5f);  // 0 centre .. 1 side
                float y = p.y / ch;
                float ends = Smooth(0.0f, 0.04f, y) * Smooth(1.0f, 0.93f, y);
                float core = Smooth(0.28f, 0.08f, x);
                float sheath = std::pow(Clamp01(1 - x), 1.6f);
                float ripple = 0.9f + 0.1f * std::sin(y * 80.0f);
                Rgba col = Mix(hue, Col(1, 1, 1), core);
                return WithAlpha(col, Clamp01((sheath * 0.8f * ripple + core) * ends));
            },
            2);
    }
}

void PaintLaserSource(Canvas& c) {
    const int cs = 70;
    for (int i = 0; i < 2; i++) {
        Rgba hue = BulletHue(i);
        c.Shade(
            i * cs, 0, (i + 1) * cs, cs,
            [=](Vec2 p) -> Rgba {
                Vec2 q = {p.x - (i * cs + 35.0f), p.y - 35.0f};
                float r = Len(q) / 35.0f;
                float ang = std::atan2(q.y, q.x);
                float rays = std::pow(std::fabs(std::cos(ang * 4)), 12.0f) * Clamp01(1 - r) * 0.6f;
                float halo = std::pow(Clamp01(1 - r), 2.2f);
                float core = Smooth(0.3f, 0.12f, r);
                Rgba col = Mix(hue, Col(1, 1, 1), core);
                return WithAlpha(col, Clamp01(halo + rays + core));
            },
            3);
    }
}

}  // namespace

void AddBulletPictures(std::vector<Picture>& out) {
    for (const BulletKind& kind : Kinds())
        out.push_back({kind.id, [kind](Canvas& c) { PaintBulletRow(c, kind); }});
    out.push_back({ASSET_LASER, PaintLaser});
    out.push_back({ASSET_LASER_SOURCE, PaintLaserSource});
}

}  // namespace art
