// Which screen the game shows, and the one way to change it. Every screen is a
// row of the scene table (main/scenes.h); code anywhere asks for a change with
// RequestScene, and the frame loop applies it when the step of the pass that
// asked ends: a change asked for while the scene runs is seen by the menus
// over it in the same pass, one asked for by a menu by the next pass.
#pragma once

#include <cstdint>

enum class Scene : std::uint8_t {
    Startup,       // first pass: load every asset, fill the default tables
    Title,         // title screen with its menu
    PracticeList,  // PRACTICE: the start points, in the title's place
    ReplayList,    // REPLAY: the kept replays, in the title's place
    MusicRoom,     // MUSIC ROOM, in the title's place
    Option,        // OPTION, in the title's place
    NewGame,       // one pass: reset every game table, read the enemy schedule
    Play,          // the stage is being played
    Pause,         // pause menu over a frozen picture of the last frame
    GameOver,      // game-over menu over a frozen picture
    Story,         // dialogue over the stage
    Clear,         // stage cleared: the field runs on under the results screen
    Quit,          // the loop ends after this pass
    ScoreName,     // a finished game's name for the score table, in the title's place
    Count,
};

// The screen shown while func_state is STATE_TITLE: the title itself or one
// of the screens that take its place.
extern Scene title_page;

// The func_state value `scene` runs under (every page of the title runs
// under STATE_TITLE); -1 for Scene::Count.
std::int32_t SceneState(Scene scene);
// The scene being run: found from func_state, and title_page on the title;
// Scene::Count for a value no scene has.
Scene CurrentScene();
// Asks for `next`; the last request of a step wins.
void RequestScene(Scene next);
// The scene this step will end in: the requested one, else the current one.
Scene SceneAtStepEnd();
// True while a request for another scene waits.
bool SceneChangeAsked();
// For the frame loop: the waiting request, if any, now taken. False when
// none waits.
bool TakeSceneRequest(Scene* next);
