// The picture and the frame: every draw goes into one 640 x 480 picture on
// the CPU, which the backend's window shows scaled with its aspect kept (a
// headless run has none): the same pixels with or without a window, on any
// renderer and any backend.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/display_state.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/system.h"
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

Canvas CurrentCanvas() {
    State& v = V();
    const Rect& c = v.clip;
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

const std::uint32_t* FinishedPicture() {
    State& v = V();
    if (v.half_active) EndHalfResolution();
    return v.picture.data();
}

}  // namespace video

using video::V;

bool VideoInit(const PlatformOptions& options, const char* title) {
    video::State& v = V();
    if (v.ready) VideoShutdown();
    v.no_render = options.no_render;
    v.skipped = false;
    if (!options.headless && !backend::OpenWindow(title ? title : "")) {
        VideoShutdown();
        return false;
    }
    v.picture.assign(static_cast<std::size_t>(kScreenW) * kScreenH, 0xff000000u);
    if (!backend::TextStart()) {
        VideoShutdown();
        return false;
    }
    v.blend_mode = BLEND_NONE;
    v.blend_param = 255;
    v.bright_r = v.bright_g = v.bright_b = 255;
    v.clip = video::Rect{0, 0, kScreenW, kScreenH};
    v.filter = 0;
    v.ready = true;
    display::Start();
    return true;
}

void VideoShutdown() {
    video::State& v = V();
    video::ReleaseText();
    video::ReleaseImages();
    video::ReleaseHalfResolution();
    backend::TextStop();
    backend::CloseWindow();
    v.ready = false;
    v.picture = std::vector<std::uint32_t>();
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

namespace {

// Every pixel of `pixels` set to `value`, 16 at a time: a copy of a known
// 64 bytes is a few wide stores (a plain fill stores one pixel an instruction).
void FillPixels(std::vector<std::uint32_t>* pixels, std::uint32_t value) {
    constexpr std::size_t kBlock = 16;
    std::uint32_t block[kBlock];
    std::fill(block, block + kBlock, value);
    std::uint32_t* p = pixels->data();
    const std::size_t n = pixels->size();
    std::size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) std::memcpy(p + i, block, sizeof block);
    std::fill(p + i, p + n, value);
}

}  // namespace

int ClearBackBuffer() {
    video::State& v = V();
    if (!v.ready) return -1;
    if (video::PictureOff()) return 0;
    if (v.half_active) EndHalfResolution();
    FillPixels(&v.picture, 0xff000000u);  // the clip rectangle aside
    video::RefillFrameBudget();
    return 0;
}

namespace {

std::int64_t g_shown_us = 0;  // time spent in the backend's ShowPicture

void ShowFinishedPicture() {
    const std::int64_t start = os::MonotonicMicros();
    backend::ShowPicture(video::FinishedPicture(), GetScaleMode());
    g_shown_us += os::MonotonicMicros() - start;
}

}  // namespace

std::int64_t ShownMicros() {
    return g_shown_us;
}

int PresentFrame() {
    video::State& v = V();
    if (!v.ready) return -1;
    if (!video::PictureOff()) {
        ShowFinishedPicture();
        display::MeasureSync(video::FinishedPicture(), GetScaleMode());
    }
    os::AnnounceReadyOnce();
    video::NoteFrameShown();
    NoteSoundFrameShown();
    return 0;
}

void ShowPictureAgain() {
    if (V().ready && !V().no_render) ShowFinishedPicture();
}

int SaveScreenPng(const char* path) {
    video::State& v = V();
    if (!v.ready || !path) return -1;
    static std::vector<std::uint32_t> rgb;  // screenshots only
    rgb.resize(v.picture.size());
    if (ReadScreen(rgb.data()) != 0) return -1;
    return SavePicturePng(path, kScreenW, kScreenH, rgb.data());
}

std::uint32_t ReadScreenPixel(int x, int y) {
    video::State& v = V();
    if (!v.ready || x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return 0;
    return video::FinishedPicture()[static_cast<std::size_t>(y) * kScreenW + x] & 0xFFFFFFu;
}
