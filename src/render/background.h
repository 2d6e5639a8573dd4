// The scrolling 3-D scenery behind the playfield: rows of textured strips that
// flow toward the viewer, fade in far away and out close up, and wrap around.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int BACK_OBJECT_MAX = 9;      // slots of Object
constexpr int BACK_STRIP_MAX = 11;      // strips an object holds
constexpr int BACK_STRIP_VERTICES = 6;  // two triangles (0, 1, 2) and (3, 4, 5)
constexpr float BACK_STEP = 3.0f;       // depth a strip moves toward the viewer per drawn frame

enum BackObjectKind {
    BACK_FACING = 0,  // quads facing the viewer
    BACK_SIDE = 1,    // quads in the y-z plane at the object's x
    BACK_FLOOR = 2,   // quads in the x-z plane at the object's y
};

// One corner of a strip: unit offsets and texture unit.
struct BackCorner {
    int du;
    int dv;
    int u;
    int v;
};

// Shared by every strip.
inline constexpr BackCorner back_corner[BACK_STRIP_VERTICES] = {
    {-1, 1, 0, 0}, {1, 1, 1, 0}, {-1, -1, 0, 1}, {1, -1, 1, 1}, {-1, -1, 0, 1}, {1, 1, 1, 0},
};

// A pair of depth limits.
struct DepthRange {
    float far;   // farther limit
    float near;  // nearer limit
};

struct BackStrip {
    float x;  // centre
    float y;
    float z;
    Vertex3D vertex[BACK_STRIP_VERTICES];
};

struct BackObject {
    int kind;      // BackObjectKind
    int image;     // texture of every strip
    int tex_size;  // texture coordinates run to tex_w / tex_size and tex_h / tex_size
    int tex_w;
    int tex_h;
    float half_w;     // half-extent of a strip in x
    float half_h;     // half-extent of a strip in y
    float spacing;    // depth between neighbouring strips
    DepthRange From;  // outer limits: fully transparent at or beyond them
    DepthRange To;    // inner limits: fully opaque between them
    int strip_count;  // strips in use, at most 11
    BackStrip strip[BACK_STRIP_MAX];
};

// The scenery, rebuilt by every new game.
extern BackObject Object[BACK_OBJECT_MAX];
extern int object_count;  // objects in use, 0-9

// Called first by the new-game reset: loads the pictures and places the objects.
void SetupBackground();
void AddObject(int kind, int image, int tex_size, int tex_w, int tex_h, float half_w, float half_h,
               float from_far, float to_far, float to_near, float from_near, float x, float y,
               int count);
// Moves, sorts and draws the scenery; the render pass calls it first.
void DrawBackground();
// The scenery's step alone, as DrawBackground takes it: for a pass drawn without a picture.
void MoveBackground();
// Alpha of a strip corner at depth z: fades in beyond To.far, out nearer than To.near.
std::uint8_t BackAlpha(const BackObject& o, float z);
