// The scene table: a change is asked for, then applied when the step of the
// pass that asked ends, with the old scene's leave and the new one's enter.
#include <gtest/gtest.h>

#include <cstring>

#include "input/input.h"
#include "main/game_loop.h"
#include "test_world.h"
#include "ui/menus.h"
#include "ui/options_menu.h"
#include "ui/practice_menu.h"

namespace {

using SceneMachine = TestWorld;

// Every scene can be asked for and is then the one shown, under the state
// value its row gives; the title's pages all run under STATE_TITLE.
TEST_F(SceneMachine, EveryRowIsReachedAndShowsUnderItsState) {
    for (int i = 0; i < static_cast<int>(Scene::Count); ++i) {
        const Scene scene = static_cast<Scene>(i);
        SCOPED_TRACE(SceneRowOf(scene).name);
        func_state = STATE_PLAY;
        RequestScene(scene);
        EXPECT_EQ(SceneAtStepEnd(), scene);
        ApplySceneRequest();
        EXPECT_EQ(CurrentScene(), scene);
        EXPECT_EQ(func_state, SceneState(scene));
        EXPECT_EQ(SceneAtStepEnd(), scene) << "the request is used up";
    }
    title_page = Scene::Title;
}

// The scene's work and the menus over it are two steps: what the scene asks
// for is what the menus see in the same pass, and within a step the last
// request wins.
TEST_F(SceneMachine, RequestsTakeEffectWhenTheirStepEnds) {
    func_state = STATE_NEW_GAME;
    pad_hold[button_map.pause] = 1;
    RunScene();
    EXPECT_EQ(func_state, STATE_PLAY) << "the new-game pass asks for play";
    OverlayDispatch();
    EXPECT_EQ(func_state, STATE_PAUSE) << "the play scene's menus ran in the same pass";
    FreeSnapshot();
    pad_hold[button_map.pause] = 0;

    func_state = STATE_PLAY;
    RequestScene(Scene::GameOver);
    RequestScene(Scene::Pause);
    EXPECT_EQ(func_state, STATE_PLAY) << "nothing changes before the step ends";
    EXPECT_TRUE(SceneChangeAsked());
    ApplySceneRequest();
    EXPECT_EQ(CurrentScene(), Scene::Pause);
    EXPECT_FALSE(SceneChangeAsked());
}

// Entering a page of the title runs its enter once; asking for the scene
// already shown enters nothing, so the page keeps its place.
TEST_F(SceneMachine, EnterRunsOnceAndOnlyOnAChange) {
    func_state = STATE_TITLE;
    title_page = Scene::Title;
    practice_cursor = 2;
    RequestScene(Scene::PracticeList);
    ApplySceneRequest();
    EXPECT_EQ(practice_cursor, 0) << "the list opens on its first line";
    practice_cursor = 1;
    RequestScene(Scene::PracticeList);
    ApplySceneRequest();
    EXPECT_EQ(practice_cursor, 1);
    RequestScene(Scene::Title);
    ApplySceneRequest();
    EXPECT_EQ(CurrentScene(), Scene::Title);
    EXPECT_EQ(func_state, STATE_TITLE);
}

// A value of func_state no row has runs the unknown row: logged, never applied.
TEST_F(SceneMachine, AnUnknownStateHasNoRowToEnter) {
    func_state = 42;
    EXPECT_EQ(CurrentScene(), Scene::Count);
    RequestScene(Scene::Count);
    ApplySceneRequest();
    EXPECT_EQ(func_state, 42);
    func_state = STATE_PLAY;
}

}  // namespace
