#include "replay/replay_viewer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "assets/language.h"
#include "core/game_state.h"
#include "input/input.h"
#include "platform/platform.h"
#include "replay/replay.h"
#include "ui/menus.h"
#include "ui/screen_text.h"

namespace {

// The viewer's corner: the foot of the status panel, under its pictures.
constexpr int BOX_X1 = PLAYFIELD_RIGHT + 8;
constexpr int BOX_Y1 = 404;
constexpr int BOX_X2 = kScreenW - 8;
constexpr int BOX_Y2 = kScreenH - 6;
constexpr int LABEL_Y = BOX_Y1 + 4;
constexpr int BAR_X1 = BOX_X1 + 6;
constexpr int BAR_X2 = BOX_X2 - 6;
constexpr int BAR_Y1 = BOX_Y1 + 26;
constexpr int BAR_Y2 = BAR_Y1 + 6;
constexpr int BUTTON_Y = BAR_Y2 + 6;
constexpr int BUTTON_SIZE = 16;

// The buttons shown, by their bit in a replay's runs (the button map's field
// order), with where they sit and their letter.
struct ButtonBox {
    int bit;
    int x;
    const char* letter;
};
constexpr ButtonBox kButtonBoxes[] = {
    {0, BAR_X1, "<"},      {1, BAR_X1 + 18, "^"},  {3, BAR_X1 + 36, "v"},  {2, BAR_X1 + 54, ">"},
    {4, BAR_X1 + 84, "Z"}, {5, BAR_X1 + 102, "X"}, {6, BAR_X1 + 120, "S"}, {9, BAR_X1 + 150, "P"},
};

struct Viewer {
    int speed = REPLAY_SPEED_NORMAL;
    bool paused = false;
    bool step = false;  // one pass asked for while paused
    bool show_buttons = false;
    std::int64_t target = -1;  // the pass a jump plays to without pictures; -1: none
    int count = 0;             // passes since the last shown one, or frames this pass was shown
    ReplayFrame frame;
};
Viewer g_viewer;

// The viewer answers the player's own keys, never the replay's.
bool Pressed(std::int32_t button) {
    return button >= 0 && button < 16 && live_pad_hold[button] == 1;
}

// Forward plays on; back plays again from the start. Both without pictures
// up to the target, which lies within the file.
void Jump(std::int64_t passes) {
    Viewer& v = g_viewer;
    const std::int64_t now = ReplayPassesPlayed();
    const std::int64_t to = std::clamp<std::int64_t>(now + passes, 1, ReplayLength());
    if (to == now) return;
    if (to < now) RestartReplay();
    v.target = to;
    v.count = 0;
}

void ReadKeys(Viewer& v) {
    if (Pressed(button_map.bomb)) {
        v.paused = !v.paused;
        v.count = 0;
    }
    if (v.paused && Pressed(button_map.shot)) v.step = true;
    if (Pressed(button_map.left) && v.speed > 0) {
        --v.speed;
        v.count = 0;
    }
    if (Pressed(button_map.right) && v.speed < REPLAY_SPEED_COUNT - 1) {
        ++v.speed;
        v.count = 0;
    }
    if (Pressed(button_map.up)) Jump(REPLAY_JUMP_PASSES);
    if (Pressed(button_map.down)) Jump(-REPLAY_JUMP_PASSES);
    if (Pressed(button_map.slow)) v.show_buttons = !v.show_buttons;
}

ReplayFrame ChooseFrame(Viewer& v) {
    ReplayFrame f;
    if (v.target >= 0) {
        f.drawn = f.shown = false;
    } else if (v.paused) {
        f.runs = v.step;
        v.step = false;
    } else {
        const ReplaySpeed& speed = kReplaySpeeds[v.speed];
        if (speed.frames_per_pass > 1) {
            f.runs = v.count == 0;
            v.count = (v.count + 1) % speed.frames_per_pass;
        } else {
            v.count = (v.count + 1) % speed.passes_per_frame;
            f.drawn = f.shown = v.count == 0;
        }
    }
    return f;
}

// Whether ChooseFrame, given no key, would show the next pass.
bool NextShownUnpressed(const Viewer& v) {
    if (v.target >= 0) return false;
    if (v.paused) return true;
    const ReplaySpeed& speed = kReplaySpeeds[v.speed];
    return speed.frames_per_pass > 1 || (v.count + 1) % speed.passes_per_frame == 0;
}

void DrawButtons() {
    const std::uint16_t down = ReplayButtonsDown();
    for (const ButtonBox& b : kButtonBoxes) {
        const bool held = (down >> b.bit) & 1;
        DrawRect(b.x, BUTTON_Y, b.x + BUTTON_SIZE, BUTTON_Y + BUTTON_SIZE,
                 held ? MakeColor(255, 200, 64) : MakeColor(48, 52, 72), true);
        PutText(b.x + 4, BUTTON_Y, b.letter, held ? MakeColor(0, 0, 0) : MakeColor(150, 160, 180));
    }
}

}  // namespace

void ResetReplayViewer() {
    g_viewer = Viewer{};
}

bool ReplayViewerInput() {
    Viewer& v = g_viewer;
    v.frame = ReplayFrame{};
    if (!ReplayWatched()) return true;
    if (Pressed(button_map.pause)) {
        // The pass goes on as the player's own, on the scene asked for.
        StopReplay();
        return true;
    }
    ReadKeys(v);
    v.frame = ChooseFrame(v);
    return v.frame.runs;
}

bool ReplayNextPassShown() {
    return !ReplayWatched() || NextShownUnpressed(g_viewer);
}

ReplayFrame ReplayFrameNow() {
    ReplayFrame& f = g_viewer.frame;
    if (f.runs && !f.drawn && ReplayWatched() && PlayPictureMayBeTaken()) f.drawn = true;
    return f;
}

void DrawReplayViewer() {
    if (!ReplayWatched() || !PictureDrawn()) return;
    const Viewer& v = g_viewer;
    // Opaque, so that a held picture takes it again unchanged.
    DrawRect(BOX_X1, BOX_Y1, BOX_X2, v.show_buttons ? BOX_Y2 : BAR_Y2 + 6, MakeColor(0, 0, 0),
             true);
    // Red once the game no longer follows the file's checkpoints.
    const bool out_of_step = LastReplayVerdict().desync;
    char label[64];
    std::snprintf(label, sizeof label, "%s %s%s", InLanguage("リプレイ", "REPLAY"),
                  kReplaySpeeds[v.speed].label,
                  v.paused ? InLanguage("  一時停止", "  PAUSED")
                           : (out_of_step ? InLanguage("  記録とずれ", "  OUT OF STEP") : ""));
    DrawScreenText(BAR_X1, LABEL_Y, out_of_step ? 0xff6060 : 0xffe080, label);
    const std::int64_t length = std::max<std::int64_t>(ReplayLength(), 1);
    const std::int64_t played = std::min<std::int64_t>(ReplayPassesPlayed(), length);
    DrawRect(BAR_X1, BAR_Y1, BAR_X2, BAR_Y2, MakeColor(48, 52, 72), true);
    const int filled = BAR_X1 + static_cast<int>((BAR_X2 - BAR_X1) * played / length);
    DrawRect(BAR_X1, BAR_Y1, filled, BAR_Y2, MakeColor(200, 220, 255), true);
    if (v.show_buttons) DrawButtons();
}

void ReplayViewerFocusCheck(bool focus_pause) {
    if (ReplayWatched() && focus_pause) g_viewer.paused = true;
}

void ReplayViewerPassEnd() {
    Viewer& v = g_viewer;
    if (v.target < 0) return;
    if (!ReplayWatched() || ReplayPassesPlayed() >= v.target) {
        v.target = -1;
        v.count = 0;
    }
}

int ReplayViewerSpeed() {
    return g_viewer.speed;
}
bool ReplayViewerPaused() {
    return g_viewer.paused;
}
bool ReplayViewerShowsButtons() {
    return g_viewer.show_buttons;
}
