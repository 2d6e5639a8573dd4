// The image table: PNG files, cells cut from them, blank images and copies
// of the picture. Handles are 1-based indices into the table; cells of one
// file share its texture.
#include <SDL.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>
#include <cstdio>
#include <cstring>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/video_state.h"

using video::V;

namespace video {

const Image* FindImage(int handle) {
    State& v = V();
    if (handle < 1 || handle > static_cast<int>(v.images.size())) return nullptr;
    const Image& image = v.images[handle - 1];
    return image.in_use ? &image : nullptr;
}

SDL_Texture* ImageTexture(const Image& image) { return V().textures[image.slot].texture; }

void ImageTextureSize(const Image& image, int* w, int* h) {
    const TextureSlot& slot = V().textures[image.slot];
    *w = slot.w;
    *h = slot.h;
}

void ReleaseImages() {
    State& v = V();
    for (TextureSlot& slot : v.textures) {
        if (slot.texture) SDL_DestroyTexture(slot.texture);
    }
    v.textures.clear();
    v.images.clear();
}

}  // namespace video

namespace {

int AddTexture(SDL_Texture* texture, int w, int h) {
    video::State& v = V();
    for (size_t i = 0; i < v.textures.size(); ++i) {
        if (v.textures[i].refs == 0 && !v.textures[i].texture) {
            v.textures[i] = video::TextureSlot{texture, w, h, 0};
            return static_cast<int>(i);
        }
    }
    v.textures.push_back(video::TextureSlot{texture, w, h, 0});
    return static_cast<int>(v.textures.size()) - 1;
}

// Takes the lowest free handle for a part of a texture.
int AddImage(int slot, const SDL_Rect& src) {
    video::State& v = V();
    v.textures[slot].refs += 1;
    for (size_t i = 0; i < v.images.size(); ++i) {
        if (!v.images[i].in_use) {
            v.images[i] = video::Image{true, slot, src};
            return static_cast<int>(i) + 1;
        }
    }
    v.images.push_back(video::Image{true, slot, src});
    return static_cast<int>(v.images.size());
}

void DropTextureRef(int slot) {
    video::TextureSlot& t = V().textures[slot];
    if (--t.refs > 0) return;
    if (t.texture) SDL_DestroyTexture(t.texture);
    t = video::TextureSlot{};
}

// The game ships only PNG pictures, so only libpng ever sees a picture file,
// and only once its header has shown a sane size.
constexpr long long kMaxPictureBytes = 32ll << 20;
constexpr std::uint32_t kMaxPictureSide = 8192;

std::uint32_t Be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// Why the file at `full` is not a PNG we decode, or nullptr when it is one.
// A missing file gives "missing", which the game's own checks report.
const char* CheckPngFile(const char* full) {
    struct stat st;
    if (stat(full, &st) != 0) return "missing";
    if (!S_ISREG(st.st_mode)) return "not a file";
    if (st.st_size > kMaxPictureBytes) return "larger than 32 MiB";
    unsigned char head[24] = {};
    std::FILE* f = std::fopen(full, "rb");
    if (!f) return "cannot be read";
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got < sizeof head || std::memcmp(head, kSignature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        return "not a PNG picture";
    }
    const std::uint32_t w = Be32(head + 16), h = Be32(head + 20);
    if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        return "larger than 8192 pixels a side";
    }
    return nullptr;
}

// The whole file is read (it is at most kMaxPictureBytes) and decoded from
// memory by libpng, which stops at the end of the bytes: a file cut inside a
// chunk is refused at once, where a reader over the open file could keep
// skipping a chunk that claims gigabytes.
SDL_Surface* LoadPngSurface(const char* path, const char* full) {
    if (const char* why = CheckPngFile(full)) {
        if (std::strcmp(why, "missing") != 0) WriteLog("%s: %s; not loaded\n", path, why);
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    std::FILE* f = std::fopen(full, "rb");
    if (!f) return nullptr;
    unsigned char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 &&
           bytes.size() <= static_cast<std::size_t>(kMaxPictureBytes)) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(f);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    SDL_Surface* surface = nullptr;
    if (bytes.size() <= static_cast<std::size_t>(kMaxPictureBytes) &&
        png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) &&
        image.width <= kMaxPictureSide && image.height <= kMaxPictureSide) {
        // Straight alpha, bytes B, G, R, A: ARGB8888 as the texture wants it.
        image.format = PNG_FORMAT_BGRA;
        surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                 static_cast<int>(image.height), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        if (surface && !png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch,
                                              nullptr)) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }
    png_image_free(&image);
    if (!surface) WriteLog("%s: damaged PNG picture; not loaded\n", path);
    return surface;
}

// Loads a PNG from the game folder into a texture slot; -1 when it fails.
int LoadTextureSlot(const char* path) {
    video::State& v = V();
    if (!v.ready || !path) return -1;
    char full[4096];
    ResolveGamePath(path, full, sizeof full);
    SDL_Surface* loaded = LoadPngSurface(path, full);
    if (!loaded) return -1;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return -1;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(v.renderer, argb);
    const int w = argb->w, h = argb->h;
    SDL_FreeSurface(argb);
    if (!texture) return -1;
    return AddTexture(texture, w, h);
}

}  // namespace

int LoadImageFile(const char* path) {
    const int slot = LoadTextureSlot(path);
    if (slot < 0) return -1;
    const video::TextureSlot& t = V().textures[slot];
    return AddImage(slot, SDL_Rect{0, 0, t.w, t.h});
}

int LoadImageCells(const char* path, int count, int columns, int rows, int cell_w, int cell_h,
                   int* cells) {
    if (!cells || count <= 0) return -1;
    for (int i = 0; i < count; ++i) cells[i] = -1;
    if (columns <= 0 || rows <= 0 || cell_w <= 0 || cell_h <= 0 || count > columns * rows)
        return -1;
    const int slot = LoadTextureSlot(path);
    if (slot < 0) return -1;
    video::TextureSlot& t = V().textures[slot];
    if (columns * cell_w > t.w || rows * cell_h > t.h) {
        // The grid does not fit the picture: nothing is cut.
        SDL_DestroyTexture(t.texture);
        t = video::TextureSlot{};
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        const SDL_Rect src{(i % columns) * cell_w, (i / columns) * cell_h, cell_w, cell_h};
        cells[i] = AddImage(slot, src);
    }
    return 0;
}

int CreateBlankImage(int w, int h) {
    video::State& v = V();
    if (!v.ready || w <= 0 || h <= 0) return -1;
    SDL_Texture* texture =
        SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!texture) return -1;
    // A new image is black, not whatever the memory held.
    std::vector<Uint32>& px = v.pixels;
    px.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFF000000u);
    SDL_UpdateTexture(texture, nullptr, px.data(), w * 4);
    return AddImage(AddTexture(texture, w, h), SDL_Rect{0, 0, w, h});
}

int CaptureScreenRect(int x1, int y1, int x2, int y2, int image) {
    video::State& v = V();
    const video::Image* img = video::FindImage(image);
    if (!img || !v.ready) return -1;
    if (v.no_render) return 0;
    SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
    const SDL_Rect screen{0, 0, kScreenW, kScreenH};
    if (!SDL_IntersectRect(&rect, &screen, &rect)) return -1;
    // Only what fits into the image is copied.
    rect.w = std::min(rect.w, img->src.w - (rect.x - x1));
    rect.h = std::min(rect.h, img->src.h - (rect.y - y1));
    if (rect.w <= 0 || rect.h <= 0) return -1;
    if (!video::ReadPicture(rect)) return -1;
    // The copy is opaque whatever alpha the drawing left in the picture.
    for (Uint32& p : v.pixels) p |= 0xFF000000u;
    const SDL_Rect dst{img->src.x + (rect.x - x1), img->src.y + (rect.y - y1), rect.w, rect.h};
    return SDL_UpdateTexture(video::ImageTexture(*img), &dst, v.pixels.data(), rect.w * 4) == 0
               ? 0
               : -1;
}

int FreeImage(int image) {
    const video::Image* img = video::FindImage(image);
    if (!img) return -1;
    const int slot = img->slot;
    V().images[image - 1] = video::Image{};
    DropTextureRef(slot);
    return 0;
}

int GetImageSize(int image, int* w, int* h) {
    const video::Image* img = video::FindImage(image);
    if (!img) return -1;
    if (w) *w = img->src.w;
    if (h) *h = img->src.h;
    return 0;
}
