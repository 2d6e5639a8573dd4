// The window's screen mode, how the 640 x 480 picture is enlarged into it,
// vertical sync, and the focus the window holds.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/display_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/video_state.h"

namespace {

struct DisplayState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int screen_mode = SCREEN_WINDOW;
    int scale_mode = SCALE_SHARP_FIT;
    int frame_sync = SYNC_PACING;
    bool vsync = false;            // the renderer presents on the display's vertical sync
    bool focus_lost = false;       // since the last TakeFocusLoss
    bool scripted_focus = true;    // a script's window holds the focus (SetScriptedFocus)
    SDL_Texture* shown = nullptr;  // the picture as the renderer gets it, a frame at a time
    int shown_multiple = 0;        // its size over the picture's
};
DisplayState g_display;

constexpr int kDoubleW = kScreenW * 2;
constexpr int kDoubleH = kScreenH * 2;

// 59.94 Hz displays report 59 or 60.
bool RefreshIsSixty(SDL_Window* window) {
    SDL_DisplayMode mode;
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return false;
    return mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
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
    DisplayState& d = g_display;
    if (!IsSoftware(d.renderer)) return true;
    // A window has one renderer at a time.
    if (d.shown) SDL_DestroyTexture(d.shown);
    d.shown = nullptr;
    d.shown_multiple = 0;
    SDL_DestroyRenderer(d.renderer);
    SDL_Renderer* driven = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED);
    const bool got = driven != nullptr;
    if (!got) driven = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    d.renderer = video::V().renderer = driven;
    return got;
}

void ApplySync() {
    DisplayState& d = g_display;
    bool want = d.frame_sync == SYNC_VSYNC && d.window && d.renderer && RefreshIsSixty(d.window);
    if (want && !UseGraphicsDriver()) want = false;
    if (d.renderer && d.window && SDL_RenderSetVSync(d.renderer, want ? 1 : 0) != 0) want = false;
    d.vsync = want;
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

int ApplyScreenMode() {
    DisplayState& d = g_display;
    if (!d.window) return 0;
    if (d.screen_mode == SCREEN_FULL) {
        CoverDisplay(d.window);
        if (SDL_SetWindowFullscreen(d.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return -1;
    } else {
        if (SDL_SetWindowFullscreen(d.window, 0) != 0) return -1;
        const bool twice = d.screen_mode == SCREEN_WINDOW_X2;
        const int w = twice ? kDoubleW : kScreenW, h = twice ? kDoubleH : kScreenH;
        SDL_SetWindowSize(d.window, w, h);
        PlaceWindow(d.window, w, h);
    }
    ApplySync();  // a new display may refresh at another rate
    return 0;
}

// The texture the picture goes up in, `multiple` times its size.
SDL_Texture* ShownTexture(SDL_Renderer* renderer, int multiple) {
    DisplayState& d = g_display;
    if (!d.shown || d.shown_multiple != multiple) {
        if (d.shown) SDL_DestroyTexture(d.shown);
        d.shown = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    kScreenW * multiple, kScreenH * multiple);
        d.shown_multiple = d.shown ? multiple : 0;
        if (!d.shown) return nullptr;
        SDL_SetTextureBlendMode(d.shown, SDL_BLENDMODE_NONE);
    }
    return d.shown;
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

}  // namespace

namespace display {

SDL_Rect PictureRect(int ow, int oh) {
    double scale = std::min(static_cast<double>(ow) / kScreenW, static_cast<double>(oh) / kScreenH);
    if (g_display.scale_mode == SCALE_WHOLE && scale >= 1.0) scale = std::floor(scale);
    if (scale <= 0.0) scale = 1.0;
    SDL_Rect r;
    r.w = static_cast<int>(kScreenW * scale + 0.5);
    r.h = static_cast<int>(kScreenH * scale + 0.5);
    r.x = (ow - r.w) / 2;
    r.y = (oh - r.h) / 2;
    return r;
}

// Sharp fit: the picture is first enlarged by the whole multiple just above
// the final size with nearest sampling, so every pixel stays a crisp block,
// and then smoothly brought down to the final size; only the block edges
// are blended, never the insides.
void ShowPicture(const std::uint32_t* picture, int ow, int oh) {
    DisplayState& d = g_display;
    SDL_Renderer* renderer = d.renderer;
    if (!renderer) return;
    const SDL_Rect dst = PictureRect(ow, oh);
    const bool whole = dst.w % kScreenW == 0 && dst.h % kScreenH == 0;
    const int mode = g_display.scale_mode;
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

void HandleWindowEvent(const SDL_Event& event) {
    // A run on the virtual clock must play the same whatever the desktop does.
    if (CurrentPlatformOptions().virtual_clock) return;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        g_display.focus_lost = true;
    }
}

}  // namespace display

// The script's focus-out is the desktop's: one loss when the focus goes, and
// nothing while it stays away or when it comes back. It counts on the virtual
// clock too, since a script plays the same on any machine.
void SetScriptedFocus(bool focused) {
    if (g_display.scripted_focus && !focused) g_display.focus_lost = true;
    g_display.scripted_focus = focused;
}

namespace display {

// Every start of the platform is a plain window, sharp fit and steady
// pacing; the game then applies the player's settings.
void Start(SDL_Window* window, SDL_Renderer* renderer) {
    Release();
    g_display = DisplayState{};
    g_display.window = window;
    g_display.renderer = renderer;
    if (window) PlaceWindow(window, kScreenW, kScreenH);
}

void Release() {
    if (g_display.shown) SDL_DestroyTexture(g_display.shown);
    g_display.shown = nullptr;
    g_display.shown_multiple = 0;
    g_display.window = nullptr;
    g_display.renderer = nullptr;
    g_display.vsync = false;
}

}  // namespace display

int FittingScreenMode(int mode) {
    if (mode != SCREEN_WINDOW_X2 || !g_display.window) return mode;
    Room room;
    if (!WindowRoom(g_display.window, &room)) return mode;  // nothing known: as asked
    return Fits(room, kDoubleW, kDoubleH) ? mode : SCREEN_WINDOW;
}

int SetScreenMode(int mode) {
    if (mode < SCREEN_WINDOW || mode > SCREEN_FULL) return -1;
    mode = FittingScreenMode(mode);
    const int before = g_display.screen_mode;
    g_display.screen_mode = mode;
    if (ApplyScreenMode() != 0) {
        g_display.screen_mode = before;
        ApplyScreenMode();
        return -1;
    }
    return 0;
}

int GetScreenMode() {
    return g_display.screen_mode;
}

int SetScaleMode(int mode) {
    if (mode < SCALE_SHARP_FIT || mode > SCALE_SMOOTH) return -1;
    g_display.scale_mode = mode;
    return 0;
}

int GetScaleMode() {
    return g_display.scale_mode;
}

int SetFrameSync(int mode) {
    if (mode != SYNC_PACING && mode != SYNC_VSYNC) return -1;
    g_display.frame_sync = mode;
    ApplySync();
    return 0;
}

bool VsyncInForce() {
    return g_display.vsync;
}

bool TakeFocusLoss() {
    const bool lost = g_display.focus_lost;
    g_display.focus_lost = false;
    return lost;
}
