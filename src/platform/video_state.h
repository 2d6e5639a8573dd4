// What the video files of the platform share: the picture every draw goes
// into, the image table and the drawing state (blend, brightness, clip,
// filter). Every pixel is made on the CPU into one 640 x 480 picture of
// premultiplied 0xAARRGGBB pixels; a window only shows it (the backend's).
// Never included by game code.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "picture/compositor.h"
#include "picture/turned_frames.h"
#include "platform/platform_control.h"

namespace video {

// A rectangle of pixels: its top-left corner and its size.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The pixels that one or more image handles draw from (cells share one),
// premultiplied.
struct Sheet {
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    int refs = 0;         // image handles that use it; freed when the last goes
    int load = -1;        // its file's decode not yet in place (images.cpp), or -1
    bool broken = false;  // its file turned out damaged when decoded: it draws nothing
};

struct Image {
    bool in_use = false;
    int sheet = -1;      // index into State::sheets
    Rect src;            // the image's part of the sheet
    bool round = false;  // looks the same at every angle and mirrored: drawn upright
    std::vector<compositor::RowSpan> spans;  // where each row of the image has pixels
    std::unique_ptr<TurnedFrames> turned;    // small and not round: kept turned
};

struct State {
    bool ready = false;
    bool no_render = false;
    bool skipped = false;  // SkipPicture: the game leaves the picture of its passes out

    std::vector<std::uint32_t> picture;  // kScreenW x kScreenH, opaque
    std::vector<Sheet> sheets;
    std::vector<Image> images;  // handle h is images[h - 1]

    // Drawing state; stays in force until changed.
    int blend_mode = 0;     // BlendMode
    int blend_param = 255;  // 0-255
    std::uint8_t bright_r = 255, bright_g = 255, bright_b = 255;
    Rect clip{0, 0, 640, 480};
    int filter = 0;  // 0 nearest, 1 bilinear

    // Between BeginHalfResolution and EndHalfResolution draws go to this
    // layer of half the picture's size, scaled by a half.
    std::vector<std::uint32_t> half_layer;  // kScreenW / 2 x kScreenH / 2
    bool half_active = false;
    Rect half_area;  // the part of the picture the layer stands for
};

State& V();

// True when drawing should happen at all: platform up, drawing on and a
// clip rectangle that lets something through.
inline bool Drawing() {
    const State& v = V();
    return v.ready && !v.no_render && !v.skipped && v.clip.w > 0 && v.clip.h > 0;
}

// True while nothing reaches the picture: drawing is off, or the game skips it.
inline bool PictureOff() {
    const State& v = V();
    return v.no_render || v.skipped;
}

// Where draws land now: the picture, or the half-resolution layer.
struct Canvas {
    compositor::Pixels whole;
    int clip_x0, clip_y0, clip_x1, clip_y1;  // the clip rectangle on it
    double scale;                            // picture pixels to canvas pixels: 1 or 0.5
    // The clip rectangle's part alone, its top-left at (clip_x0, clip_y0).
    compositor::Pixels Clipped() const {
        return {whole.data + clip_y0 * whole.stride + clip_x0, clip_x1 - clip_x0, clip_y1 - clip_y0,
                whole.stride};
    }
};
Canvas CurrentCanvas();
compositor::Pixels PicturePixels();

// The blend and colour modulation of a draw under the drawing state.
compositor::Blend CurrentBlend(bool transparent);
compositor::Tint CurrentTint();

// The image behind a handle, or nullptr for -1, 0, freed or unknown handles.
// Its size is known; its pixels may still wait to be decoded.
const Image* FindImage(int handle);
// The image behind a handle with its pixels in place, for drawing: a decode
// still waiting is finished first (or waited for). nullptr as FindImage, and
// for a picture whose file turned out damaged.
const Image* ImageToDraw(int handle);
compositor::ConstPixels ImagePixels(const Image& image);

// Draws premultiplied pixels upright with their top-left at picture point
// (x, y), under the drawing state; `spans` may be nullptr. Drawn opaque, a
// picture covers its whole rectangle.
void DrawUpright(const compositor::ConstPixels& src, const compositor::RowSpan* spans, double x,
                 double y, bool transparent);

// The picture as it is to be shown or read: a half-resolution layer still
// open is ended first.
const std::uint32_t* FinishedPicture();

// A frame is on the screen: decodes queued so far may start on the loading thread.
void NoteFrameShown();

// Release of the parts owned by the other files, called by VideoShutdown.
void ReleaseImages();
void ReleaseText();
void ReleaseHalfResolution();

}  // namespace video
