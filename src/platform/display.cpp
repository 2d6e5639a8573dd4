// The screen mode, how the 640 x 480 picture is enlarged into the window,
// vertical sync, and the focus the window holds, as the game sets and reads
// them. The backend puts them in force on its window; headless there is no
// window, but the modes are kept.
#include <algorithm>
#include <cstdint>

#include "platform/backend.h"
#include "platform/display_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/system.h"

namespace {

struct DisplayState {
    int screen_mode = SCREEN_WINDOW;
    int scale_mode = SCALE_SHARP_FIT;
    int frame_sync = SYNC_PACING;
    bool vsync = false;            // presents seen waiting on the display's vertical sync
    double vsync_hz = 0.0;         // the rate they were seen at; 0 without vsync
    bool sync_to_measure = false;  // the backend took the request: the next present measures
    bool sync_settled = false;     // asked on this display, and answered: nothing to do again
    bool focus_lost = false;       // since the last TakeFocusLoss
    bool scripted_focus = true;    // a script's window holds the focus (SetScriptedFocus)
};
DisplayState g_display;

// The backend may take the request for vertical sync and still present at
// once (a driver without it, a display that never refreshes): the sync is in
// force only once presents are seen waiting on the display. The request is
// measured at the next present, once, and again only on another screen mode.
void ApplySync() {
    DisplayState& d = g_display;
    const bool asked = d.frame_sync == SYNC_VSYNC;
    if (asked && d.sync_settled) return;
    d.sync_settled = asked;
    d.vsync = false;
    d.vsync_hz = 0.0;
    d.sync_to_measure = backend::ApplySync(asked);
}

// Presents timed after the first of the measure, and the middle interval
// between their ends taken: a driver may queue a frame or two before a
// present waits.
constexpr int kSyncTimedPresents = 9;

}  // namespace

namespace display {

bool VsyncHoldsSixty(double presents_a_second) {
    return presents_a_second >= VSYNC_MIN_HZ && presents_a_second <= VSYNC_UNPACED_HZ;
}

void MeasureSync(const std::uint32_t* picture, int scale_mode) {
    DisplayState& d = g_display;
    if (!d.sync_to_measure) return;
    d.sync_to_measure = false;
    backend::ShowPicture(picture, scale_mode);
    std::int64_t intervals[kSyncTimedPresents - 1];
    std::int64_t last = os::MonotonicMicros();
    for (int i = 0; i < kSyncTimedPresents; ++i) {
        backend::ShowPicture(picture, scale_mode);
        const std::int64_t now = os::MonotonicMicros();
        if (i > 0) intervals[i - 1] = now - last;
        last = now;
    }
    std::int64_t* middle = intervals + (kSyncTimedPresents - 1) / 2;
    std::nth_element(intervals, middle, intervals + kSyncTimedPresents - 1);
    const double hz = 1e6 / static_cast<double>(std::max<std::int64_t>(*middle, 1));
    if (!VsyncHoldsSixty(hz)) {
        backend::ApplySync(false);  // the steady pacing alone
        return;
    }
    d.vsync = true;
    d.vsync_hz = hz;
}

void NoteFocusLoss() {
    if (!CurrentPlatformOptions().virtual_clock) g_display.focus_lost = true;
}

void Start() {
    g_display = DisplayState{};
}

}  // namespace display

// The script's focus-out is the desktop's: one loss when the focus goes, and
// nothing while it stays away or when it comes back. It counts on the virtual
// clock too, since a script plays the same on any machine.
void SetScriptedFocus(bool focused) {
    if (g_display.scripted_focus && !focused) g_display.focus_lost = true;
    g_display.scripted_focus = focused;
}

int FittingScreenMode(int mode) {
    return mode == SCREEN_WINDOW_X2 ? backend::FittingDoubleWindow(mode) : mode;
}

int SetScreenMode(int mode) {
    if (mode < SCREEN_WINDOW || mode > SCREEN_FULL) return -1;
    mode = FittingScreenMode(mode);
    const int before = g_display.screen_mode;
    g_display.screen_mode = mode;
    if (backend::ApplyScreenMode(mode) != 0) {
        g_display.screen_mode = before;
        if (backend::ApplyScreenMode(before) == 0) ApplySync();
        return -1;
    }
    g_display.sync_settled = g_display.sync_settled && mode == before;
    ApplySync();  // a new display may refresh at another rate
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

double VsyncRate() {
    return g_display.vsync_hz;
}

bool TakeFocusLoss() {
    const bool lost = g_display.focus_lost;
    g_display.focus_lost = false;
    return lost;
}

void VideoWindowToPicture(int wx, int wy, int* px, int* py) {
    int ww = kScreenW, wh = kScreenH;
    backend::WindowSize(&ww, &wh);
    const video::Rect r = display::PictureRect(ww, wh, g_display.scale_mode);
    const int x = r.w > 0 ? (wx - r.x) * kScreenW / r.w : wx;
    const int y = r.h > 0 ? (wy - r.y) * kScreenH / r.h : wy;
    if (px) *px = std::clamp(x, 0, kScreenW - 1);
    if (py) *py = std::clamp(y, 0, kScreenH - 1);
}
