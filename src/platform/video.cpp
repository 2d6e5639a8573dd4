// The window (or the headless picture) and the frame: every draw goes into
// one 640 x 480 picture on the CPU, which a window shows scaled with its
// aspect kept: the same pixels with or without a window, on any renderer.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/display_state.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/video_state.h"

namespace video {

// The one shared state, built on the first call, so callers don't depend on the order in which
// globals are constructed.
State& V() {
    static State state;
    return state;
}

// The last value is the stride in pixels: rows are packed. The pointer holds only until VideoInit
// or VideoShutdown reassigns the picture.
compositor::Pixels PicturePixels() {
    State& v = V();
    return {v.picture.data(), kScreenW, kScreenH, kScreenW};
}

// Right and bottom edges are exclusive. With the half layer active, a clip of x 100, y 50, w 200,
// h 100 becomes 50, 25 to 150, 75.
Canvas CurrentCanvas() {
    State& v = V();
    const SDL_Rect& c = v.clip;
    if (v.half_active) {
        // The clip rectangle lies on even pixels while the layer is in use.
        return {{v.half_layer.data(), kScreenW / 2, kScreenH / 2, kScreenW / 2},
                c.x / 2,
                c.y / 2,
                (c.x + c.w) / 2,
                (c.y + c.h) / 2,
                0.5};
    }
    return {PicturePixels(), c.x, c.y, c.x + c.w, c.y + c.h, 1.0};
}

// `transparent` matters only without a blend mode: such an image still needs Over, because Copy
// would write its clear pixels too.
compositor::Blend CurrentBlend(bool transparent) {
    switch (V().blend_mode) {
        case BLEND_ALPHA:
            return compositor::Blend::Over;
        case BLEND_ADD:
            return compositor::Blend::Add;
        default:
            return transparent ? compositor::Blend::Over : compositor::Blend::Copy;
    }
}

// BLEND_NONE ignores the stored blend_param and draws at full alpha; brightness applies in every
// mode.
compositor::Tint CurrentTint() {
    const State& v = V();
    const int alpha = v.blend_mode == BLEND_NONE ? 255 : v.blend_param;
    return {v.bright_r, v.bright_g, v.bright_b, static_cast<std::uint8_t>(alpha)};
}

}  // namespace video

using video::V;

namespace {

void ShowPicture() {
    video::State& v = V();
    if (!v.window || !v.renderer) return;
    if (v.half_active) EndHalfResolution();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(v.renderer, &ow, &oh);
    display::ShowPicture(v.picture.data(), ow, oh);
}

// On false, whatever was already made stays in the state; VideoInit then calls VideoShutdown to
// destroy it.
bool CreateWindow(const char* title) {
    video::State& v = V();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    v.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenW, kScreenH, SDL_WINDOW_RESIZABLE);
    if (!v.window) return false;
    // The software renderer, into the window's own frame buffer (no
    // graphics driver behind it): see UseGraphicsDriver in display.cpp.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    v.renderer = SDL_CreateRenderer(v.window, -1, SDL_RENDERER_SOFTWARE);
    return v.renderer != nullptr;
}

}  // namespace

bool VideoInit(const PlatformOptions& options, const char* title) {
    video::State& v = V();
    if (v.ready) VideoShutdown();
    v.no_render = options.no_render;
    v.skipped = false;
    if (!options.headless && !CreateWindow(title)) {
        VideoShutdown();
        return false;
    }
    // Opaque black, so a frame shown before the first draw has defined pixels.
    v.picture.assign(static_cast<std::size_t>(kScreenW) * kScreenH, 0xff000000u);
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
    // Set only once everything above has succeeded, since drawing and presenting test it.
    v.ready = true;
    display::Start(v.window, v.renderer);
    return true;
}

// Also cleans up after a VideoInit that stopped halfway, so each handle is tested before it is
// destroyed.
void VideoShutdown() {
    video::State& v = V();
    const bool had_ttf = TTF_WasInit() != 0;
    display::Release();
    video::ReleaseText();
    video::ReleaseImages();
    video::ReleaseHalfResolution();
    if (had_ttf) TTF_Quit();
    if (v.ready) IMG_Quit();
    // The renderer goes before the window it draws into.
    if (v.renderer) SDL_DestroyRenderer(v.renderer);
    if (v.window) {
        SDL_DestroyWindow(v.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    v.renderer = nullptr;
    v.window = nullptr;
    v.ready = false;
    // Assigning a new vector gives the memory back; clear() would keep the capacity.
    v.picture = std::vector<std::uint32_t>();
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

// Undoes the scaling and the borders. If the picture fills x 160 to 1120 of the window, wx 640
// gives (640 - 160) * 640 / 960 = 320, and wx 100 gives -40, clamped to 0. Either output may be
// null.
void VideoWindowToPicture(int wx, int wy, int* px, int* py) {
    int ww = kScreenW, wh = kScreenH;
    if (V().window) SDL_GetWindowSize(V().window, &ww, &wh);
    const SDL_Rect r = display::PictureRect(ww, wh);
    // A rectangle without width would divide by zero, so the coordinate passes through unscaled.
    const int x = r.w > 0 ? (wx - r.x) * kScreenW / r.w : wx;
    const int y = r.h > 0 ? (wy - r.y) * kScreenH / r.h : wy;
    if (px) *px = std::clamp(x, 0, kScreenW - 1);
    if (py) *py = std::clamp(y, 0, kScreenH - 1);
}

// A run started with no_render in its options stays that way: this call can't turn drawing on.
void SetDrawing(bool on) {
    video::State& v = V();
    if (v.ready && !CurrentPlatformOptions().no_render) v.no_render = !on;
}

int SkipPicture(bool skip) {
    video::State& v = V();
    if (skip && v.half_active) EndHalfResolution();
    v.skipped = skip;
    return 0;
}

// Unlike Drawing(), this ignores the clip rectangle.
bool PictureDrawn() {
    return V().ready && !video::PictureOff();
}

int SelectBackBuffer() {
    return V().ready ? 0 : -1;
}

int ClearBackBuffer() {
    video::State& v = V();
    if (!v.ready) return -1;
    // Success, but the old picture stays and the frame budget isn't refilled.
    if (video::PictureOff()) return 0;
    if (v.half_active) EndHalfResolution();
    std::fill(v.picture.begin(), v.picture.end(), 0xff000000u);  // the clip rectangle aside
    video::RefillFrameBudget();
    return 0;
}

int PresentFrame() {
    video::State& v = V();
    if (!v.ready) return -1;
    if (!video::PictureOff()) {
        // Needed for headless runs: ShowPicture returns before its own check when there is no
        // window.
        if (v.half_active) EndHalfResolution();
        ShowPicture();
    }
    // Reached even with the picture off, so a run that draws nothing still announces itself.
    AnnounceReadyOnce();
    return 0;
}

int SaveScreenPng(const char* path) {
    video::State& v = V();
    if (!v.ready || !path) return -1;
    static std::vector<std::uint32_t> rgb;  // screenshots only
    rgb.resize(v.picture.size());
    if (ReadScreen(rgb.data()) != 0) return -1;
    return SavePicturePng(path, kScreenW, kScreenH, rgb.data());
}

// Returns 0xRRGGBB without alpha; 0 means black as well as a point outside the picture. Reading
// ends an open half-resolution pass.
std::uint32_t ReadScreenPixel(int x, int y) {
    video::State& v = V();
    if (!v.ready || x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return 0;
    if (v.half_active) EndHalfResolution();
    return v.picture[static_cast<std::size_t>(y) * kScreenW + x] & 0xFFFFFFu;
}
