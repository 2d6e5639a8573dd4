// What the video files of the platform share: the renderer and its picture,
// the image table and the drawing state (blend, brightness, clip, filter).
// Never included by game code.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/platform_control.h"

namespace video {

// A texture that one or more image handles draw from (cells share one).
struct TextureSlot {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int refs = 0;  // image handles that use it; freed when the last goes
};

struct Image {
    bool in_use = false;
    int slot = -1;       // index into State::textures
    SDL_Rect src{};      // the image's part of the texture
    bool round = false;  // looks the same at every angle and mirrored (software renderer only)
};

struct State {
    bool ready = false;
    bool headless = false;
    bool no_render = false;

    SDL_Window* window = nullptr;
    SDL_Surface* offscreen = nullptr;  // headless: what the software renderer draws to
    SDL_Renderer* renderer = nullptr;  // draws and state changes take it from DirectRenderer
    SDL_Texture* picture = nullptr;    // the 640 x 480 back buffer every draw goes to
    bool software = false;             // the renderer is SDL's software one

    std::vector<TextureSlot> textures;
    std::vector<Image> images;  // handle h is images[h - 1]

    // Drawing state; stays in force until changed.
    int blend_mode = 0;     // BlendMode
    int blend_param = 255;  // 0-255
    Uint8 bright_r = 255, bright_g = 255, bright_b = 255;
    SDL_Rect clip{0, 0, 640, 480};
    int filter = 0;  // 0 nearest, 1 bilinear

    std::vector<Uint32> pixels;  // readback scratch, reused

    // Between BeginHalfResolution and EndHalfResolution draws go to this
    // layer of half the picture's size, scaled by a half.
    SDL_Texture* half_layer = nullptr;
    bool half_active = false;
    SDL_Rect half_area{};  // the part of the picture the layer stands for
};

State& V();

// True when drawing should happen at all: platform up, drawing on and a
// clip rectangle that lets something through.
inline bool Drawing() {
    const State& v = V();
    return v.ready && !v.no_render && v.clip.w > 0 && v.clip.h > 0;
}

// The image behind a handle, or nullptr for -1, 0, freed or unknown handles.
const Image* FindImage(int handle);
SDL_Texture* ImageTexture(const Image& image);
void ImageTextureSize(const Image& image, int* w, int* h);

// Sets blend mode, colour/alpha modulation and sampling of a texture for
// one direct draw from the current drawing state (after sending the batch).
void PrepareTexture(SDL_Texture* texture, bool transparent);
// Blend mode and the alpha that vertex colours and rect colours carry.
SDL_BlendMode CurrentBlendMode(bool transparent);
Uint8 CurrentAlpha();

// Sets how a texture samples. Every change of sampling goes through here:
// SDL's OpenGL renderers would otherwise draw queued or later draws from the
// wrong texture or with the wrong filter (see texture_sampling.cpp).
void SetSampling(SDL_Renderer* renderer, SDL_Texture* texture, SDL_ScaleMode mode);

// The renderer for every use but the sprite batch's own: a draw that is not
// batched, a read-back, a change of target, clip, scale or of a texture's
// state, the release of a texture. The sprites waiting in the batch go to
// the renderer first, so that what was drawn before is drawn before, and
// nothing a waiting sprite draws from changes under it. This is the one way
// the batch is sent from outside the batcher (draw2d.cpp): nothing else
// flushes it.
SDL_Renderer* DirectRenderer();
// Forgets the waiting sprites without drawing them (shutdown).
void DropSprites();

// Puts the picture back as the render target with the clip rectangle in force.
void RestoreTarget();
// Reads a rectangle of the picture as ARGB8888 into V().pixels (pitch w * 4).
bool ReadPicture(const SDL_Rect& rect);

// Release of the parts owned by the other files, called by VideoShutdown.
void ReleaseImages();
void ReleaseText();
void ReleaseTriangles();
void ReleaseHalfResolution();

}  // namespace video
