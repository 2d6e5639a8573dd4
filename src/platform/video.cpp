// The window (or the headless picture) and the frame: every draw goes into a
// 640 x 480 target texture, which the window shows scaled with its aspect kept.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/display_state.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/video_state.h"

namespace video {

State& V() {
    static State state;
    return state;
}

void RestoreTarget() {
    State& v = V();
    SDL_Renderer* renderer = DirectRenderer();
    // Changing the target drops the clip rectangle and the scale, so both go back on here.
    SDL_SetRenderTarget(renderer, v.half_active ? v.half_layer : v.picture);
    const float scale = v.half_active ? 0.5f : 1.0f;
    SDL_RenderSetScale(renderer, scale, scale);
    const SDL_Rect& clip = v.clip;
    if (clip.x == 0 && clip.y == 0 && clip.w == kScreenW && clip.h == kScreenH) {
        SDL_RenderSetClipRect(renderer, nullptr);
    } else {
        SDL_RenderSetClipRect(renderer, &clip);
    }
}

bool ReadPicture(const SDL_Rect& rect) {
    State& v = V();
    if (!v.ready || rect.w <= 0 || rect.h <= 0) return false;
    if (v.half_active) EndHalfResolution();  // what is read is the whole picture
    SDL_Renderer* renderer = DirectRenderer();
    v.pixels.resize(static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h));
    return SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, v.pixels.data(),
                                rect.w * 4) == 0;
}

}  // namespace video

using video::V;

namespace {

void ShowPicture() {
    video::State& v = V();
    if (!v.window) return;
    SDL_Renderer* renderer = video::DirectRenderer();
    int ow = 0, oh = 0;
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    display::CopyPictureToWindow(renderer, v.picture, ow, oh);
    SDL_RenderPresent(renderer);
    video::RestoreTarget();
}

bool CreateRenderer(const PlatformOptions& options, const char* title) {
    video::State& v = V();
    if (options.headless) {
        v.offscreen =
            SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!v.offscreen) return false;
        v.renderer = SDL_CreateSoftwareRenderer(v.offscreen);
        return v.renderer != nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    v.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenW, kScreenH, SDL_WINDOW_RESIZABLE);
    if (!v.window) return false;
    v.renderer = SDL_CreateRenderer(v.window, -1, 0);
    return v.renderer != nullptr;
}

}  // namespace

bool VideoInit(const PlatformOptions& options, const char* title) {
    video::State& v = V();
    if (v.ready) VideoShutdown();
    v.headless = options.headless;
    v.no_render = options.no_render;
    if (!CreateRenderer(options, title)) {
        VideoShutdown();
        return false;
    }
    v.picture = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  kScreenW, kScreenH);
    if (!v.picture) {
        VideoShutdown();
        return false;
    }
    SDL_SetTextureBlendMode(v.picture, SDL_BLENDMODE_NONE);
    SDL_RendererInfo info;
    v.software =
        SDL_GetRendererInfo(v.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) {
        VideoShutdown();
        return false;
    }
    v.blend_mode = BLEND_NONE;
    v.blend_param = 255;
    v.bright_r = v.bright_g = v.bright_b = 255;
    v.clip = SDL_Rect{0, 0, kScreenW, kScreenH};
    v.filter = 0;
    v.ready = true;
    display::Start(v.window, v.renderer);
    video::RestoreTarget();
    SDL_Renderer* renderer = video::DirectRenderer();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return true;
}

void VideoShutdown() {
    video::State& v = V();
    const bool had_ttf = TTF_WasInit() != 0;
    video::DropSprites();
    display::Release();
    video::ReleaseText();
    video::ReleaseImages();
    video::ReleaseTriangles();
    video::ReleaseHalfResolution();
    if (had_ttf) TTF_Quit();
    if (v.ready) IMG_Quit();
    if (v.picture) SDL_DestroyTexture(v.picture);
    if (v.renderer) SDL_DestroyRenderer(v.renderer);
    if (v.offscreen) SDL_FreeSurface(v.offscreen);
    if (v.window) {
        SDL_DestroyWindow(v.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    v.picture = nullptr;
    v.renderer = nullptr;
    v.offscreen = nullptr;
    v.window = nullptr;
    v.ready = false;
    v.pixels.clear();
    v.pixels.shrink_to_fit();
}

void VideoHandleEvent(const SDL_Event& event) {
    display::HandleWindowEvent(event);
    if (event.type != SDL_WINDOWEVENT || !V().ready || V().no_render) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Messages are pumped between frames, so the picture holds the
            // last finished frame: show it again at the new size.
            ShowPicture();
            break;
        default:
            break;
    }
}

void VideoWindowToPicture(int wx, int wy, int* px, int* py) {
    int ww = kScreenW, wh = kScreenH;
    if (V().window) SDL_GetWindowSize(V().window, &ww, &wh);
    const SDL_Rect r = display::PictureRect(ww, wh);
    const int x = r.w > 0 ? (wx - r.x) * kScreenW / r.w : wx;
    const int y = r.h > 0 ? (wy - r.y) * kScreenH / r.h : wy;
    if (px) *px = std::clamp(x, 0, kScreenW - 1);
    if (py) *py = std::clamp(y, 0, kScreenH - 1);
}

void SetDrawing(bool on) {
    video::State& v = V();
    if (v.ready && !CurrentPlatformOptions().no_render) v.no_render = !on;
}

int SelectBackBuffer() {
    if (!V().ready) return -1;
    video::RestoreTarget();
    return 0;
}

int ClearBackBuffer() {
    video::State& v = V();
    if (!v.ready) return -1;
    if (v.no_render) return 0;
    if (v.half_active) EndHalfResolution();
    SDL_Renderer* renderer = video::DirectRenderer();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);  // ignores the clip rectangle
    return 0;
}

int PresentFrame() {
    video::State& v = V();
    if (!v.ready) return -1;
    if (v.no_render) return 0;
    if (v.half_active) EndHalfResolution();
    SDL_Renderer* renderer = video::DirectRenderer();
    if (v.window) {
        ShowPicture();
    } else {
        SDL_RenderFlush(renderer);
    }
    return 0;
}

int SaveScreenPng(const char* path) {
    video::State& v = V();
    if (!v.ready || !path) return -1;
    const SDL_Rect all{0, 0, kScreenW, kScreenH};
    if (!video::ReadPicture(all)) return -1;
    for (Uint32& p : v.pixels) p |= 0xFF000000u;  // the picture is opaque
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        v.pixels.data(), kScreenW, kScreenH, 32, kScreenW * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return -1;
    const int rc = IMG_SavePNG(surface, path);
    SDL_FreeSurface(surface);
    return rc == 0 ? 0 : -1;
}

std::uint32_t ReadScreenPixel(int x, int y) {
    video::State& v = V();
    if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return 0;
    if (!video::ReadPicture(SDL_Rect{x, y, 1, 1})) return 0;
    return v.pixels[0] & 0xFFFFFFu;
}
