// Effect pictures (bursts, the bomb's glow and ring, the boss's aura) and the
// item pictures. Effects are mostly light: drawn added or blended over the
// field, so they are soft-edged and carry their shape in their alpha.
#include "pictures.h"
#include "text_render.h"

namespace art {
namespace {

// Vanishing bursts, one per burst colour: a bright shock ring with sparks.
void PaintVanish(Canvas& c) {
    // The canvas is a row of five cells, each shaded only within its own 140-pixel span. Distances
    // are scaled by 68 rather than 70, which leaves a 2-pixel margin so that no burst touches its
    // neighbour.
    const int cs = 140;
    for (int i = 0; i < 5; i++) {
        Rgba hue = BulletHue(i);
        const float cx = i * cs + 70.0f, cy = 70.0f;
        c.Shade(
            i * cs, 0, (i + 1) * cs, cs,
            [=](Vec2 p) -> Rgba {
                Vec2 q = {p.x - cx, p.y - cy};
                float r = Len(q) / 68.0f;
                if (r >= 1) return {};
                float ang = std::atan2(q.y, q.x);
                // A Gaussian in the radius: full strength at 0.72, about 49 pixels out, and down
                // to 1/e at 0.09 (about 6 pixels) to either side.
                float ring = std::exp(-std::pow((r - 0.72f) / 0.09f, 2.0f));
                float inner = Clamp01(0.75f - r) * 0.35f;
                // The absolute cosine of six times the angle peaks twelve times a turn; the high
                // power thins those peaks to rays, and 0.3 * i turns them a little from cell to
                // cell.
                float rays = std::pow(std::fabs(std::cos(ang * 6.0f + 0.3f * i)), 24.0f) *
                             Smooth(1.0f, 0.4f, r) * Smooth(0.1f, 0.5f, r);
                float sparks = 0;
                for (int k = 0; k < 10; k++) {
                    // Angle and distance depend on k and i but not on p, so each pixel of a cell
                    // sees the same ten sparks.
                    float a = Hash2(k, i, 5) * 2 * kPi, d = 0.35f + 0.5f * Hash2(k, i, 6);
                    Vec2 s = {std::cos(a) * d * 68.0f, std::sin(a) * d * 68.0f};
                    sparks += Clamp01(1.0f - Len(q - s) / 2.6f);
                }
                float a =
                    Clamp01(ring * 0.95f + inner + rays * 0.8f + sparks) * Smooth(1.0f, 0.9f, r);
                Rgba col = Mix(hue, Col(1, 1, 1), Clamp01(ring * 0.55f + sparks));
                return WithAlpha(col, a);
            },
            2);
    }
}

// The bomb's glow: a warm square field, as the bomb's reach is a square.
void PaintBombGlow(Canvas& c) {
    const float half = c.Width() * 0.5f;
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            float dx = std::fabs(p.x - half) / half, dy = std::fabs(p.y - half) / half;
            // The larger of the two axis distances is constant along squares, which is what makes
            // the fill and the rim square; a plain length would give circles.
            float box = std::max(dx, dy);
            float edge = std::exp(-std::pow((box - 0.92f) / 0.05f, 2.0f));
            float fill = Smooth(1.0f, 0.2f, box) * 0.45f;
            // The sine is zero every 15 pixels, and staying below 0.08 allows about 0.38 pixels to
            // either side, so the grid lines are some 0.8 pixels wide.
            float grid = (std::fabs(std::sin(p.x * kPi / 15.0f)) < 0.08f ||
                          std::fabs(std::sin(p.y * kPi / 15.0f)) < 0.08f)
                             ? 0.15f * Smooth(1.0f, 0.5f, box)
                             : 0.0f;
            float a = Clamp01(fill + edge + grid) * Smooth(1.0f, 0.97f, box);
            Rgba col =
                Mix(Hex(0xff9a40), Hex(0xfff4d0), Clamp01(edge + 0.3f * Smooth(0.6f, 0.0f, box)));
            return WithAlpha(col, a);
        },
        2);
}

// The bomb's ring: a thin golden circle of maple leaves' glow.
void PaintBombRing(Canvas& c) {
    const float half = c.Width() * 0.5f;
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            Vec2 q = {p.x - half, p.y - half};
            float r = Len(q) / half;
            float ang = std::atan2(q.y, q.x);
            float ring = std::exp(-std::pow((r - 0.86f) / 0.05f, 2.0f));
            float ring2 = std::exp(-std::pow((r - 0.74f) / 0.018f, 2.0f)) * 0.6f;
            // Sixteen beads, two for each of the cosine's eight periods, held to the thin inner
            // ring by a Gaussian about the same radius, 0.74.
            float beads = std::pow(std::fabs(std::cos(ang * 8.0f)), 30.0f) *
                          std::exp(-std::pow((r - 0.74f) / 0.06f, 2.0f));
            float a = Clamp01(ring + ring2 + beads) * Smooth(1.0f, 0.97f, r);
            // Only the main ring drives the colour. At the beads' radius it is down to about
            // 0.003, so beads and inner ring stay orange while the main ring turns pale.
            return WithAlpha(Mix(Hex(0xffa040), Hex(0xfff6d8), ring), a);
        },
        3);
}

// Boss aura, large: a magic circle of water script.
void PaintBossMagicCircle(Canvas& c) {
    const float half = c.Width() * 0.5f;
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            Vec2 q = {p.x - half, p.y - half};
            float r = Len(q) / half;
            float ang = std::atan2(q.y, q.x);
            float lines = 0;
            // Lines are joined by taking the strongest, not the sum, so crossings don't flare up
            // brighter than the lines themselves.
            auto line = [&](float at, float w) {
                lines = std::max(lines, std::exp(-std::pow((r - at) / w, 2.0f)));
            };
            line(0.95f, 0.012f);
            line(0.88f, 0.008f);
            line(0.55f, 0.01f);
            // a band of waves between the two outer circles
            float wave = 0.915f + 0.02f * std::sin(ang * 24.0f);
            lines = std::max(lines, std::exp(-std::pow((r - wave) / 0.008f, 2.0f)));
            // a seven-pointed star inside
            float star = std::fabs(SdStar(q * (1.0f / half), 7, 0.86f, 0.5f));
            lines = std::max(lines, std::exp(-std::pow(star / 0.008f, 2.0f)) * 0.85f);
            float a = Clamp01(lines) * Smooth(1.0f, 0.97f, r);
            return WithAlpha(Mix(Hex(0x58b8ff), Hex(0xe0f6ff), lines * 0.6f), a);
        },
        2);
}

// Boss aura, wide and soft: rays of pale light.
void PaintBossLightRays(Canvas& c) {
    const float half = c.Width() * 0.5f;
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            Vec2 q = {p.x - half, p.y - half};
            float r = Len(q) / half;
            float ang = std::atan2(q.y, q.x);
            // With no absolute value here the cosine gives twelve rays, not twenty-four; the sixth
            // power narrows them.
            float rays =
                std::pow(0.5f + 0.5f * std::cos(ang * 12.0f), 6.0f) * Smooth(1.0f, 0.25f, r);
            float disc = std::exp(-r * r * 5.0f) * 0.5f;
            float a = Clamp01(rays * 0.6f + disc) * Smooth(1.0f, 0.9f, r);
            return WithAlpha(Mix(Hex(0x2a6ee0), Hex(0xbfe8ff), disc * 2), a);
        },
        2);
}

// Boss aura, small: a swirl of foam.
void PaintBossFoamSwirl(Canvas& c) {
    const float half = c.Width() * 0.5f;
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            Vec2 q = {p.x - half, p.y - half};
            float r = Len(q) / half;
            float ang = std::atan2(q.y, q.x);
            // Adding the radius to the phase bends three arms: following one outward, the angle
            // falls back by 3 radians from centre to rim. The angle's factor must stay a whole
            // number, or a seam would show where atan2 jumps from pi to -pi.
            float spiral = 0.5f + 0.5f * std::cos(ang * 3.0f + r * 9.0f);
            float a = std::pow(spiral, 3.0f) * Smooth(1.0f, 0.3f, r) * Smooth(0.0f, 0.15f, r);
            a = Clamp01(a + std::exp(-r * r * 30.0f) * 0.8f);
            return WithAlpha(Mix(Hex(0x3ab0ff), Col(1, 1, 1), std::exp(-r * r * 12.0f)), a);
        },
        2);
}

// ---- items --------------------------------------------------------------------------

struct ItemLook {
    Rgba hue;
    const char* mark;  // letter on the face, empty for none
    bool large;
};

// Paints the lettered item into the square cell that starts at x0: a larger dark diamond, the
// coloured face over it, then the mark on top. The order matters, as only the outer 1.2 pixels of
// the dark shape are meant to show.
void PaintItemFace(Canvas& c, float x0, float size, const ItemLook& look) {
    const float cx = x0 + size * 0.5f, cy = size * 0.5f;
    const float r = look.large ? size * 0.42f : size * 0.38f;
    const Rgba ink = Scale(look.hue, 0.25f);
    auto shape = [=](Vec2 p) {
        return SdBox(Rot({p.x - cx, p.y - cy}, kPi / 4), r * 0.78f, r * 0.78f, r * 0.3f);
    };
    c.Fill(
        x0, 0, x0 + size, size, [=](Vec2 p) { return shape(p) - 1.2f; },
        [=](Vec2) { return WithAlpha(ink, 0.95f); });
    c.Fill(x0, 0, x0 + size, size, shape, [=](Vec2 p) {
        // Measures along the diagonal through the centre, where it is 0.5. Toward the upper left
        // it drops and the face gets paler; toward the lower right it rises to the plain hue.
        float lit = Clamp01((p.x - cx + p.y - cy) / (2 * r) * 0.5f + 0.5f);
        Rgba col = Mix(Mix(look.hue, Col(1, 1, 1), 0.55f), look.hue, lit);
        if (look.large && shape(p) > -2.2f) col = Hex(0xffe27a);  // gold rim on the big ones
        return col;
    });
    if (look.mark[0]) {
        TextStyle st;
        st.fill = [](float, float) { return Col(1, 1, 1); };
        st.outline = ink;
        st.outline_px = size > 20 ? 1.6f : 1.0f;
        DrawLabel(c, look.mark, cx, cy, r * 1.45f, r * 1.3f, 1.2f, st);
    }
}

// Fills the square cell at x0 with four petals and a thin ring near the rim, both fading out
// before the cell's edge so that nothing shows a straight cut.
void PaintItemHalo(Canvas& c, float x0, float size, Rgba hue) {
    const float cx = x0 + size * 0.5f, cy = size * 0.5f;
    c.Shade(
        static_cast<int>(x0), 0, static_cast<int>(x0 + size), static_cast<int>(size),
        [=](Vec2 p) -> Rgba {
            Vec2 q = {p.x - cx, p.y - cy};
            float r = Len(q) / (size * 0.5f);
            float ang = std::atan2(q.y, q.x);
            float petals = std::pow(0.5f + 0.5f * std::cos(ang * 4.0f), 3.0f);
            float a = petals * Smooth(1.0f, 0.55f, r) * Smooth(0.2f, 0.6f, r) * 0.7f;
            a = Clamp01(a + std::exp(-std::pow((r - 0.82f) / 0.06f, 2.0f)) * 0.5f) *
                Smooth(1.0f, 0.94f, r);
            return WithAlpha(Mix(hue, Col(1, 1, 1), 0.35f), a);
        },
        3);
}

// Holds both 15-pixel cells itself: the sparkle in the first, its halo in the second. The dark
// star is the same shape grown by 0.9 pixels and must be painted before the bright one.
void PaintScoreItem(Canvas& c) {
    // The small blue point: a four-pointed sparkle; its halo a soft ring.
    const float s = 15;
    Rgba hue = Hex(0x4aa0ff);
    c.Fill(
        0, 0, s, s,
        [=](Vec2 p) {
            return SdStar({p.x - 7.5f, p.y - 7.5f}, 4, 6.8f, 2.6f) - 0.9f;
        },
        [=](Vec2) { return WithAlpha(Hex(0x081c40), 0.9f); });
    c.Fill(
        0, 0, s, s,
        [=](Vec2 p) {
            return SdStar({p.x - 7.5f, p.y - 7.5f}, 4, 6.8f, 2.6f);
        },
        [=](Vec2 p) {
            return Mix(Col(1, 1, 1), hue, Clamp01(Len({p.x - 7.5f, p.y - 7.5f}) / 6.0f));
        });
    PaintItemHalo(c, s, s, hue);
}

}  // namespace

// Only pairs asset ids with painters; nothing is drawn until a painter is called with its canvas.
void AddEffectPictures(std::vector<Picture>& out) {
    out.push_back({ASSET_VANISH, PaintVanish});
    out.push_back({ASSET_BOMB_GLOW, PaintBombGlow});
    out.push_back({ASSET_BOMB_RING, PaintBombRing});
    out.push_back({ASSET_BOSS_MAGIC_CIRCLE, PaintBossMagicCircle});
    out.push_back({ASSET_BOSS_LIGHT_RAYS, PaintBossLightRays});
    out.push_back({ASSET_BOSS_FOAM_SWIRL, PaintBossFoamSwirl});

    // Items, in the order of the item kinds: power, gauge, score point, point,
    // big power, big point.
    const ItemLook looks[ITEM_PICTURE_ROWS] = {
        {Hex(0xe83030), "P", false},  {Hex(0x20b070), "G", false}, {Hex(0x4aa0ff), "", false},
        {Hex(0x2a70e8), "点", false}, {Hex(0xe83030), "P", true},  {Hex(0x2a70e8), "点", true}};
    for (int k = 0; k < ITEM_PICTURE_ROWS; k++) {
        // Ids are counted on from the power item, so the asset ids must run in the same order as
        // the rows of looks.
        const AssetId id = AssetAfter(ASSET_ITEM_POWER, k);
        if (id == ASSET_ITEM_SCORE) {
            out.push_back({id, PaintScoreItem});
            continue;
        }
        // The painter may run after this function has returned, so it captures its own copy of the
        // look and size instead of a reference into the local array.
        const ItemLook look = looks[k];
        const float size = static_cast<float>(Asset(id).cell_w);
        // Face and halo lie side by side, the halo one cell width to the right.
        out.push_back({id, [look, size](Canvas& c) {
                           PaintItemFace(c, 0, size, look);
                           PaintItemHalo(c, size, size, look.hue);
                       }});
    }
}

}  // namespace art
