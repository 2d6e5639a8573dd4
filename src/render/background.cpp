#include "render/background.h"

#include "assets/asset_list.h"
#include "core/game_state.h"
#include "platform/platform.h"

BackObject Object[BACK_OBJECT_MAX];
int object_count;

namespace {

// One object of the stage scenery.
struct SceneryEntry {
    int kind;                    // BackObjectKind
    int picture;                 // 0 the mist, 1 the grove (scenery_picture)
    int tex_size, tex_w, tex_h;  // texture coordinate scale
    float half_w, half_h;        // half-extent of a strip
    float x, y;                  // centre of every strip
};

// Every object shares these depths: fully transparent at 1000 and -400,
// fully opaque from 400 down to -200, 11 strips 140 apart.
constexpr float SCENERY_FROM_FAR = 1000.0f;
constexpr float SCENERY_TO_FAR = 400.0f;
constexpr float SCENERY_TO_NEAR = -200.0f;
constexpr float SCENERY_FROM_NEAR = -400.0f;
constexpr int SCENERY_STRIPS = 11;

// The sky wall behind everything, then the two rows of side panels. Both rows
// share one picture, loaded once.
constexpr SceneryEntry scenery[] = {
    {BACK_FACING, 0, 312, 300, 400, 300.0f, 400.0f, 330.0f, 0.0f},
    {BACK_SIDE, 1, 1012, 390, 512, 73.0f, 90.0f, 170.0f, 240.0f},
    {BACK_SIDE, 1, 1012, 390, 512, 73.0f, 90.0f, 384.0f, 240.0f},
};

constexpr AssetId scenery_picture[2] = {ASSET_SCENERY_MIST, ASSET_SCENERY_GROVE};

// The pictures are kept for reuse from one game to the next. A handle is
// trusted only while it still names a picture of the size we loaded, so a
// restarted platform (which hands out the same numbers again) gets fresh loads
// and never has someone else's picture freed or drawn as scenery.
int scenery_image[2] = {-1, -1};
int scenery_w[2];
int scenery_h[2];

int ScenerySlot(int p) {
    int w = 0, h = 0;
    if (GetImageSize(scenery_image[p], &w, &h) != 0 || w != scenery_w[p] || h != scenery_h[p]) {
        scenery_image[p] = LoadImageFileLater(Asset(scenery_picture[p]).path);
        QueueImageDecode(scenery_image[p]);
        if (GetImageSize(scenery_image[p], &scenery_w[p], &scenery_h[p]) != 0) {
            scenery_image[p] = -1;
        }
    }
    return scenery_image[p];
}

// Places the six corners of a strip around its centre.
void PlaceStripVertices(const BackObject& o, BackStrip& s) {
    for (int k = 0; k < BACK_STRIP_VERTICES; ++k) {
        const float du = static_cast<float>(back_corner[k].du);
        const float dv = static_cast<float>(back_corner[k].dv);
        Vertex3D& v = s.vertex[k];
        switch (o.kind) {
            case BACK_FACING:
                v.x = s.x + du * o.half_w;
                v.y = s.y + dv * o.half_h;
                v.z = s.z;
                break;
            case BACK_SIDE:
                v.x = s.x;
                v.y = s.y + dv * o.half_h;
                v.z = s.z + du * o.spacing / 2.0f;
                break;
            case BACK_FLOOR:
                v.x = s.x + du * o.half_w;
                v.y = s.y;
                v.z = s.z + dv * o.spacing / 2.0f;
                break;
            default:
                v.x = s.x;
                v.y = s.y;
                v.z = s.z;
                break;
        }
    }
}

// Keeps a strip centre inside the ring of depths; the ring is exactly
// strip_count spacings long, so the strips stay evenly spread.
void WrapStrip(const BackObject& o, BackStrip& s) {
    const float lo = o.From.near - o.spacing / 2.0f;
    const float hi = o.From.far + o.spacing / 2.0f;
    if (s.z < lo) s.z = hi - (lo - s.z);
    if (s.z > hi) s.z = lo + (s.z - hi);
}

void MoveObject(int index) {
    BackObject& o = Object[index];
    for (int i = 0; i < o.strip_count; ++i) {
        o.strip[i].z -= BACK_STEP;
        PlaceStripVertices(o, o.strip[i]);
    }
    if (o.From.far - o.To.far <= 0.0f) {
        WriteLog("Object[%d].Fromの設定がおかしい\n", index);
        return;
    }
    if (o.To.near - o.From.near <= 0.0f) {
        WriteLog("Object[%d].Toの設定がおかしい\n", index);
        return;
    }
    for (int i = 0; i < o.strip_count; ++i) {
        BackStrip& s = o.strip[i];
        // The corners keep this frame's place: a strip that just wrapped is
        // drawn once more where it was, fully faded, and appears far away next frame.
        WrapStrip(o, s);
        for (int k = 0; k < BACK_STRIP_VERTICES; ++k) {
            s.vertex[k].a = BackAlpha(o, s.vertex[k].z);
        }
    }
}

// Farthest strip first, so the nearer ones cover it. Adjacent swaps on a
// strictly greater depth only: strips at the same depth keep their order.
void SortObject(BackObject& o) {
    for (int pass = o.strip_count - 1; pass > 0; --pass) {
        for (int i = 0; i < pass; ++i) {
            if (o.strip[i + 1].z > o.strip[i].z) {
                const BackStrip nearer = o.strip[i];
                o.strip[i] = o.strip[i + 1];
                o.strip[i + 1] = nearer;
            }
        }
    }
}

}  // namespace

std::uint8_t BackAlpha(const BackObject& o, float z) {
    float alpha = 0.0f;
    if (z <= o.From.near) {
        alpha = 0.0f;
    } else if (z < o.To.near) {
        alpha = 255.0f / (o.To.near - o.From.near) * (z - o.From.near);
    } else if (z <= o.To.far) {
        alpha = 255.0f;
    } else if (z < o.From.far) {
        alpha = 255.0f / (o.From.far - o.To.far) * (o.From.far - z);
    }
    if (alpha < 0.0f) alpha = 0.0f;
    if (alpha > 255.0f) alpha = 255.0f;
    return static_cast<std::uint8_t>(alpha);
}

void SetupBackground() {
    object_count = 0;
    const int image[2] = {ScenerySlot(0), ScenerySlot(1)};
    for (const SceneryEntry& e : scenery) {
        AddObject(e.kind, image[e.picture], e.tex_size, e.tex_w, e.tex_h, e.half_w, e.half_h,
                  SCENERY_FROM_FAR, SCENERY_TO_FAR, SCENERY_TO_NEAR, SCENERY_FROM_NEAR, e.x, e.y,
                  SCENERY_STRIPS);
    }
}

void AddObject(int kind, int image, int tex_size, int tex_w, int tex_h, float half_w, float half_h,
               float from_far, float to_far, float to_near, float from_near, float x, float y,
               int count) {
    if (object_count >= BACK_OBJECT_MAX) {
        WriteLog("オブジェクト登録オーバー\n");
        return;
    }
    BackObject& o = Object[object_count];
    ++object_count;
    // The record holds 11 strips; a longer row is cut to 11 spread over the
    // same depths, so the ring stays even.
    if (count > BACK_STRIP_MAX) count = BACK_STRIP_MAX;
    o.kind = kind;
    o.image = image;
    o.tex_size = tex_size;
    o.tex_w = tex_w;
    o.tex_h = tex_h;
    o.half_w = half_w;
    o.half_h = half_h;
    o.From = DepthRange{from_far, from_near};
    o.To = DepthRange{to_far, to_near};
    if (count - 1 <= 0) {
        // Registered, but with no strips: it never moves or draws.
        o.strip_count = 0;
        o.spacing = 0.0f;
        WriteLog("表示数の設定が異常です\n");
        return;
    }
    o.strip_count = count;
    o.spacing = (from_far - from_near) / static_cast<float>(count - 1);
    // A zero texture size would divide by zero; such a strip shows one copy.
    const float u_span =
        tex_size != 0 ? static_cast<float>(tex_w) / static_cast<float>(tex_size) : 1.0f;
    const float v_span =
        tex_size != 0 ? static_cast<float>(tex_h) / static_cast<float>(tex_size) : 1.0f;
    for (int i = 0; i < count; ++i) {
        BackStrip& s = o.strip[i];
        // The first strip starts one spacing nearer than the near limit: it
        // wraps to the far end on the first frame.
        s.x = x;
        s.y = y;
        s.z = from_near + static_cast<float>(i - 1) * o.spacing;
        for (int k = 0; k < BACK_STRIP_VERTICES; ++k) {
            Vertex3D& v = s.vertex[k];
            v.b = v.g = v.r = v.a = 255;
            v.u = static_cast<float>(back_corner[k].u) * u_span;
            v.v = static_cast<float>(back_corner[k].v) * v_span;
        }
        PlaceStripVertices(o, s);
    }
}

void MoveBackground() {
    for (int i = 0; i < object_count; ++i) {
        MoveObject(i);
        SortObject(Object[i]);
    }
}

void DrawBackground() {
    MoveBackground();
    SetClipRect(PLAYFIELD_X, PLAYFIELD_Y, PLAYFIELD_RIGHT, PLAYFIELD_BOTTOM);
    SetFilter(1);
    for (int i = 0; i < object_count; ++i) {
        const BackObject& o = Object[i];
        // The far fog is soft and covers the playfield a dozen times over:
        // drawn at half the resolution, it looks the same for a quarter of the fill.
        const bool half = o.kind == BACK_FACING && BeginHalfResolution() == 0;
        for (int j = 0; j < o.strip_count; ++j) {
            DrawTexturedTriangles(o.strip[j].vertex, 2, o.image, true);
        }
        if (half) EndHalfResolution();
    }
    SetFilter(0);
    SetClipRect(0, 0, kScreenW, kScreenH);
}
