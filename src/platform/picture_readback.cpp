// The picture read back for tests and the headless driver: whole frames,
// small PNG files of any size, and drawing switched off between the passes
// a driver wants pictured.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/video_state.h"

using video::V;

int ReadScreen(std::uint32_t* rgb) {
    video::State& v = V();
    // On -1 nothing has been written to rgb. The buffer's size isn't passed in, so it must hold as
    // many pixels as v.picture.
    if (!rgb || !v.ready) return -1;
    if (v.half_active) EndHalfResolution();  // what is read is the whole picture
    // The top byte is dropped, so 0xFF102030 comes out as 0x102030, the same form LoadPicturePng
    // gives.
    for (std::size_t i = 0; i < v.picture.size(); ++i) rgb[i] = v.picture[i] & 0xFFFFFFu;
    return 0;
}

int SavePicturePng(const char* path, int w, int h, const std::uint32_t* rgb) {
    if (!path || !rgb || w <= 0 || h <= 0) return -1;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return -1;
    for (int y = 0; y < h; ++y) {
        // pitch counts bytes and may include padding, so rows are stepped through a byte pointer.
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        // Pixels from ReadScreen have a zero top byte, which would be saved as fully transparent
        // without this.
        for (int x = 0; x < w; ++x) row[x] = rgb[y * w + x] | 0xFF000000u;
    }
    const int rc = IMG_SavePNG(surface, path);
    SDL_FreeSurface(surface);
    return rc == 0 ? 0 : -1;
}

int LoadPicturePng(const char* path, int w, int h, std::uint32_t* rgb) {
    if (!path || !rgb) return -1;
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (!file) return -1;
    SDL_Surface* loaded = IMG_LoadPNG_RW(file);
    // IMG_LoadPNG_RW leaves the stream open; closing before the check covers both outcomes.
    SDL_RWclose(file);
    if (!loaded) return -1;
    // A PNG may decode to a palette or 24-bit surface; the loop below needs 32-bit pixels.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return -1;
    int rc = -1;
    // No scaling: another size leaves rgb untouched and rc at -1.
    if (surface->w == w && surface->h == h) {
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < w; ++x) rgb[y * w + x] = row[x] & 0xFFFFFFu;
        }
        rc = 0;
    }
    SDL_FreeSurface(surface);
    return rc;
}

void SetNoRender(bool no_render) {
    V().no_render = no_render;
}
