// The table of every screen the game shows, one row a scene, and the steps of
// the frame loop that run it. Code asks for a change with RequestScene
// (core/scene.h); only ApplySceneRequest changes the scene.
#pragma once

#include <cstdint>

#include "core/scene.h"

struct SceneRow {
    Scene scene;
    const char* name;   // shown in test traces
    bool in_game;       // part of a game in progress (a recording goes on)
    void (*enter)();    // once, when the scene begins; may be null
    void (*update)();   // step 5 of every pass: the scene's own work
    void (*overlay)();  // step 6 of every pass: the menus over it; may be null
    void (*leave)();    // once, when the scene ends; may be null
};

const SceneRow& SceneRowOf(Scene scene);

// Step 5 of a loop pass: the current scene's work, then its request applied.
void RunScene();
// Step 6: the screens laid over it (title menus, pause, game over, results),
// then their request applied.
void OverlayDispatch();
// Applies the waiting request, if any: the old scene's leave, func_state and
// title_page set, the new scene's enter. Also called by the loop after the
// replay's steps.
void ApplySceneRequest();

// The 24 steps of a playing frame, then the stage clock.
void RunPlayFrame();
