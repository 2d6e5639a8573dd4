#include "core/scene.h"

#include <iterator>

#include "core/game_state.h"

Scene title_page = Scene::Title;

namespace {

// The func_state value each scene runs under, in the order of enum Scene.
constexpr std::int32_t kSceneStates[] = {
    STATE_STARTUP,                                                           // Startup
    STATE_TITLE,    STATE_TITLE, STATE_TITLE, STATE_TITLE,     STATE_TITLE,  // the title's pages
    STATE_NEW_GAME, STATE_PLAY,  STATE_PAUSE, STATE_GAME_OVER, STATE_STORY, STATE_CLEAR, STATE_QUIT,
    STATE_TITLE,  // ScoreName
};
static_assert(std::size(kSceneStates) == static_cast<std::size_t>(Scene::Count));

bool g_asked = false;
Scene g_next = Scene::Title;

}  // namespace

std::int32_t SceneState(Scene scene) {
    const auto i = static_cast<std::size_t>(scene);
    return i < std::size(kSceneStates) ? kSceneStates[i] : -1;
}

Scene CurrentScene() {
    if (func_state == STATE_TITLE) return title_page;
    for (std::size_t i = 0; i < std::size(kSceneStates); ++i) {
        if (kSceneStates[i] == func_state) return static_cast<Scene>(i);
    }
    return Scene::Count;  // no such scene: the loop logs it and waits
}

void RequestScene(Scene next) {
    g_asked = true;
    g_next = next;
}

Scene SceneAtStepEnd() {
    return g_asked ? g_next : CurrentScene();
}

bool SceneChangeAsked() {
    return g_asked && g_next != CurrentScene();
}

bool TakeSceneRequest(Scene* next) {
    if (!g_asked) return false;
    g_asked = false;
    *next = g_next;
    return true;
}
