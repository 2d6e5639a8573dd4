#include "ui/menus.h"

#include "assets/catalogue.h"
#include "assets/language.h"
#include "audio/sound.h"
#include "core/game_start.h"
#include "core/game_state.h"
#include "core/scene.h"
#include "input/input.h"
#include "platform/platform.h"
#include "player/player.h"
#include "profile/settings.h"
#include "ui/list_menu.h"
#include "ui/score_name_page.h"

int title_cursor;
int pause_cursor;
int over_cursor;
int pause_slide = PAUSE_SLIDE_START;
int over_timer;
int snapshot;

namespace {

constexpr int PAUSE_VEIL_ALPHA = 180;  // translucent black over the paused field
constexpr int PAUSE_PICTURE_X = 96;    // top-left of the "pause" picture
constexpr int PAUSE_PICTURE_Y = 112;
constexpr int PAUSE_SLIDE_STEP = 2;      // pixels the pause words slide per frame
constexpr int GAME_OVER_PICTURE_X = 21;  // top-left of the "game over" picture
constexpr int GAME_OVER_PICTURE_Y = 112;
constexpr int GAME_OVER_PICTURE_AFTER = 20;  // the picture shows once over_timer is past this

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

void DrawWord(int x, int y, int image) {
    DrawImageRotated(x, y, 1.0, 0.0, image, true, false);
}

// Draws menu word `cell`, highlighted and nudged, at item `item` of a layout.
void DrawHighlighted(const MenuLayout& layout, int item, int cell) {
    DrawWord(layout.x0 + layout.dx * item - nudge_offset, layout.y0 + layout.dy * item,
             img_menu_on[cell]);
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

}  // namespace

// Game over first, then pause; when both happen in one frame the pause wins,
// and the game-over check fires again on the first playing frame after it.
void CheckPlayInterrupts() {
    if (player.lives == 0) {
        MuteMusic();
        TakeSnapshot();
        RequestScene(Scene::GameOver);
    }
    // Losing the window's focus pauses like the pause button (never headless).
    if (CheckStatePad(button_map.pause) >= 1 || PassEventHappened(PASS_EVENT_FOCUS_PAUSE)) {
        MuteMusic();
        se_request[SE_PAUSE] = 1;
        TakeSnapshot();
        RequestScene(Scene::Pause);
    }
}

bool PlayPictureMayBeTaken() {
    // The dialogue hands over to play within a pass, and play's checks then run.
    if (func_state != STATE_PLAY && func_state != STATE_STORY) return false;
    if (CheckStatePad(button_map.pause) >= 1 || PassEventHappened(PASS_EVENT_FOCUS_PAUSE)) {
        return true;
    }
    return player.lives == 0 || (player.lives == 1 && player.state == PLAYER_HIT);
}

// Holding bomb leaves the pause. It runs after the pause menu, so a menu
// choice made with bomb held still ends in play, whatever was chosen; kept.
void PauseBombExit() {
    if (CheckStatePad(button_map.bomb) >= 1) {
        RequestScene(Scene::Play);
        RestoreMusic();
        FreeSnapshot();
    }
}

void FreeSnapshot() {
    if (snapshot != 0) FreeImage(snapshot);
    snapshot = 0;
}

void TitleMenu() {
    DrawImage(0, 0, PictureInLanguage(img_title), false);
    MoveMenuCursor(&title_cursor, TITLE_MENU_ITEMS, MenuLook::Nudged);
    for (int k = 0; k < TITLE_MENU_ITEMS; ++k) {
        if (k == title_cursor) continue;
        DrawWord(kTitleLayout.x0 + kTitleLayout.dx * k, kTitleLayout.y0 + kTitleLayout.dy * k,
                 img_menu_off[k]);
    }
    if (title_cursor >= 0 && title_cursor < TITLE_MENU_ITEMS) {
        DrawHighlighted(kTitleLayout, title_cursor, title_cursor);
    }
    UpdateNudge();
    if (!MenuPressed(button_map.shot)) return;
    se_request[SE_DECIDE] = 1;
    switch (title_cursor) {
        case TITLE_ITEM_START:
            practice_start = PRACTICE_NONE;
            RequestScene(Scene::NewGame);
            break;
        case TITLE_ITEM_PRACTICE:
            RequestScene(Scene::PracticeList);
            break;
        case TITLE_ITEM_REPLAY:
            RequestScene(Scene::ReplayList);
            break;
        case TITLE_ITEM_MUSIC_ROOM:
            RequestScene(Scene::MusicRoom);
            break;
        case TITLE_ITEM_OPTION:
            RequestScene(Scene::Option);
            break;
        case TITLE_ITEM_QUIT:
            RequestScene(Scene::Quit);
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
    DrawImage(PAUSE_PICTURE_X, PAUSE_PICTURE_Y, PictureInLanguage(img_pause), true);
    if (pause_slide > 0) pause_slide -= PAUSE_SLIDE_STEP;
    const bool ready = pause_slide < 1;
    if (ready) MoveMenuCursor(&pause_cursor, PAUSE_MENU_ITEMS, MenuLook::Nudged);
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
    if (!MenuPressed(button_map.shot)) return;
    se_request[SE_DECIDE] = 1;
    switch (pause_cursor) {
        case PAUSE_ITEM_RESUME:
            RequestScene(Scene::Play);
            break;
        case PAUSE_ITEM_RETRY:
            RequestScene(Scene::NewGame);
            break;
        case PAUSE_ITEM_TITLE:
            FreeSound(music_sound);
            RequestScene(Scene::Title);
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
        DrawImage(GAME_OVER_PICTURE_X, GAME_OVER_PICTURE_Y, PictureInLanguage(img_gameover), true);
    }
    if (over_timer < GAME_OVER_TIMER_MAX) ++over_timer;
    DrawScoreNotSavedNote();
    if (over_timer <= GAME_OVER_MENU_AFTER) return;

    MoveMenuCursor(&over_cursor, PAUSE_MENU_ITEMS, MenuLook::Nudged);
    for (int k = 0; k < PAUSE_MENU_ITEMS; ++k) {
        if (k == over_cursor) continue;
        DrawWord(kGameOverLayout.x0 + kGameOverLayout.dx * k,
                 kGameOverLayout.y0 + kGameOverLayout.dy * k, img_menu_off[PAUSE_WORD_FIRST + k]);
    }
    if (over_cursor >= 0 && over_cursor < PAUSE_MENU_ITEMS) {
        DrawHighlighted(kGameOverLayout, over_cursor, PAUSE_WORD_FIRST + over_cursor);
    }
    UpdateNudge();
    if (!MenuPressed(button_map.shot)) return;
    switch (over_cursor) {
        case PAUSE_ITEM_RESUME:
            // Continue gives back ships, some gauge and a zero score; the
            // enemies, bullets, boss and stage_count go on where they stood.
            player.lives = CONTINUE_LIVES;
            player.spell_gauge = CONTINUE_SPELL_GAUGE;
            player.graze = 0;
            player.score = 0;
            RequestScene(Scene::Play);
            se_request[SE_DECIDE] = 1;
            break;
        case PAUSE_ITEM_RETRY:
            LeaveFinishedGame(Scene::NewGame);
            se_request[SE_DECIDE] = 1;
            break;
        case PAUSE_ITEM_TITLE:
            se_request[SE_DECIDE] = 1;
            FreeSound(music_sound);
            LeaveFinishedGame(Scene::Title);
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
