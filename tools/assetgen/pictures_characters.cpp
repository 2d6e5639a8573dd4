// The player's maple ship with its shot, options and markers, the water
// spirits of the enemy side, the boss and the two character cut-ins.
//
// The player's side is warm (maple red, amber, gold); the boss's side is
// cool (sea blue, cyan, pearl). Both share the same dark ink outline and
// soft top-left lighting.
#include "pictures.h"
#include "text_render.h"

namespace art {
namespace {

const Rgba kInk = Hex(0x1a0d10);
const Rgba kSeaInk = Hex(0x061428);
// Columns of the boss cut-in (256 wide) that the field shows: the game
// centres it at window x 320 (BOSS_CUTIN_X 288 in the field, which starts at
// x 32), and the field ends at x 416.
constexpr float kCutinSeenWidth = 416.0f - (320.0f - 128.0f);

// ---- player ----------------------------------------------------------------------

// Distance to the ship's leaf hull in ship space (pointing up, about 27 px).
// The leaf's stem is cut off: the exhaust takes its place.
float ShipHull(Vec2 q) {
    return std::max(SdMapleLeaf(q - Vec2{0, 1.0f}, 30.0f), q.y - 12.0f);
}

// Perspective of a banking ship: the lowered wing is foreshortened.
Vec2 BankSpace(Vec2 p, int bank) {
    if (bank == 0) return p;
    float s = (bank > 0) ? 1.0f : -1.0f;
    Vec2 q = {p.x * s, p.y};
    // Wing on the side of the turn gets narrower, the other a little wider.
    float k = q.x > 0 ? 1.0f / 0.66f : 1.0f / 0.92f;
    q.x *= k;
    q.x += 2.0f;
    q = Rot(q, 0.06f);
    return {q.x * s, q.y};
}

void PaintShipCell(Canvas& c, int x0, int y0, int bank, int step) {
    const float cx = x0 + 36.5f, cy = y0 + 36.5f;
    const Rgba crimson = Hex(0xc8202a), orange = Hex(0xff7a1a), gold = Hex(0xffd35a);
    // Engine flames first, under the hull: two jets from the stem.
    const float flicker[4] = {1.0f, 0.82f, 1.12f, 0.9f};
    c.Shade(
        x0, y0, x0 + 73, y0 + 73,
        [&](Vec2 p) -> Rgba {
            Vec2 q = BankSpace({p.x - cx, p.y - cy}, bank);
            Rgba acc{};
            for (int side = -1; side <= 1; side += 2) {
                float fx = side * 2.2f, top = 14.0f, len = 17.0f * flicker[(step + (side > 0)) % 4];
                float t = (q.y - top) / len;
                if (t < 0 || t > 1) continue;
                float w = 2.2f * (1 - t) + 0.4f;
                float dx = std::fabs(q.x - fx);
                if (dx > w + 1.5f) continue;
                float a = Clamp01(1.3f - dx / (w + 1.5f)) * (1 - t * 0.6f);
                Rgba col = Mix(Col(1, 0.98f, 0.85f), orange,
                               Smooth(0.0f, 0.7f, t + dx / (w + 1.5f) * 0.6f));
                if (a > acc.a) acc = WithAlpha(col, a);
            }
            return acc;
        },
        3);
    // Hull: ink edge, crimson to orange leaf with gold veins, lit from the top left.
    c.Shade(
        x0, y0, x0 + 73, y0 + 73,
        [&](Vec2 p) -> Rgba {
            Vec2 q = BankSpace({p.x - cx, p.y - cy}, bank);
            float d = ShipHull(q);
            if (d > 1.4f) return {};
            if (d > 0) return WithAlpha(kInk, 0.95f);
            float depth = -d;
            float light = Clamp01(0.62f - (q.x + q.y) / 44.0f);
            if (bank != 0) light += 0.25f * (bank > 0 ? -q.x : q.x) / 20.0f;
            Rgba body = Mix(crimson, orange, Clamp01(light));
            body = Mix(body, Hex(0xffe0a0), Smooth(2.6f, 0.4f, depth) * 0.55f);  // lit rim
            // veins from the heart to the five tips
            const float angles[5] = {0, -1.0f, 1.0f, -2.0f, 2.0f};
            const float reach[5] = {24, 20, 20, 13, 13};
            float vein = 1e9f;
            for (int v = 0; v < 5; v++) {
                Vec2 dir = {std::sin(angles[v]), -std::cos(angles[v])};
                vein = std::min(vein, SdSegment(q, {0, 3}, Vec2{0, 3} + dir * reach[v], 0.55f));
            }
            float pulse = 0.55f + 0.15f * step;
            if (vein < 0.4f) body = Mix(body, gold, pulse * Smooth(0.4f, -0.4f, vein));
            return body;
        },
        4);
    // Fuselage: a slim ivory body down the middle, so the leaf reads as wings.
    c.Shade(
        x0, y0, x0 + 73, y0 + 73,
        [&](Vec2 p) -> Rgba {
            Vec2 q = BankSpace({p.x - cx, p.y - cy}, bank);
            float body = std::max(SdEllipse(q - Vec2{0, 0.0f}, 5.2f, 19.0f), q.y - 15.0f);
            if (body > 1.2f) return {};
            if (body > 0) return WithAlpha(kInk, 0.95f);
            float side = q.x / 5.2f;  // -1 left .. 1 right
            float lit = Clamp01(0.75f - side * 0.5f - (bank != 0 ? bank * 0.25f : 0.0f));
            Rgba col = Mix(Hex(0xb8a898), Hex(0xfff8ec), lit);
            if (q.y > -15.5f && q.y < -12.5f) col = Mix(col, crimson, 0.85f);  // nose band
            if (q.y > 10.0f) col = Mix(col, Hex(0x5a3a30), 0.6f);              // exhaust
            return col;
        },
        4);
    // Canopy: a pale amber gem at the heart with a white glint.
    c.Fill(
        cx - 8, cy - 10, cx + 8, cy + 8,
        [&](Vec2 p) {
            return SdEllipse(BankSpace({p.x - cx, p.y - cy}, bank) - Vec2{0, -3.0f}, 3.0f, 5.4f);
        },
        [&](Vec2 p) {
            Vec2 q = BankSpace({p.x - cx, p.y - cy}, bank);
            float t = Clamp01((q.y + 8.0f) / 11.0f);
            Rgba col = Mix(Hex(0xfff6d8), Hex(0xffa21c), t);
            if (Len(q - Vec2{-1.0f, -5.4f}) < 1.2f) col = Col(1, 1, 1);
            return col;
        });
    c.Fill(
        cx - 8, cy - 10, cx + 8, cy + 8,
        [&](Vec2 p) {
            Vec2 q = BankSpace({p.x - cx, p.y - cy}, bank) - Vec2{0, -3.0f};
            return std::fabs(SdEllipse(q, 3.0f, 5.4f)) - 0.5f;
        },
        [&](Vec2) { return WithAlpha(kInk, 0.9f); });
}

void PaintPlayer(Canvas& c) {
    // Rows: flying straight, banking right, banking left; four steps each.
    const int banks[3] = {0, 1, -1};
    for (int row = 0; row < 3; row++)
        for (int step = 0; step < 4; step++)
            PaintShipCell(c, step * 73, row * 73, banks[row], step);
}

// The ship's shot: an amber needle with a white head and a fading tail.
void PaintPlayerShot(Canvas& c) {
    const float w = c.Width(), h = c.Height();
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            float x = std::fabs(p.x - w * 0.5f) / (w * 0.5f);
            float y = p.y / h;  // 0 head .. 1 tail
            float body = SdSegment({p.x - w * 0.5f, p.y}, {0, 5.0f}, {0, h - 3.0f}, 2.6f);
            float halo = Clamp01(1 - x) * (1 - y) * 0.5f;
            if (body > 0) return WithAlpha(Hex(0xff8a2a), halo * Clamp01(1 - body / 3.0f));
            Rgba col = Mix(Col(1, 1, 0.95f), Hex(0xffa030), Smooth(0.1f, 0.9f, y));
            col = Mix(col, Col(1, 1, 1), Smooth(0.6f, 0.1f, x) * 0.6f);
            return WithAlpha(col, Lerp(1.0f, 0.35f, y * y));
        },
        3);
}

// Options beside the ship: amber orbs with a leaf inside, so their turning shows.
void PaintBall(Canvas& c) {
    const float cx = c.Width() * 0.5f, cy = c.Height() * 0.5f;
    c.Fill(
        0, 0, c.Width(), c.Height(),
        [=](Vec2 p) {
            return SdCircle({p.x - cx, p.y - cy}, 7.0f);
        },
        [=](Vec2 p) {
            Vec2 q = {p.x - cx, p.y - cy};
            if (Len(q) > 6.0f) return kInk;
            Rgba col = Mix(Hex(0xfff0c0), Hex(0xe0801a), Clamp01((Len(q - Vec2{-2, -2})) / 7.0f));
            if (SdMapleLeaf(q, 4.6f) < 0) col = Mix(col, Hex(0xb01820), 0.85f);
            return col;
        });
}

// Hit marker shown while moving slowly: a white point in a red ring with ticks.
void PaintHitMark(Canvas& c) {
    const float cx = c.Width() * 0.5f, cy = c.Height() * 0.5f;
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            Vec2 q = {p.x - cx, p.y - cy};
            float r = Len(q);
            if (r < 2.6f) return Col(1, 1, 1);
            if (r < 3.6f) return WithAlpha(Hex(0xff2030), 1.0f);
            float ring = std::fabs(r - 7.5f);
            float ang = std::atan2(q.y, q.x);
            float tick = std::fabs(std::sin(ang * 2));
            if (ring < 0.9f) return WithAlpha(Hex(0xff4050), 0.95f);
            if (r > 6.5f && r < 9.6f && tick < 0.22f) return WithAlpha(Col(1, 1, 1), 0.95f);
            if (ring < 1.8f) return WithAlpha(kInk, 0.6f);
            return {};
        },
        4);
}

// Life icon of the status panel: a small maple leaf.
void PaintLife(Canvas& c) {
    const float cx = c.Width() * 0.5f, cy = c.Height() * 0.5f + 0.3f;
    c.Fill(
        0, 0, c.Width(), c.Height(),
        [=](Vec2 p) {
            return SdMapleLeaf({p.x - cx, p.y - cy}, 7.6f) - 0.9f;
        },
        [=](Vec2) { return kInk; });
    c.Fill(
        0, 0, c.Width(), c.Height(),
        [=](Vec2 p) {
            return SdMapleLeaf({p.x - cx, p.y - cy}, 7.6f);
        },
        [=](Vec2 p) { return Mix(Hex(0xff9a3a), Hex(0xc81e28), Clamp01((p.y - cy + 6) / 12.0f)); });
}

// ---- enemy side --------------------------------------------------------------------

// A small water spirit: a glassy bell with a glowing eye and three trailing fins.
void PaintSpiritCell(Canvas& c, int x0, int y0, int facing, int step) {
    const float cx = x0 + 16.0f, cy = y0 + 14.0f;
    const float tilt = facing == 0 ? -0.28f : (facing == 2 ? 0.28f : 0.0f);
    const float sway = std::sin(step * 2.0944f) * 1.4f;
    const Rgba deep = Hex(0x1456b8), light = Hex(0x7fe6ff);
    auto local = [=](Vec2 p) { return Rot({p.x - cx, p.y - cy}, -tilt); };
    // fins
    c.Shade(
        x0, y0, x0 + 32, y0 + 32,
        [=](Vec2 p) -> Rgba {
            Vec2 q = local(p);
            float best = 1e9f;
            for (int i = -1; i <= 1; i++) {
                float bx = i * 5.0f;
                float trail = -std::sin(tilt) * 5.0f;
                Vec2 a = {bx, 4.0f},
                     b = {bx * 1.3f + sway * (i == 0 ? -1 : 1) + trail, 14.5f - std::abs(i) * 1.5f};
                best = std::min(best, SdSegment(q, a, b, 1.7f - 0.2f * std::abs(i)));
            }
            if (best > 1.0f) return {};
            if (best > 0) return WithAlpha(kSeaInk, 0.85f);
            return Mix(light, deep, Clamp01((q.y - 4) / 12.0f));
        },
        4);
    // bell
    c.Shade(
        x0, y0, x0 + 32, y0 + 32,
        [=](Vec2 p) -> Rgba {
            Vec2 q = local(p);
            float bell = std::max(SdEllipse(q, 10.5f, 9.5f + 0.4f * sway), q.y - 5.0f);
            bell = std::min(bell, SdEllipse(q - Vec2{0, 5.0f}, 10.5f, 1.8f));
            if (bell > 1.2f) return {};
            if (bell > 0) return WithAlpha(kSeaInk, 0.95f);
            float lit = Clamp01(0.6f - (q.x + q.y) / 22.0f);
            Rgba col = Mix(deep, light, lit);
            col = Mix(col, Col(0.9f, 1, 1), Smooth(2.2f, 0.3f, -bell) * 0.5f);
            // the eye looks where the spirit turns
            float look = facing == 0 ? -3.0f : (facing == 2 ? 3.0f : 0.0f);
            float eye = Len(q - Vec2{look, -1.0f});
            if (eye < 3.6f) col = Mix(Col(1, 1, 1), Hex(0xffe27a), Smooth(1.2f, 3.4f, eye));
            if (eye >= 3.6f && eye < 4.4f) col = kSeaInk;
            if (Len(q - Vec2{-4.5f, -5.0f}) < 1.5f) col = Mix(col, Col(1, 1, 1), 0.8f);
            return col;
        },
        4);
}

void PaintEnemies(Canvas& c) {
    for (int facing = 0; facing < 3; facing++)
        for (int step = 0; step < 3; step++)
            PaintSpiritCell(c, step * 32, facing * 32, facing, step);
}

// The boss: a pearl drop in a crown of waves with two long fins.
void PaintBossCell(Canvas& c, int x0, bool mirrored) {
    Canvas cell(60, 60);
    const float cx = 30, cy = 29;
    // Leaning into her flight: cell 0 to the right, cell 1 (mirrored) to the left.
    const float lean = 0.2f;
    const Rgba deep = Hex(0x0c3c8c), sea = Hex(0x2a9ee8), foam = Hex(0xd8fbff);
    // fins
    cell.Shade(
        0, 0, 60, 60,
        [=](Vec2 p) -> Rgba {
            Vec2 q = Rot({p.x - cx, p.y - cy}, -lean);
            Vec2 a = {std::fabs(q.x), q.y};
            float fin =
                SdPolygon(a, {{5, -4}, {27, -14}, {24, -6}, {28, 2}, {18, 4}, {22, 12}, {6, 8}});
            if (fin > 1.2f) return {};
            if (fin > 0) return WithAlpha(kSeaInk, 0.95f);
            float t = Clamp01(a.x / 26.0f);
            Rgba col = Mix(sea, deep, t * 0.8f);
            col = Mix(col, foam, Smooth(1.8f, 0.2f, -fin) * 0.55f);
            return col;
        },
        4);
    // wave crown ring
    cell.Shade(
        0, 0, 60, 60,
        [=](Vec2 p) -> Rgba {
            Vec2 q = Rot({p.x - cx, p.y - cy}, -lean);
            float r = Len(q), ang = std::atan2(q.y, q.x);
            float crest = 13.0f + 1.8f * std::sin(ang * 7.0f);
            float d = std::fabs(r - crest) - 2.0f;
            if (d > 1.1f) return {};
            if (d > 0) return WithAlpha(kSeaInk, 0.9f);
            return Mix(sea, foam, Smooth(crest - 2, crest + 2, r));
        },
        4);
    // pearl drop
    cell.Shade(
        0, 0, 60, 60,
        [=](Vec2 p) -> Rgba {
            Vec2 q = Rot({p.x - cx, p.y - cy}, -lean) - Vec2{0, 1.5f};
            float drop = std::min(SdCircle(q - Vec2{0, 2.0f}, 7.0f),
                                  SdPolygon(q, {{-5.6f, -2.0f}, {0, -12.5f}, {5.6f, -2.0f}}));
            if (drop > 1.2f) return {};
            if (drop > 0) return WithAlpha(kSeaInk, 0.95f);
            float lit = Len(q - Vec2{-2.5f, -2.0f}) / 9.0f;
            return Mix(Col(1, 1, 1), Hex(0x5ad2ff), Clamp01(lit));
        },
        4);
    if (mirrored) cell = cell.MirroredX();
    c.Draw(cell, x0, 0);
}

void PaintBoss(Canvas& c) {
    // Cell 1 is the boss turned the other way, used on the right of the field.
    PaintBossCell(c, 0, false);
    PaintBossCell(c, 60, true);
}

// ---- cut-ins ------------------------------------------------------------------------

TextStyle Calligraphy(Rgba fill_top, Rgba fill_bottom, Rgba outline, Rgba glow) {
    TextStyle s;
    s.fill = [=](float, float v) { return Mix(fill_top, fill_bottom, v); };
    s.outline = outline;
    s.outline_px = 3.0f;
    s.glow = glow;
    s.glow_px = 6.0f;
    return s;
}

// The bomb's cut-in: a great maple leaf, falling leaves and the name.
void PaintMapleCutin(Canvas& c, bool english) {
    const float w = c.Width(), h = c.Height();
    const float cx = w * 0.5f, cy = h * 0.45f;
    // warm glow behind
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            float r = Len({(p.x - cx) / w, (p.y - cy) / h}) * 2.0f;
            float streak = 0.5f + 0.5f * std::sin(p.x * 0.09f + p.y * 0.03f);
            float a = Clamp01(1 - r) * (0.35f + 0.15f * streak);
            return WithAlpha(Hex(0xff8a30), a * a * 1.4f);
        },
        2);
    // the great leaf
    const float size = 150.0f;
    c.Fill(
        0, 0, w, h,
        [=](Vec2 p) {
            return SdMapleLeaf({p.x - cx, p.y - cy}, size) - 4.0f;
        },
        [=](Vec2) { return WithAlpha(kInk, 0.9f); });
    c.Fill(
        0, 0, w, h,
        [=](Vec2 p) {
            return SdMapleLeaf({p.x - cx, p.y - cy}, size);
        },
        [=](Vec2 p) {
            Vec2 q = {p.x - cx, p.y - cy};
            float t = Clamp01((q.y + size) / (size * 1.8f));
            Rgba col = Mix(Hex(0xffc040), Hex(0xb4121e), t);
            float edge = -SdMapleLeaf(q, size);
            col = Mix(col, Hex(0xffe8a0), Smooth(8.0f, 0.0f, edge) * 0.6f);
            const float angles[5] = {0, -1.0f, 1.0f, -2.0f, 2.0f};
            const float reach[5] = {0.85f, 0.72f, 0.72f, 0.45f, 0.45f};
            for (int k = 0; k < 5; k++) {
                Vec2 dir = {std::sin(angles[k]), -std::cos(angles[k])};
                float v = SdSegment(q, {0, 12}, Vec2{0, 12} + dir * (size * reach[k]), 2.2f);
                if (v < 0) col = Mix(col, Hex(0xffe27a), 0.7f);
            }
            return col;
        });
    // falling leaves
    for (int i = 0; i < 9; i++) {
        float lx = w * Hash2(i, 1, 77), ly = h * Hash2(i, 2, 77);
        float s = 12 + 14 * Hash2(i, 3, 77);
        float ang = (Hash2(i, 4, 77) - 0.5f) * 2.4f;
        c.Fill(
            lx - s - 4, ly - s - 4, lx + s + 4, ly + s + 4,
            [=](Vec2 p) {
                return SdMapleLeaf(Rot({p.x - lx, p.y - ly}, -ang), s);
            },
            [=](Vec2 p) {
                return WithAlpha(
                    Mix(Hex(0xffb030), Hex(0xd02a20), Clamp01((p.y - ly + s) / (2 * s))), 0.85f);
            });
    }
    DrawLabel(c, english ? "KAEDE" : "楓", w * 0.5f, h * 0.83f, english ? 70 : 110, w * 0.8f, 3.0f,
              Calligraphy(Col(1, 1, 1), Hex(0xffe0a0), kInk, WithAlpha(Hex(0xff6020), 0.8f)));
    TextStyle small =
        Calligraphy(Col(1, 1, 1), Hex(0xffd080), kInk, WithAlpha(Hex(0xff6020), 0.6f));
    small.outline_px = 2.0f;
    small.glow_px = 3.0f;
    DrawLabel(c, english ? "Maple Leaf Barrier" : "紅葉結界", w * 0.5f, h * 0.95f, 30, w * 0.9f,
              1.0f, small, english ? 1.0f : 6.0f);
}

// The boss's cut-in: a great drop of water with rings of ripples and the name.
void PaintWaterCutin(Canvas& c, bool english) {
    const float w = c.Width(), h = c.Height();
    const float cx = w * 0.5f, cy = h * 0.42f;
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            Vec2 q = {p.x - cx, p.y - cy};
            float r = Len({q.x / w, q.y / h}) * 2.0f;
            float rings = 0.5f + 0.5f * std::cos(Len(q) * 0.22f);
            float a = Clamp01(1 - r) * (0.25f + 0.25f * rings);
            return WithAlpha(Hex(0x3aa8ff), a);
        },
        2);
    auto drop = [=](Vec2 p) {
        Vec2 q = {p.x - cx, p.y - cy - 20};
        float body = SdCircle(q, 78);
        float tip = SdPolygon(q, {{-66, -40}, {0, -150}, {66, -40}});
        return std::min(body, tip);
    };
    c.Fill(
        0, 0, w, h, [=](Vec2 p) { return drop(p) - 4; },
        [=](Vec2) { return WithAlpha(kSeaInk, 0.9f); });
    c.Fill(0, 0, w, h, drop, [=](Vec2 p) {
        Vec2 q = {p.x - cx, p.y - cy - 20};
        float lit = Clamp01(Len(q - Vec2{-28, -30}) / 120.0f);
        Rgba col = Mix(Hex(0xe8fcff), Hex(0x0a4aa8), lit);
        float wave = std::sin(q.x * 0.08f + std::sin(q.y * 0.05f) * 2.0f) * 6.0f;
        if (std::fabs(q.y - 30 - wave) < 3.0f || std::fabs(q.y - 55 - wave * 0.7f) < 2.0f)
            col = Mix(col, Col(1, 1, 1), 0.55f);
        if (Len(q - Vec2{-30, -25}) < 10) col = Mix(col, Col(1, 1, 1), 0.8f);
        return col;
    });
    // The game shows the cut-in centred 128 pixels left of the field's right
    // edge, so only the picture's left 224 columns are ever seen. The
    // English words are longer than the Japanese: they are centred in that
    // part and kept within it (the Japanese fit where they always stood).
    const float label_x = english ? kCutinSeenWidth * 0.5f : w * 0.5f;
    const float label_w = english ? kCutinSeenWidth - 12.0f : w * 0.9f;
    DrawLabel(c, english ? "NAGISA" : "渚", label_x, h * 0.82f, english ? 56 : 100,
              english ? label_w : w * 0.8f, 3.0f,
              Calligraphy(Col(1, 1, 1), Hex(0xb0ecff), kSeaInk, WithAlpha(Hex(0x2080ff), 0.8f)));
    TextStyle small =
        Calligraphy(Col(1, 1, 1), Hex(0xb0ecff), kSeaInk, WithAlpha(Hex(0x2080ff), 0.6f));
    small.outline_px = 2.0f;
    small.glow_px = 3.0f;
    DrawLabel(c, english ? "Spirit of the Surf" : "潮騒の精", label_x, h * 0.95f, 28, label_w, 1.0f,
              small, english ? 1.0f : 6.0f);
}

}  // namespace

void AddCharacterPictures(std::vector<Picture>& out) {
    out.push_back({ASSET_PLAYER, PaintPlayer});
    out.push_back({ASSET_ENEMY, PaintEnemies});
    out.push_back({ASSET_BOSS, PaintBoss});
    out.push_back({ASSET_BOMB_CUTIN, [](Canvas& c) { PaintMapleCutin(c, false); }});
    out.push_back({ASSET_BOMB_CUTIN_EN, [](Canvas& c) { PaintMapleCutin(c, true); }});
    out.push_back({ASSET_BOSS_PORTRAIT, [](Canvas& c) { PaintWaterCutin(c, false); }});
    out.push_back({ASSET_BOSS_PORTRAIT_EN, [](Canvas& c) { PaintWaterCutin(c, true); }});
    out.push_back({ASSET_PLAYER_SHOT, PaintPlayerShot});
    out.push_back({ASSET_BALL, PaintBall});
    out.push_back({ASSET_HIT_MARK, PaintHitMark});
    out.push_back({ASSET_LIFE, PaintLife});
}

}  // namespace art
