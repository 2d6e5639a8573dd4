// The title menu and the screens that lie over the playfield: pause and game
// over, each frozen under a snapshot of the last playing frame. The scene
// table (main/scenes.h) runs them after the frame's scene work.
#pragma once

constexpr int TITLE_MENU_ITEMS = 6;  // title: start, practice, replay, music room, option, quit
constexpr int PAUSE_MENU_ITEMS = 3;  // pause and game over share these three words
constexpr int PAUSE_WORD_FIRST = 6;  // first menu-word cell of the pause and game-over menus

// Title menu items.
enum TitleItem {
    TITLE_ITEM_START = 0,       // new game
    TITLE_ITEM_PRACTICE = 1,    // the practice menu (ui/practice_menu.h)
    TITLE_ITEM_REPLAY = 2,      // the replay menu (replay/replay_list.h)
    TITLE_ITEM_MUSIC_ROOM = 3,  // the music room (ui/music_room.h)
    TITLE_ITEM_OPTION = 4,      // the option screen (ui/options_menu.h)
    TITLE_ITEM_QUIT = 5,        // leave the program
};

// Pause and game-over menu items.
enum PauseItem {
    PAUSE_ITEM_RESUME = 0,  // resume (pause) / continue (game over)
    PAUSE_ITEM_RETRY = 1,   // new game
    PAUSE_ITEM_TITLE = 2,   // back to the title screen
};

constexpr int PAUSE_SLIDE_START = 35;     // pause words start this far from their place
constexpr int GAME_OVER_TIMER_MAX = 62;   // over_timer stops counting here
constexpr int GAME_OVER_MENU_AFTER = 60;  // the menu shows once over_timer is past this
constexpr int SNAPSHOT_W = 640;
constexpr int SNAPSHOT_H = 480;

extern int title_cursor;  // 0-5
extern int pause_cursor;  // 0-2
extern int over_cursor;   // 0-2
// Slide of the pause words: 35 on entry, down by 2 per frame; input waits until below 1.
extern int pause_slide;
extern int over_timer;  // frames since the game-over scene began, up to 62
// Copy of the screen under the pause and game-over scenes, 0 while none is
// held; the frame loop draws it as the whole picture of those scenes.
extern int snapshot;

void TitleMenu();
// Over every playing frame: game over when the last ship is lost, the pause
// on the pause button or a lost window focus.
void CheckPlayInterrupts();
// True when the pass about to run (its buttons read) may end under the pause
// or game-over screen, whose picture is taken from that pass: a pass that
// skips its picture must not be one of them. The pause button is down or a
// focus pause is due, or the last ship is lost or may be lost within the pass.
bool PlayPictureMayBeTaken();
void PauseMenu();
// After the pause menu: holding bomb goes back to play.
void PauseBombExit();
void GameOverMenu();
// Frees the snapshot, if one is held, and marks it as holding none.
void FreeSnapshot();
