#include "ui/menus.h"

#include "assets/catalogue.h"
#include "audio/sound.h"
#include "core/game_state.h"
#include "input/input.h"
#include "main/practice.h"
#include "platform/platform.h"
#include "player/player.h"
#include "profile/settings.h"
#include "replay/replay_list.h"
#include "ui/music_room.h"
#include "ui/options_menu.h"
#include "ui/practice_menu.h"
#include "ui/results.h"

int title_cursor;
int pause_cursor;
int over_cursor;
int pause_slide = PAUSE_SLIDE_START;
int over_timer;
int nudge_offset;
int nudge_count;
int nudge_done;
int snapshot;

namespace {

constexpr int PAUSE_VEIL_ALPHA = 180;  // translucent black over the paused field
constexpr int PAUSE_PICTURE_X = 96;    // top-left of the "pause" picture
constexpr int PAUSE_PICTURE_Y = 112;
constexpr int PAUSE_SLIDE_STEP = 2;      // pixels the pause words slide per frame
constexpr int GAME_OVER_PICTURE_X = 21;  // top-left of the "game over" picture
constexpr int GAME_OVER_PICTURE_Y = 112;
constexpr int GAME_OVER_PICTURE_AFTER = 20;  // the picture shows once over_timer is past this
constexpr int GAME_OVER_MENU_AFTER = 60;     // the menu shows once over_timer is past this
constexpr int NUDGE_OUT_STEPS = 3;           // steps the highlighted word moves out

// Where a menu word sits: its centre is (x0 + dx * item, y0 + dy * item).
struct MenuLayout {
    int x0, y0;  // centre of item 0
    int dx, dy;  // step from one item to the next
};
constexpr MenuLayout kTitleLayout = {550, 230, -30, 45};
// The pause words sit like the game-over words but 40 pixels higher.
constexpr MenuLayout kPauseLayout = {204, 224, 20, 40};
constexpr MenuLayout kGameOverLayout = {204, 264, 20, 40};

// While sliding in, items 0 and 2 come from the left and item 1 from the right.
constexpr int kPauseSlideSign[PAUSE_MENU_ITEMS] = {-1, +1, -1};

// What a player gets back on continue.
constexpr int CONTINUE_LIVES = 3;
constexpr double CONTINUE_SPELL_GAUGE = 10.0;

bool Pressed(std::int32_t button) {
    return CheckStatePad(button) == 1;
}

void DrawWord(int x, int y, int image) {
    DrawImageRotated(x, y, 1.0, 0.0, image, true, false);
}

// Draws menu word `cell`, highlighted and nudged, at item `item` of a layout.
void DrawHighlighted(const MenuLayout& layout, int item, int cell) {
    DrawWord(layout.x0 + layout.dx * item - nudge_offset, layout.y0 + layout.dy * item,
             img_menu_on[cell]);
}

// Down then up, each wrapping; both in one frame leave the cursor in place.
void MoveCursor(int* cursor, int items) {
    if (Pressed(button_map.down)) {
        *cursor = (*cursor + 1) % items;
        se_request[SE_CURSOR] = 1;
        nudge_done = 0;
    }
    if (Pressed(button_map.up)) {
        *cursor = (*cursor + items - 1) % items;
        se_request[SE_CURSOR] = 1;
        nudge_done = 0;
    }
}

// Sets the veil strength, fills the playfield black, and turns blending off.
void DrawVeil(int alpha) {
    SetBlend(BLEND_ALPHA, alpha);
    DrawRect(PLAYFIELD_X, PLAYFIELD_Y, PLAYFIELD_RIGHT, PLAYFIELD_BOTTOM, color_black, true);
    SetBlend(BLEND_NONE, 0);
}

// A copy of the frame just drawn: the dispatch runs after the render pass.
void TakeSnapshot() {
    if (snapshot != 0) FreeImage(snapshot);
    snapshot = CreateBlankImage(SNAPSHOT_W, SNAPSHOT_H);
    CaptureScreenRect(0, 0, SNAPSHOT_W, SNAPSHOT_H, snapshot);
}

// The music plays on quietly under the pause and game-over screens.
void MuteMusic() {
    SetSoundVolume(MUSIC_VOLUME_MUTED, music_sound);
}
void RestoreMusic() {
    SetSoundVolume(MUSIC_VOLUME_FULL, music_sound);
}

// Game over first, then pause; when both happen in one frame the pause wins,
// and the game-over check fires again on the first playing frame after it.
void CheckPlayInterrupts() {
    if (player.lives == 0) {
        MuteMusic();
        TakeSnapshot();
        func_state = STATE_GAME_OVER;
    }
    // Losing the window's focus pauses like the pause button (never headless).
    if (CheckStatePad(button_map.pause) >= 1 || FocusPauseWanted()) {
        MuteMusic();
        se_request[SE_PAUSE] = 1;
        TakeSnapshot();
        func_state = STATE_PAUSE;
    }
}

// Holding bomb leaves the pause. It runs after the pause menu, so a menu
// choice made with bomb held still ends in play, whatever was chosen; kept.
void PauseBombExit() {
    if (CheckStatePad(button_map.bomb) >= 1) {
        func_state = STATE_PLAY;
        RestoreMusic();
        FreeSnapshot();
    }
}

}  // namespace

void FreeSnapshot() {
    if (snapshot != 0) FreeImage(snapshot);
    snapshot = 0;
}

// The word under the cursor steps 3 pixels to the left three times, holds one
// frame, steps back and settles: offsets 0, 3, 6, 9, 9, 6, 3, then 0. One
// step per frame: the three branches exclude each other.
void UpdateNudge() {
    if (nudge_done == 1) return;
    if (nudge_count < NUDGE_OUT_STEPS) {
        nudge_offset += NUDGE_STEP;
        ++nudge_count;
    } else if (nudge_count == NUDGE_OUT_STEPS) {
        ++nudge_count;
    } else {
        if (nudge_offset > 0) nudge_offset -= NUDGE_STEP;
        if (nudge_offset < 1) {
            nudge_offset = 0;
            nudge_count = 0;
            nudge_done = 1;
        } else {
            ++nudge_count;
        }
    }
}

void OverlayDispatch() {
    switch (func_state) {
        case STATE_TITLE:
            TitleMenu();
            break;
        case STATE_PLAY:
            CheckPlayInterrupts();
            break;
        case STATE_PAUSE:
            PauseMenu();
            PauseBombExit();
            break;
        case STATE_GAME_OVER:
            GameOverMenu();
            if (over_timer > GAME_OVER_MENU_AFTER) KeepReplayPrompt();
            break;
        case STATE_CLEAR:
            ResultScreen();
            if (func_state == STATE_CLEAR) KeepReplayPrompt();
            break;
        default:
            break;
    }
}

// The practice and replay lists, the music room and the option screen take
// the title's place while they are open.
void TitleMenu() {
    if (practice_menu_open) {
        PracticeMenu();
        return;
    }
    if (replay_menu_open) {
        ReplayMenu();
        return;
    }
    if (music_room_open) {
        MusicRoom();
        return;
    }
    if (options_open) {
        OptionsMenu();
        return;
    }
    DrawImage(0, 0, img_title, false);
    MoveCursor(&title_cursor, TITLE_MENU_ITEMS);
    for (int k = 0; k < TITLE_MENU_ITEMS; ++k) {
        if (k == title_cursor) continue;
        DrawWord(kTitleLayout.x0 + kTitleLayout.dx * k, kTitleLayout.y0 + kTitleLayout.dy * k,
                 img_menu_off[k]);
    }
    if (title_cursor >= 0 && title_cursor < TITLE_MENU_ITEMS) {
        DrawHighlighted(kTitleLayout, title_cursor, title_cursor);
    }
    UpdateNudge();
    if (!Pressed(button_map.shot)) return;
    se_request[SE_DECIDE] = 1;
    switch (title_cursor) {
        case TITLE_ITEM_START:
            practice_start = PRACTICE_NONE;
            func_state = STATE_NEW_GAME;
            break;
        case TITLE_ITEM_PRACTICE:
            OpenPracticeMenu();
            break;
        case TITLE_ITEM_REPLAY:
            OpenReplayMenu();
            break;
        case TITLE_ITEM_MUSIC_ROOM:
            OpenMusicRoom();
            break;
        case TITLE_ITEM_OPTION:
            OpenOptionsMenu();
            break;
        case TITLE_ITEM_QUIT:
            func_state = STATE_QUIT;
            break;
        default:
            if (title_cursor < 0 || title_cursor >= TITLE_MENU_ITEMS) {
                WriteLog("不明なメニューが選択されました\n");
            }
            break;
    }
    title_cursor = 0;
}

// The words slide in for 18 frames; only then does the menu take input.
void PauseMenu() {
    DrawVeil(PAUSE_VEIL_ALPHA);
    DrawImage(PAUSE_PICTURE_X, PAUSE_PICTURE_Y, img_pause, true);
    if (pause_slide > 0) pause_slide -= PAUSE_SLIDE_STEP;
    const bool ready = pause_slide < 1;
    if (ready) MoveCursor(&pause_cursor, PAUSE_MENU_ITEMS);
    for (int k = 0; k < PAUSE_MENU_ITEMS; ++k) {
        if (ready && k == pause_cursor) continue;
        DrawWord(kPauseLayout.x0 + kPauseLayout.dx * k + kPauseSlideSign[k] * pause_slide,
                 kPauseLayout.y0 + kPauseLayout.dy * k, img_menu_off[PAUSE_WORD_FIRST + k]);
    }
    if (!ready) return;
    if (pause_cursor >= 0 && pause_cursor < PAUSE_MENU_ITEMS) {
        DrawHighlighted(kPauseLayout, pause_cursor, PAUSE_WORD_FIRST + pause_cursor);
    }
    UpdateNudge();
    if (!Pressed(button_map.shot)) return;
    se_request[SE_DECIDE] = 1;
    switch (pause_cursor) {
        case PAUSE_ITEM_RESUME:
            func_state = STATE_PLAY;
            break;
        case PAUSE_ITEM_RETRY:
            func_state = STATE_NEW_GAME;
            break;
        case PAUSE_ITEM_TITLE:
            FreeSound(music_sound);
            func_state = STATE_TITLE;
            break;
        default:
            WriteLog("不明なメニューが選択されました\n");
            break;
    }
    pause_slide = PAUSE_SLIDE_START;
    pause_cursor = 0;
    RestoreMusic();
    FreeSnapshot();
}

// The field starts fully black and clears to a veil of 131; the picture shows
// from the 22nd frame of the scene and the menu from the 61st.
void GameOverMenu() {
    DrawVeil(255 - 2 * over_timer);
    if (over_timer > GAME_OVER_PICTURE_AFTER) {
        DrawImage(GAME_OVER_PICTURE_X, GAME_OVER_PICTURE_Y, img_gameover, true);
    }
    if (over_timer < GAME_OVER_TIMER_MAX) ++over_timer;
    if (over_timer <= GAME_OVER_MENU_AFTER) return;

    MoveCursor(&over_cursor, PAUSE_MENU_ITEMS);
    for (int k = 0; k < PAUSE_MENU_ITEMS; ++k) {
        if (k == over_cursor) continue;
        DrawWord(kGameOverLayout.x0 + kGameOverLayout.dx * k,
                 kGameOverLayout.y0 + kGameOverLayout.dy * k, img_menu_off[PAUSE_WORD_FIRST + k]);
    }
    if (over_cursor >= 0 && over_cursor < PAUSE_MENU_ITEMS) {
        DrawHighlighted(kGameOverLayout, over_cursor, PAUSE_WORD_FIRST + over_cursor);
    }
    UpdateNudge();
    if (!Pressed(button_map.shot)) return;
    switch (over_cursor) {
        case PAUSE_ITEM_RESUME:
            // Continue gives back ships, some gauge and a zero score; the
            // enemies, bullets, boss and stage_count go on where they stood.
            player.lives = CONTINUE_LIVES;
            player.spell_gauge = CONTINUE_SPELL_GAUGE;
            player.graze = 0;
            player.score = 0;
            func_state = STATE_PLAY;
            se_request[SE_DECIDE] = 1;
            break;
        case PAUSE_ITEM_RETRY:
            func_state = STATE_NEW_GAME;
            se_request[SE_DECIDE] = 1;
            break;
        case PAUSE_ITEM_TITLE:
            se_request[SE_DECIDE] = 1;
            FreeSound(music_sound);
            func_state = STATE_TITLE;
            break;
        default:
            WriteLog("不明なメニューが選択されました\n");
            break;
    }
    RestoreMusic();
    over_timer = 0;
    over_cursor = 0;
    FreeSnapshot();
}
