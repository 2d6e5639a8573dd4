// The window: made, placed in the desktop's usable area, put in its screen
// mode and vertical sync, and showing the finished 640 x 480 picture
// enlarged the way the scale mode says by the picture's own loops
// (picture/window_enlarge), straight into the window's frame buffer.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "picture/window_enlarge.h"
#include "platform/backend.h"
#include "platform/display_state.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_state.h"

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    // Only with a graphics driver (vertical sync): the renderer, and the
    // window-sized texture the enlarged picture goes up in, shown unscaled.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* shown = nullptr;
    int shown_w = 0, shown_h = 0;
    // The window's own frame buffer in a format other than 32-bit RGB: the
    // picture is enlarged into this and converted by SDL.
    SDL_Surface* converted = nullptr;
    compositor::WindowEnlarger enlarger;  // the tables for the window's size
    // The frame buffer the bars were last drawn into, kept from frame to
    // frame (the window's own, or `converted`): they are drawn again only
    // when it or the picture's place changes, or the window was uncovered.
    void* barred_pixels = nullptr;
    int barred_w = 0, barred_h = 0, barred_pitch = 0;
    bool bars_unknown = true;
};
WindowState g_window;

constexpr int kDoubleW = kScreenW * 2;
constexpr int kDoubleH = kScreenH * 2;

void ForgetShownTexture() {
    if (g_window.shown) SDL_DestroyTexture(g_window.shown);
    g_window.shown = nullptr;
    g_window.shown_w = g_window.shown_h = 0;
}

void ForgetConverted() {
    if (g_window.converted) SDL_FreeSurface(g_window.converted);
    g_window.converted = nullptr;
}

// 59.94 Hz displays report 59 or 60, and 0 is a rate not known: the presents
// are measured then (display::MeasureSync), as they are at any rate.
bool RefreshKeepsSixty(SDL_Window* window) {
    SDL_DisplayMode mode;
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return false;
    return mode.refresh_rate == 0 || mode.refresh_rate >= 59;
}

// The window's picture goes straight into the window's own frame buffer
// (SDL_GetWindowSurface): every pixel is made on the CPU anyway, and a
// graphics driver (for a machine without a GPU, Mesa's llvmpipe and its
// compiler, some 90 MB) is loaded only when the player asks for the
// display's vertical sync, which only a graphics driver gives. Once loaded
// it stays: the picture then goes up through its renderer.
bool UseGraphicsDriver() {
    WindowState& w = g_window;
    if (w.renderer) return true;
    ForgetConverted();
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
    return w.renderer != nullptr;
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

// The window-sized texture the renderer shows, made again when the size changes.
SDL_Texture* ShownTexture(SDL_Renderer* renderer, int width, int height) {
    WindowState& w = g_window;
    if (!w.shown || w.shown_w != width || w.shown_h != height) {
        ForgetShownTexture();
        w.shown = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    width, height);
        if (!w.shown) return nullptr;
        w.shown_w = width;
        w.shown_h = height;
        SDL_SetTextureBlendMode(w.shown, SDL_BLENDMODE_NONE);
        video::SetSampling(renderer, w.shown, SDL_ScaleModeNearest);
    }
    return w.shown;
}

// The picture enlarged into `out` (the window's size) as the scale mode
// says; `kept` when out's pixels stay from one frame to the next.
void Enlarge(const std::uint32_t* picture, int mode, const compositor::Pixels& out, bool kept) {
    WindowState& w = g_window;
    const video::Rect r = display::PictureRect(out.width, out.height, mode);
    const bool moved = w.enlarger.Prepare(kScreenW, kScreenH, out.width, out.height,
                                          compositor::ClipRect{r.x, r.y, r.x + r.w, r.y + r.h},
                                          display::EnlargementFor(r, mode));
    const bool same = kept && !w.bars_unknown && out.data == w.barred_pixels &&
                      out.width == w.barred_w && out.height == w.barred_h &&
                      out.stride == w.barred_pitch;
    w.enlarger.Draw(compositor::ConstPixels{picture, kScreenW, kScreenH, kScreenW}, out,
                    compositor::Path::Best, moved || !same);
    w.barred_pixels = kept ? out.data : nullptr;
    w.barred_w = out.width;
    w.barred_h = out.height;
    w.barred_pitch = out.stride;
    w.bars_unknown = !kept;
}

// Through the graphics driver's renderer: a window-sized texture, unscaled.
void ShowThroughRenderer(const std::uint32_t* picture, int mode) {
    SDL_Renderer* renderer = g_window.renderer;
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
    SDL_Texture* shown = ShownTexture(renderer, ow, oh);
    void* pixels = nullptr;
    int pitch = 0;
    if (!shown || SDL_LockTexture(shown, nullptr, &pixels, &pitch) != 0) return;
    // A locked texture's pixels are not kept: the bars go in every frame.
    Enlarge(picture, mode, {static_cast<std::uint32_t*>(pixels), ow, oh, pitch / 4}, false);
    SDL_UnlockTexture(shown);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, shown, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

bool IsRgb32(const SDL_Surface* surface) {
    const Uint32 f = surface->format->format;
    return (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888) &&
           surface->pitch % 4 == 0;
}

// Into the window's own frame buffer; one of another format through a
// window-sized surface of ours, converted by SDL.
void ShowInFrameBuffer(const std::uint32_t* picture, int mode) {
    WindowState& w = g_window;
    SDL_Surface* frame = SDL_GetWindowSurface(w.window);
    if (!frame || frame->w <= 0 || frame->h <= 0) return;
    SDL_Surface* target = frame;
    if (!IsRgb32(frame)) {
        if (!w.converted || w.converted->w != frame->w || w.converted->h != frame->h) {
            ForgetConverted();
            w.converted =
                SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!w.converted) return;
        }
        target = w.converted;
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    Enlarge(picture, mode,
            {static_cast<std::uint32_t*>(target->pixels), target->w, target->h, target->pitch / 4},
            true);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (target != frame && SDL_BlitSurface(target, nullptr, frame, nullptr) != 0) return;
    SDL_UpdateWindowSurface(w.window);
}

}  // namespace

namespace backend {

bool OpenWindow(const char* title) {
    WindowState& w = g_window;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    w.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenW,
                                kScreenH, SDL_WINDOW_RESIZABLE);
    if (!w.window) return false;
    // The window's own frame buffer, with no graphics driver behind it: see
    // UseGraphicsDriver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(w.window)) return false;
    PlaceWindow(w.window, kScreenW, kScreenH);
    return true;
}

void CloseWindow() {
    WindowState& w = g_window;
    ForgetShownTexture();
    ForgetConverted();
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    if (w.window) {
        SDL_DestroyWindow(w.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    w = WindowState{};
}

// Sharp fit, whole multiples and smooth are the window enlargement's
// (display::EnlargementFor); the bars around the picture are black.
void ShowPicture(const std::uint32_t* picture, int mode) {
    if (!g_window.window) return;
    if (g_window.renderer) {
        ShowThroughRenderer(picture, mode);
    } else {
        ShowInFrameBuffer(picture, mode);
    }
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
    bool want = vsync && w.window && RefreshKeepsSixty(w.window);
    if (want && !UseGraphicsDriver()) want = false;
    if (w.renderer && w.window && SDL_RenderSetVSync(w.renderer, want ? 1 : 0) != 0) want = false;
    // A renderer tried may have made the window again: its frame buffer too.
    w.bars_unknown = true;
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
            g_window.bars_unknown = true;
            events->redraw = true;
            break;
        default:
            break;
    }
}

}  // namespace sdl
