// The screen frame and status panel, digits, menu words, the results
// screen's pictures, the overlay titles and the boss's hit-point bar.
//
// The frame is deep indigo lacquer with a faint wave pattern and a gold
// trim; values sit in ivory boxes so the black texts the game prints there
// stay readable.
#include <cstdio>

#include "pictures.h"
#include "text_render.h"

namespace art {
namespace {

const Rgba kGold = Hex(0xf2c85a);
const Rgba kGoldDeep = Hex(0xa8741c);
const Rgba kInk = Hex(0x140c18);
const Rgba kIvory = Hex(0xf4ecd8);
const Rgba kLacquer = Hex(0x1a1838);

// Lacquer with overlapping wave scales, in window coordinates so that the
// pieces of the frame continue each other.
Rgba Lacquer(Vec2 w) {
    // Rows are half a cell, 12 pixels, high and every second one is shifted by 12 pixels, so the
    // scales interlock like roof tiles.
    const float cell = 24.0f;
    float row = std::floor(w.y / (cell * 0.5f));
    float shift = std::fmod(row, 2.0f) * cell * 0.5f;
    // Finds the centre of the scale that holds this point, on the lower edge of its row. For (30,
    // 17) the row is 1 and the shift 12, so the centre is (24, 24) and the distance about 9.2.
    float cx = std::floor((w.x + shift) / cell) * cell + cell * 0.5f - shift;
    float cy = (row + 1) * cell * 0.5f;
    float r = Len({w.x - cx, w.y - cy});
    // Draws a thin arc at every fourth pixel of distance: 0 to 0.9, 4 to 4.9 and 8 to 8.9. The
    // limit of half a cell ends the rings at 12.
    float arcs = std::fmod(r, 4.0f) < 0.9f && r < cell * 0.5f ? 1.0f : 0.0f;
    float shade = 0.08f * (1.0f - w.y / 480.0f);
    Rgba base = Mix(kLacquer, Hex(0x2a2a5a), shade * 3.0f);
    return Mix(base, Hex(0x34346e), arcs * 0.45f);
}

// Paints a piece of the frame that sits at window offset (wx, wy): lacquer
// everywhere and a gold trim round the playfield (32, 16)-(416, 464). The
// top strip is also used at the bottom, so `also_wy` gives a second place
// whose trim is drawn as well.
void PaintFrameRegion(Canvas& c, float wx, float wy, float also_wy = -1) {
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            // Both the lacquer and the trim work from window coordinates, so a wrong offset shows
            // as a break where two pieces meet.
            Vec2 w = {p.x + wx, p.y + wy};
            Rgba col = Lacquer(w);
            auto border = [](Vec2 v) {
                // Each axis counts only how far the point lies outside the playfield, so the
                // distance is 0 everywhere inside it and the trim rounds off at the corners.
                float dx = std::max({32.0f - v.x, v.x - 416.0f, 0.0f});
                float dy = std::max({16.0f - v.y, v.y - 464.0f, 0.0f});
                return std::sqrt(dx * dx + dy * dy);
            };
            float d = border(w);
            // Taking the nearer of the two borders puts both trims on one strip. With offsets 0
            // and 464, canvas row 2 is window row 2, far from the field, but also row 466, 2
            // pixels below it, so it turns gold there.
            if (also_wy >= 0) d = std::min(d, border({p.x + wx, p.y + also_wy}));
            // Bands outward from the field: 1 pixel of ink, 2 of gold that deepens, 1 of ink, then
            // lacquer. The first test also takes in the whole playfield interior, where the
            // distance is 0.
            if (d < 1.0f)
                col = kInk;
            else if (d < 3.0f)
                col = Mix(kGold, kGoldDeep, (d - 1.0f) / 2.0f);
            else if (d < 4.0f)
                col = kInk;
            return col;
        },
        2);
}

// Returned by value, so callers adjust the outline or add a glow on their own copy without
// changing the other labels.
TextStyle GoldLabel() {
    TextStyle s;
    s.fill = [](float, float v) { return Mix(Hex(0xfff2c0), kGold, v); };
    s.outline = kInk;
    s.outline_px = 1.5f;
    return s;
}

void PaintPanel(Canvas& c, bool english) {
    PaintFrameRegion(c, 416, 0);
    // Rows as the game draws them (window y of the digits' centre).
    struct Row {
        const char* label;
        float y;
    };
    // The Japanese panel keeps the words it always had; the English twin
    // names the lives as every English screen does.
    const Row rows[] = {{"HISCORE", 35}, {"SCORE", 65},  {english ? "LIVES" : "PLAYER", 94},
                        {"POWER", 125},  {"GAUGE", 155}, {"POINT", 185},
                        {"GRAZE", 216}};
    for (const Row& r : rows) {
        const float y = r.y;
        // ivory value box from window x 494 to 636
        auto box = [=](Vec2 p) {
            return SdBox({p.x - (565.0f - 416.0f), p.y - y}, 71.0f, 11.5f, 3.0f);
        };
        c.Fill(
            70, y - 15, 224, y + 15, [=](Vec2 p) { return box(p) - 1.5f; },
            [](Vec2) { return kGoldDeep; });
        c.Fill(70, y - 15, 224, y + 15, box, [=](Vec2 p) {
            return Mix(Hex(0xfffaf0), kIvory, Clamp01((p.y - (y - 11)) / 22.0f));
        });
        DrawLabel(c, r.label, 42, y, 14, 66, 0.8f, GoldLabel(), 0.6f);
    }
    // Emblem in the free lower part: a maple leaf and a water drop facing
    // each other, with the title.
    const float ex = 112, ey = 330;
    c.Shade(
        0, 240, 224, 470,
        [=](Vec2 p) -> Rgba {
            float r = Len({p.x - ex, p.y - ey});
            float ring = std::fabs(r - 62.0f);
            if (ring < 1.2f) return WithAlpha(kGold, 0.9f);
            if (std::fabs(r - 56.0f) < 0.6f) return WithAlpha(kGold, 0.5f);
            return {};
        },
        3);
    c.Fill(
        ex - 60, ey - 60, ex + 10, ey + 50,
        [=](Vec2 p) {
            return SdMapleLeaf(Rot({p.x - ex + 22, p.y - ey + 2}, -0.35f), 30.0f);
        },
        [=](Vec2 p) {
            return Mix(Hex(0xffb040), Hex(0xc41e26), Clamp01((p.y - ey + 30) / 60.0f));
        });
    auto drop = [=](Vec2 p) {
        Vec2 q = Rot({p.x - ex - 24, p.y - ey}, 0.35f);
        return std::min(SdCircle(q - Vec2{0, 6}, 17),
                        SdPolygon(q, {{-14.5f, -2}, {0, -30}, {14.5f, -2}}));
    };
    c.Fill(
        ex - 10, ey - 50, ex + 60, ey + 40, [=](Vec2 p) { return drop(p) - 1.5f; },
        [](Vec2) { return kInk; });
    c.Fill(ex - 10, ey - 50, ex + 60, ey + 40, drop, [=](Vec2 p) {
        return Mix(Hex(0xe6fbff), Hex(0x2270d8), Clamp01((p.y - ey + 20) / 44.0f));
    });
    TextStyle title = GoldLabel();
    title.outline_px = 2.0f;
    title.glow = WithAlpha(Hex(0xffb040), 0.35f);
    title.glow_px = 3.0f;
    DrawLabel(c, "Quorvel", 112, 425, 30, 190, 1.2f, title, 1.5f);
    TextStyle sub = GoldLabel();
    sub.outline_px = 1.2f;
    DrawLabel(c, english ? "Kaede & Nagisa" : "楓 と 渚", 112, 452, 14, 150, 0.4f, sub,
              english ? 0.5f : 3.0f);
}

// Digits 0-9, one per 16 × 18 cell.
void PaintDigits(Canvas& c, bool on_panel) {
    for (int d = 0; d < 10; d++) {
        // Each digit gets a canvas of its own, so an outline that reaches past 16 pixels is cut
        // off instead of marking the next digit.
        Canvas cell(16, 18);
        TextStyle st;
        if (on_panel) {
            // ink on the ivory boxes
            st.fill = [](float, float v) { return Mix(Hex(0x283070), Hex(0x0c0c28), v); };
            st.outline = WithAlpha(Col(1, 1, 1), 0.7f);
            st.outline_px = 0.8f;
        } else {
            // light figures for the dark results screen
            st.fill = [](float, float v) { return Mix(Col(1, 1, 1), Hex(0xffd870), v); };
            st.outline = kInk;
            st.outline_px = 1.6f;
        }
        // DrawLabel takes a string, so the digit is followed by a terminating zero.
        char s[2] = {static_cast<char>('0' + d), 0};
        DrawLabel(cell, s, 8, 9, 19, 12.5f, on_panel ? 1.0f : 0.8f, st);
        c.Draw(cell, d * 16, 0);
    }
}

// A word picture: one word centred in its cell. Menus set their words 40 to
// 45 pixels apart, so the word keeps to the middle of its 60-pixel cell.
enum class WordState { kHighlighted, kPlain };

void PaintWord(Canvas& c, int x0, int y0, int w, int h, const char* word, WordState state,
               float size) {
    // Drawing on a separate canvas keeps the word's outline and glow out of the rows above and
    // below it on the sheet.
    Canvas cell(w, h);
    TextStyle st;
    if (state == WordState::kHighlighted) {
        st.fill = [](float, float v) {
            return Mix(Col(1, 1, 1), Hex(0xffc040), Smooth(0.2f, 1.0f, v));
        };
        st.outline = Hex(0x5a1010);
        st.outline_px = 2.2f;
        st.glow = WithAlpha(Hex(0xff7a20), 0.75f);
        st.glow_px = 4.0f;
    } else {
        st.fill = [](float, float v) { return Mix(Hex(0xd8dcf0), Hex(0x8890b8), v); };
        st.outline = WithAlpha(kInk, 0.9f);
        st.outline_px = 1.8f;
    }
    // The size limit leaves 8 pixels at each side of the cell, 184 of 200 for the menus, which has
    // room for the highlighted word's outline and glow.
    DrawLabel(cell, word, w * 0.5f, h * 0.5f, size, w - 16.0f, 1.4f, st, 2.0f, 1.0f);
    c.Draw(cell, x0, y0);
}

// Title words 0-5, then the pause and game-over words 6-8.
const char* const kMenuWords[9] = {"START", "PRACTICE", "REPLAY", "MUSIC ROOM", "OPTION",
                                   "QUIT",  "CONTINUE", "RETRY",  "TITLE"};

void PaintMenu(Canvas& c, bool highlighted) {
    // The row of a word is its index in kMenuWords, so RETRY, index 7, starts at y 420. Both
    // sheets share this layout, and swapping one for the other leaves the word in place.
    for (int i = 0; i < 9; i++) {
        PaintWord(c, 0, i * 60, 200, 60, kMenuWords[i],
                  highlighted ? WordState::kHighlighted : WordState::kPlain, 30);
    }
}

void PaintResultLabels(Canvas& c, bool english) {
    const char* japanese[6][2] = {{"SCORE", "得点"},   {"PLAYER", "残機"}, {"GAUGE", "霊力"},
                                  {"GRAZE", "かすり"}, {"TOTAL", "総合"},  {"RANK", "評価"}};
    // The English twin says each thing by its one word, the word every
    // English screen uses, with no gloss beside it.
    const char* in_english[6][2] = {{"SCORE", ""}, {"LIVES", ""}, {"GAUGE", ""},
                                    {"GRAZE", ""}, {"TOTAL", ""}, {"RANK", ""}};
    const auto& words = english ? in_english : japanese;
    for (int i = 0; i < 6; i++) {
        Canvas cell(200, 50);
        TextStyle st;
        st.fill = [](float, float v) { return Mix(Col(1, 1, 1), Hex(0x9ad8ff), v); };
        st.outline = Hex(0x081838);
        st.outline_px = 2.0f;
        st.glow = WithAlpha(Hex(0x3080ff), 0.5f);
        st.glow_px = 3.0f;
        DrawLabel(cell, words[i][0], 82, 24, 26, 130, 1.2f, st, 2.0f);
        TextStyle sub = GoldLabel();
        sub.outline_px = 1.3f;
        if (words[i][1][0] != '\0') DrawLabel(cell, words[i][1], 172, 27, 14, 44, 0.3f, sub);
        c.Draw(cell, 0, i * 50);
    }
}

void PaintRanks(Canvas& c) {
    const char* letters[6] = {"S", "A", "B", "C", "D", "E"};
    const Rgba top[6] = {Hex(0xffffff), Hex(0xffe0e0), Hex(0xffecd0),
                         Hex(0xe0ffe0), Hex(0xe0ecff), Hex(0xe8e8e8)};
    const Rgba bottom[6] = {Hex(0xffc020), Hex(0xff3040), Hex(0xff9020),
                            Hex(0x30c060), Hex(0x3070ff), Hex(0x8a8a98)};
    // Letters and both colour tables are matched by index, and the letter's cell starts at i * 84,
    // so S comes first and E ends at 504.
    for (int i = 0; i < 6; i++) {
        Canvas cell(84, 100);
        TextStyle st;
        // Plain copies for the fill to capture, so the style doesn't refer back to the tables.
        Rgba a = top[i], b = bottom[i];
        st.fill = [a, b](float, float v) { return Mix(a, b, Smooth(0.15f, 0.95f, v)); };
        st.outline = kInk;
        st.outline_px = 3.0f;
        st.glow = WithAlpha(bottom[i], 0.7f);
        st.glow_px = 4.0f;
        DrawLabel(cell, letters[i], 42, 50, 92, 70, 3.0f, st);
        c.Draw(cell, i * 84, 0);
    }
}

// A soft dark ribbon behind overlay titles, so they read over any field.
void Ribbon(Canvas& c, float cy, float half_h, float alpha) {
    const float w = c.Width();
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            // The ribbon is solid over the inner 60 percent of its half height and fades to
            // nothing at the full half height.
            float fy = Smooth(half_h, half_h * 0.6f, std::fabs(p.y - cy));
            float fx = Smooth(0.0f, w * 0.18f, p.x) * Smooth(w, w * 0.82f, p.x);
            float line = std::fabs(std::fabs(p.y - cy) - half_h * 0.78f) < 0.7f ? 0.8f : 0.0f;
            Rgba col = Mix(Hex(0x0a0a20), kGold, line);
            // The line is multiplied by fx twice, once here and once with the sum, so toward the
            // ends the gold fades sooner than the dark band.
            return WithAlpha(col, Clamp01(fy * alpha + line * fx) * fx);
        },
        2);
}

TextStyle TitleStyle(Rgba top, Rgba bottom, Rgba glow) {
    TextStyle st;
    // The colours are captured by value because the style outlives this call.
    st.fill = [=](float, float v) { return Mix(top, bottom, Smooth(0.1f, 1.0f, v)); };
    st.outline = kInk;
    st.outline_px = 2.5f;
    st.glow = glow;
    st.glow_px = 5.0f;
    return st;
}

void PaintPause(Canvas& c, bool english) {
    // The ribbon shades the whole canvas, so it goes down before the words that lie on it.
    Ribbon(c, 40, 34, 0.75f);
    DrawLabel(c, "PAUSE", 128, 34, 40, 220, 2.0f,
              TitleStyle(Col(1, 1, 1), Hex(0x9ad8ff), WithAlpha(Hex(0x3080ff), 0.6f)), 6.0f);
    TextStyle sub = GoldLabel();
    DrawLabel(c, english ? "a moment's rest" : "一時停止", 128, 64, 14, 200, 0.3f, sub,
              english ? 1.0f : 6.0f);
}

void PaintGameOver(Canvas& c, bool english) {
    Ribbon(c, 50, 44, 0.8f);
    DrawLabel(c, "GAME OVER", 203, 42, 50, 380, 2.4f,
              TitleStyle(Col(1, 1, 1), Hex(0xff5048), WithAlpha(Hex(0xc01020), 0.7f)), 5.0f);
    TextStyle sub = GoldLabel();
    DrawLabel(c, english ? "the maple leaves have fallen" : "紅葉は散りぬ", 203, 80, 15, 300, 0.3f,
              sub, english ? 1.0f : 6.0f);
}

// Backdrop of the results: a dark translucent sheet with a gold border, the
// rows' guide lines and a large faint watermark.
void PaintResultsBackdrop(Canvas& c) {
    const float w = c.Width(), h = c.Height();
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            // Distance to the nearest edge. The tests below run from the outside in and return at
            // once, so the frame wins over the guide lines and the lacquer.
            float border = std::min({p.x, p.y, w - p.x, h - p.y});
            if (border < 2.0f) return kGoldDeep;
            if (border < 4.0f) return WithAlpha(kInk, 0.9f);
            if (std::fabs(border - 8.0f) < 0.8f) return WithAlpha(kGold, 0.8f);
            // Used as the sheet's opacity, not its colour: 0.74 at the top, rising to 0.84 at the
            // foot, so the field still shows faintly through.
            float shade = 0.74f + 0.1f * (p.y / h);
            // the frame's wave-scale lacquer, a shade darker, warming toward the foot
            Rgba col = Mix(Scale(Lacquer(p), 0.8f), Hex(0x2a1430), 0.35f * p.y / h);
            // guide lines under the result rows (playfield y of each line's centre + 22)
            const float lines[6] = {30 + 24, 100 + 24, 170 + 24, 240 + 24, 310 + 24, 390 + 24};
            for (float ly : lines)
                if (std::fabs(p.y - ly) < 0.6f && p.x > 24 && p.x < w - 24)
                    return WithAlpha(kGold, 0.45f);
            return WithAlpha(col, shade);
        },
        2);
    // watermark: the maple leaf
    c.Fill(
        0, 0, w, h,
        [=](Vec2 p) {
            return SdMapleLeaf({p.x - w * 0.5f, p.y - h * 0.45f}, 150.0f);
        },
        [](Vec2) { return WithAlpha(Hex(0xff9040), 0.07f); });
    // small gold leaves in the corners
    const Vec2 corners[4] = {{20, 20}, {w - 20, 20}, {20, h - 20}, {w - 20, h - 20}};
    for (int i = 0; i < 4; i++) {
        Vec2 k = corners[i];
        // Left and right leaves tilt opposite ways, and the lower two get half a turn more, so the
        // four corners mirror each other.
        float ang = (i % 2 ? 0.6f : -0.6f) + (i >= 2 ? kPi : 0.0f);
        // The 12-pixel reach around the corner point has to hold the leaf of size 9 with its
        // 0.8-pixel ink edge.
        c.Fill(
            k.x - 12, k.y - 12, k.x + 12, k.y + 12,
            [=](Vec2 p) { return SdMapleLeaf(Rot(p - k, -ang), 9.0f) - 0.8f; },
            [](Vec2) { return kInk; });
        c.Fill(
            k.x - 12, k.y - 12, k.x + 12, k.y + 12,
            [=](Vec2 p) { return SdMapleLeaf(Rot(p - k, -ang), 9.0f); },
            [=](Vec2 p) { return Mix(Hex(0xfff0b0), kGold, Clamp01((p.y - k.y + 9) / 18.0f)); });
    }
    TextStyle st = TitleStyle(Col(1, 1, 1), Hex(0xffd060), WithAlpha(Hex(0xff8020), 0.4f));
    // The shared title style is meant for large letters; at size 14 its 2.5-pixel outline and
    // 5-pixel glow would clog the word.
    st.outline_px = 1.5f;
    st.glow_px = 2.0f;
    DrawLabel(c, "STAGE CLEAR", w * 0.5f, h - 16, 14, 200, 0.6f, st, 4.0f);
}

// Stage title card.
void PaintStageCard(Canvas& c, bool english) {
    const float w = c.Width();
    // Covers y 12 to 108, behind the three lines of text at 32, 64 and 92, and is more transparent
    // than the pause and game-over ribbons.
    Ribbon(c, 60, 48, 0.55f);
    DrawLabel(c, "STAGE 1", w * 0.5f, 32, 20, 180, 1.0f,
              TitleStyle(Col(1, 1, 1), Hex(0xffd060), WithAlpha(Hex(0xff8020), 0.5f)), 6.0f);
    DrawLabel(c, english ? "Moonlit Shore" : "月下の渚", w * 0.5f, 64, english ? 26 : 30, 190, 1.2f,
              TitleStyle(Col(1, 1, 1), Hex(0x9ad8ff), WithAlpha(Hex(0x3080ff), 0.6f)), 4.0f);
    TextStyle sub = GoldLabel();
    DrawLabel(c, english ? "a maple wind over the water" : "Maple Wind over the Moonlit Shore",
              w * 0.5f, 92, 11, 196, 0.2f, sub, 0.5f);
}

// A gradient with three stops down the height. Both halves give mid at t = 0.5, so there is no
// step; at t = 0.25 the colour is halfway from top to mid. Nothing depends on x, so the bar looks
// the same along its length.
void PaintHpBar(Canvas& c, Rgba top, Rgba mid, Rgba bottom) {
    const float h = c.Height();
    c.ShadeAll(
        [=](Vec2 p) -> Rgba {
            float t = p.y / h;
            return t < 0.5f ? Mix(top, mid, t * 2) : Mix(mid, bottom, (t - 0.5f) * 2);
        },
        1);
}

}  // namespace

// Registers a painter for each asset id. Language variants and light or dark sheets share one
// painter and differ only in the flag fixed by the lambda, so a layout change reaches both.
void AddInterfacePictures(std::vector<Picture>& out) {
    out.push_back({ASSET_FRAME_TOP, [](Canvas& c) { PaintFrameRegion(c, 0, 0, 464); }});
    // This piece starts at window y 16, right where the playfield begins, and relies on that
    // offset to continue the top strip's pattern.
    out.push_back({ASSET_FRAME_LEFT, [](Canvas& c) { PaintFrameRegion(c, 0, 16); }});
    out.push_back({ASSET_STATUS_PANEL, [](Canvas& c) { PaintPanel(c, false); }});
    out.push_back({ASSET_STATUS_PANEL_EN, [](Canvas& c) { PaintPanel(c, true); }});
    out.push_back({ASSET_DIGITS_PANEL, [](Canvas& c) { PaintDigits(c, true); }});
    out.push_back({ASSET_DIGITS_RESULTS, [](Canvas& c) { PaintDigits(c, false); }});
    out.push_back({ASSET_MENU_WORDS_ON, [](Canvas& c) { PaintMenu(c, true); }});
    out.push_back({ASSET_MENU_WORDS_OFF, [](Canvas& c) { PaintMenu(c, false); }});
    out.push_back({ASSET_RESULT_LABELS, [](Canvas& c) { PaintResultLabels(c, false); }});
    out.push_back({ASSET_RESULT_LABELS_EN, [](Canvas& c) { PaintResultLabels(c, true); }});
    out.push_back({ASSET_RANKS, PaintRanks});
    out.push_back({ASSET_PAUSE, [](Canvas& c) { PaintPause(c, false); }});
    out.push_back({ASSET_PAUSE_EN, [](Canvas& c) { PaintPause(c, true); }});
    out.push_back({ASSET_GAME_OVER, [](Canvas& c) { PaintGameOver(c, false); }});
    out.push_back({ASSET_GAME_OVER_EN, [](Canvas& c) { PaintGameOver(c, true); }});
    out.push_back({ASSET_RESULTS_BACKDROP, PaintResultsBackdrop});
    out.push_back({ASSET_STAGE_CARD, [](Canvas& c) { PaintStageCard(c, false); }});
    out.push_back({ASSET_STAGE_CARD_EN, [](Canvas& c) { PaintStageCard(c, true); }});
    out.push_back({ASSET_HP_BAR_RED,
                   [](Canvas& c) { PaintHpBar(c, Hex(0xffc0c8), Hex(0xff3050), Hex(0x801020)); }});
    out.push_back({ASSET_HP_BAR_BLUE,
                   [](Canvas& c) { PaintHpBar(c, Hex(0xd0f4ff), Hex(0x30a0ff), Hex(0x103880)); }});
}

}  // namespace art
