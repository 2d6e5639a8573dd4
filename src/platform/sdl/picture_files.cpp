// PNG pictures: the game's own decoded by libpng from memory, and small
// PNG files of any size written and read back through SDL_image for tests
// and the headless driver.
#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include "platform/backend.h"
#include "platform/platform_control.h"
#include "platform/sdl/sdl_state.h"

void sdl::StartPictureLibrary() {
    IMG_Init(IMG_INIT_PNG);
}

void sdl::StopPictureLibrary() {
    IMG_Quit();
}

namespace backend {

bool DecodePng(const std::vector<unsigned char>& bytes, std::vector<std::uint32_t>* argb, int* w,
               int* h) {
    // libpng stops at the end of the bytes; the size is checked before any
    // pixel is made.
    constexpr png_uint_32 kMaxSide = 8192;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    bool ok = false;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) &&
        image.width <= kMaxSide && image.height <= kMaxSide) {
        // Straight alpha, bytes B, G, R, A: 0xAARRGGBB words on a little-endian machine.
        image.format = PNG_FORMAT_BGRA;
        argb->resize(static_cast<std::size_t>(image.width) * image.height);
        ok = png_image_finish_read(&image, nullptr, argb->data(),
                                   static_cast<png_int_32>(image.width * 4), nullptr) != 0;
        *w = static_cast<int>(image.width);
        *h = static_cast<int>(image.height);
    }
    png_image_free(&image);
    return ok;
}

}  // namespace backend

int SavePicturePng(const char* path, int w, int h, const std::uint32_t* rgb) {
    if (!path || !rgb || w <= 0 || h <= 0) return -1;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return -1;
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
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
    SDL_RWclose(file);
    if (!loaded) return -1;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return -1;
    int rc = -1;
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
