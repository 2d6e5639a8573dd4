// The window: made, placed in the desktop's usable area, put in its screen
// mode and vertical sync, and showing the finished 640 x 480 picture
// enlarged the way the scale mode says, through SDL's software renderer.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/backend.h"
#include "platform/display_state.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_state.h"

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // shows the picture in the window
    SDL_Texture* shown = nullptr;      // the picture as the renderer gets it, a frame at a time
    int shown_multiple = 0;            // its size over the picture's
};
WindowState g_window;

constexpr int kDoubleW = kScreenW * 2;
constexpr int kDoubleH = kScreenH * 2;

void ForgetShownTexture() {
    if (g_window.shown) SDL_DestroyTexture(g_window.shown);
    g_window.shown = nullptr;
    g_window.shown_multiple = 0;
}

// 59.94 Hz displays report 59 or 60, and 0 is a rate not known: the presents
// are measured then (display::MeasureSync), as they are at any rate.
bool RefreshKeepsSixty(SDL_Window* window) {
    SDL_DisplayMode mode;
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return false;
    return mode.refresh_rate == 0 || mode.refresh_rate >= 59;
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The window's picture goes up through SDL's software renderer into the
// window's own frame buffer: every pixel is made on the CPU anyway, and a
// graphics driver (for a machine without a GPU, Mesa's llvmpipe and its
// compiler, some 90 MB) is loaded only when the player asks for the
// display's vertical sync, which only a graphics driver gives.
bool UseGraphicsDriver() {
    WindowState& w = g_window;
    if (!IsSoftware(w.renderer)) return true;
    // A window has one renderer at a time.
    ForgetShownTexture();
    SDL_DestroyRenderer(w.renderer);
    SDL_Renderer* driven = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
    const bool got = driven != nullptr;
    if (!got) driven = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    w.renderer = driven;
    return got;
}

// On X without a window manager nobody answers the full-screen request: the
// window would stay where it was, at its windowed size, while the picture is
// laid out for the whole display, so its edges fall off the screen. The
// window is put over its display first; a window manager then takes over as
// usual.
void CoverDisplay(SDL_Window* window) {
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) return;
    SDL_Rect bounds;
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetDisplayBounds(index, &bounds) != 0) return;
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
}

// The room a window has on its display: the usable area (the desktop less
// its panels and docks) and the borders the window manager puts around it.
struct Room {
    SDL_Rect usable{};
    int top = 0, left = 0, bottom = 0, right = 0;
};

bool WindowRoom(SDL_Window* window, Room* room) {
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetDisplayUsableBounds(index, &room->usable) != 0) return false;
    if (SDL_GetWindowBordersSize(window, &room->top, &room->left, &room->bottom, &room->right) !=
        0) {
        room->top = room->left = room->bottom = room->right = 0;  // no window manager, no borders
    }
    return true;
}

bool Fits(const Room& room, int w, int h) {
    return w + room.left + room.right <= room.usable.w &&
           h + room.top + room.bottom <= room.usable.h;
}

// Centred in the usable area, and never above or left of it: a window
// larger than the area keeps its heading on the screen.
void PlaceWindow(SDL_Window* window, int w, int h) {
    Room room;
    if (!WindowRoom(window, &room)) {
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return;
    }
    const int outer_w = w + room.left + room.right;
    const int outer_h = h + room.top + room.bottom;
    SDL_SetWindowPosition(window,
                          room.usable.x + std::max(0, (room.usable.w - outer_w) / 2) + room.left,
                          room.usable.y + std::max(0, (room.usable.h - outer_h) / 2) + room.top);
}

// The texture the picture goes up in, `multiple` times its size.
SDL_Texture* ShownTexture(SDL_Renderer* renderer, int multiple) {
    WindowState& w = g_window;
    if (!w.shown || w.shown_multiple != multiple) {
        ForgetShownTexture();
        w.shown = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    kScreenW * multiple, kScreenH * multiple);
        w.shown_multiple = w.shown ? multiple : 0;
        if (!w.shown) return nullptr;
        SDL_SetTextureBlendMode(w.shown, SDL_BLENDMODE_NONE);
    }
    return w.shown;
}

// The picture into the texture, each pixel `multiple` times each way.
bool Upload(SDL_Texture* texture, const std::uint32_t* picture, int multiple) {
    if (multiple == 1) return SDL_UpdateTexture(texture, nullptr, picture, kScreenW * 4) == 0;
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &out, &pitch) != 0) return false;
    for (int y = 0; y < kScreenH; ++y) {
        auto* first = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(out) +
                                                       static_cast<long>(y) * multiple * pitch);
        const std::uint32_t* from = picture + static_cast<long>(y) * kScreenW;
        for (int x = 0; x < kScreenW; ++x) {
            for (int k = 0; k < multiple; ++k) first[x * multiple + k] = from[x];
        }
        for (int k = 1; k < multiple; ++k) {
            std::memcpy(static_cast<Uint8*>(out) + (static_cast<long>(y) * multiple + k) * pitch,
                        first, static_cast<std::size_t>(kScreenW) * multiple * 4);
        }
    }
    SDL_UnlockTexture(texture);
    return true;
}

SDL_Rect ToSdl(const video::Rect& r) {
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

}  // namespace

namespace backend {

bool OpenWindow(const char* title) {
    WindowState& w = g_window;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    w.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenW,
                                kScreenH, SDL_WINDOW_RESIZABLE);
    if (!w.window) return false;
    // The software renderer, into the window's own frame buffer (no
    // graphics driver behind it): see UseGraphicsDriver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) return false;
    PlaceWindow(w.window, kScreenW, kScreenH);
    return true;
}

void CloseWindow() {
    WindowState& w = g_window;
    ForgetShownTexture();
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    if (w.window) {
        SDL_DestroyWindow(w.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    w = WindowState{};
}

// Sharp fit: the picture is first enlarged by the whole multiple just above
// the final size with nearest sampling, so every pixel stays a crisp block,
// and then smoothly brought down to the final size; only the block edges
// are blended, never the insides.
void ShowPicture(const std::uint32_t* picture, int mode) {
    SDL_Renderer* renderer = g_window.renderer;
    if (!g_window.window || !renderer) return;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    const SDL_Rect dst = ToSdl(display::PictureRect(ow, oh, mode));
    const bool whole = dst.w % kScreenW == 0 && dst.h % kScreenH == 0;
    // Sharp fit: the picture goes up enlarged by the whole multiple just past
    // the window's size and the renderer reduces it smoothly, in one copy.
    int multiple = 1;
    if (!whole && mode == SCALE_SHARP_FIT && dst.w > kScreenW) {
        multiple = (dst.w + kScreenW - 1) / kScreenW;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0) {
            multiple = std::max(1, std::min(multiple, info.max_texture_width / kScreenW));
        }
    }
    SDL_Texture* shown = ShownTexture(renderer, multiple);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (shown && Upload(shown, picture, multiple)) {
        const bool nearest = whole && mode != SCALE_SMOOTH;
        video::SetSampling(renderer, shown, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(renderer, shown, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
}

int ApplyScreenMode(int mode) {
    SDL_Window* window = g_window.window;
    if (!window) return 0;
    if (mode == SCREEN_FULL) {
        CoverDisplay(window);
        return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0 ? 0 : -1;
    }
    if (SDL_SetWindowFullscreen(window, 0) != 0) return -1;
    const bool twice = mode == SCREEN_WINDOW_X2;
    const int w = twice ? kDoubleW : kScreenW, h = twice ? kDoubleH : kScreenH;
    SDL_SetWindowSize(window, w, h);
    PlaceWindow(window, w, h);
    return 0;
}

int FittingDoubleWindow(int mode) {
    if (!g_window.window) return mode;
    Room room;
    if (!WindowRoom(g_window.window, &room)) return mode;  // nothing known: as asked
    return Fits(room, kDoubleW, kDoubleH) ? mode : SCREEN_WINDOW;
}

bool ApplySync(bool vsync) {
    WindowState& w = g_window;
    bool want = vsync && w.window && w.renderer && RefreshKeepsSixty(w.window);
    if (want && !UseGraphicsDriver()) want = false;
    if (w.renderer && w.window && SDL_RenderSetVSync(w.renderer, want ? 1 : 0) != 0) want = false;
    return want;
}

bool WindowSize(int* w, int* h) {
    if (!g_window.window) return false;
    SDL_GetWindowSize(g_window.window, w, h);
    return true;
}

}  // namespace backend

namespace sdl {

SDL_Window* Window() {
    return g_window.window;
}

void HandleWindowEvent(const SDL_Event& event, backend::Events* events) {
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            events->focus_lost = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            events->redraw = true;
            break;
        default:
            break;
    }
}

}  // namespace sdl
