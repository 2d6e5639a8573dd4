#include "main/scenes.h"

#include "assets/catalogue.h"
#include "assets/defaults.h"
#include "audio/sound.h"
#include "boss/boss.h"
#include "core/game_state.h"
#include "enemy/enemies.h"
#include "fx/screen_effects.h"
#include "fx/sprite_effects.h"
#include "main/new_game.h"
#include "platform/platform.h"
#include "player/bomb.h"
#include "player/hits.h"
#include "player/items.h"
#include "player/player.h"
#include "player/player_shots.h"
#include "profile/high_scores.h"
#include "profile/practice_history.h"
#include "profile/settings.h"
#include "render/background.h"
#include "render/render.h"
#include "replay/replay.h"
#include "replay/replay_list.h"
#include "story/story.h"
#include "ui/list_menu.h"
#include "ui/menus.h"
#include "ui/music_room.h"
#include "ui/options_menu.h"
#include "ui/practice_menu.h"
#include "ui/results.h"
#include "ui/score_name_page.h"

namespace {

// The first pass: every asset, the default tables, the player's files. It
// draws the title, whose pictures the loading thread decodes while the
// sounds and fonts load.
void StartUp() {
    SetDefaults();
    // The language in force before the pictures are asked for (the settings'
    // bindings go over the default tables).
    LoadSettings();
    LoadAssets();
    // Takes the scenery pictures' handles now and queues their decode for the
    // loading thread: every new game sets the scenery up again and then finds
    // them loaded, instead of decoding two large pictures in its own frame.
    SetupBackground();
    LoadMenuFonts();
    PrepareMusic();
    QueueOtherPictures();
    LoadHighScores();
    LoadPracticeHistory();
    ScanReplayFolder();
    RequestScene(Scene::Title);
}

// Pause and game over show the picture taken as they began.
void DrawSnapshot() {
    DrawImage(0, 0, snapshot, false);
}

// The dialogue runs over a stage that stands still but for the ship.
void StoryFrame() {
    UpdatePlayerState();
    MovePlayer();
    DrawScene();
    UpdateDialogue();
}

// After the clear the ship, its shots and the items go on under the results.
void ClearFrame() {
    MovePlayerShots();
    FirePlayerShots();
    UpdatePlayerState();
    MovePlayer();
    UpdateTitleCard();
    MoveItems();
    UpdateFade();
    UpdateBomb();
    CheckShotHits();
    CheckPlayerHits();
    PickUpItems();
    DrawScene();
    UpdateStageMusic(boss.final_entry_frame);
}

void NothingToDo() {}

void UnknownScene() {
    WriteLog("不明なfunc_state\n");
}

void PauseOverlay() {
    PauseMenu();
    PauseBombExit();
}

// A recording can be kept from the game-over menu once it shows.
void GameOverOverlay() {
    GameOverMenu();
    if (over_timer > GAME_OVER_MENU_AFTER) KeepReplayPrompt();
}

void ClearOverlay() {
    ResultScreen();
    if (SceneAtStepEnd() == Scene::Clear) KeepReplayPrompt();
}

constexpr SceneRow kScenes[] = {
    // scene, name, in_game, enter, update, overlay, leave
    {Scene::Startup, "startup", false, nullptr, StartUp, nullptr, nullptr},
    {Scene::Title, "title", false, nullptr, PlayTitleMusic, TitleMenu, nullptr},
    {Scene::PracticeList, "practice list", false, OpenPracticeMenu, PlayTitleMusic, PracticeMenu,
     nullptr},
    {Scene::ReplayList, "replay list", false, OpenReplayMenu, PlayTitleMusic, ReplayMenu, nullptr},
    {Scene::MusicRoom, "music room", false, OpenMusicRoom, PlayTitleMusic, MusicRoom,
     LeaveMusicRoom},
    {Scene::Option, "option", false, OpenOptionsMenu, PlayTitleMusic, OptionsMenu, nullptr},
    {Scene::NewGame, "new game", false, nullptr, StartNewGame, nullptr, nullptr},
    {Scene::Play, "play", true, nullptr, RunPlayFrame, CheckPlayInterrupts, nullptr},
    {Scene::Pause, "pause", true, nullptr, DrawSnapshot, PauseOverlay, nullptr},
    {Scene::GameOver, "game over", true, nullptr, DrawSnapshot, GameOverOverlay, nullptr},
    {Scene::Story, "story", true, nullptr, StoryFrame, nullptr, nullptr},
    {Scene::Clear, "clear", true, nullptr, ClearFrame, ClearOverlay, nullptr},
    {Scene::Quit, "quit", false, nullptr, NothingToDo, nullptr, nullptr},
    {Scene::ScoreName, "score name", false, OpenScoreNamePage, PlayTitleMusic, ScoreNamePage,
     LeaveScoreNamePage},
    {Scene::Count, "unknown", false, nullptr, UnknownScene, nullptr, nullptr},
};
static_assert(std::size(kScenes) == static_cast<std::size_t>(Scene::Count) + 1);

constexpr bool RowsInSceneOrder() {
    for (std::size_t i = 0; i < std::size(kScenes); ++i) {
        if (kScenes[i].scene != static_cast<Scene>(i)) return false;
    }
    return true;
}
static_assert(RowsInSceneOrder(), "one row per scene, in the order of enum Scene");

}  // namespace

const SceneRow& SceneRowOf(Scene scene) {
    const auto i = static_cast<std::size_t>(scene);
    return kScenes[i < std::size(kScenes) ? i : std::size(kScenes) - 1];
}

void ApplySceneRequest() {
    Scene next;
    if (!TakeSceneRequest(&next)) return;
    const Scene from = CurrentScene();
    if (next == from) return;
    const SceneRow& to = SceneRowOf(next);
    if (to.scene == Scene::Count) return;
    if (const auto leave = SceneRowOf(from).leave) leave();
    func_state = SceneState(next);
    if (func_state == STATE_TITLE) title_page = next;
    if (to.enter) to.enter();
}

void RunPlayFrame() {
    if (stage_count == 9) {
        LoadStory();
        RequestScene(Scene::Story);
    }
    UpdatePlayerState();
    MovePlayer();
    MovePlayerShots();
    FirePlayerShots();
    SpawnEnemies();
    UpdateEnemies();
    UpdateBoss();
    UpdateShots();
    UpdateBomb();
    CheckShotHits();
    CheckPlayerHits();
    PickUpItems();
    UpdateShake();
    UpdateDefeatMarkers();
    UpdateEffects();
    UpdateBombStart();
    AddPlayerDownEffect();
    AddBossEffects();
    UpdateTitleCard();
    MoveItems();
    UpdateFade();
    DrawScene();
    UpdateStageMusic(boss.final_entry_frame);
    if (boss.active == 0) ++stage_count;
}

void RunScene() {
    SceneRowOf(CurrentScene()).update();
    ApplySceneRequest();
}

void OverlayDispatch() {
    if (const auto overlay = SceneRowOf(CurrentScene()).overlay) overlay();
    ApplySceneRequest();
}
