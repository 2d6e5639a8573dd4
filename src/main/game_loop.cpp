// Program entry and the frame loop: one pass per displayed frame.
#include "main/game_loop.h"

#include "assets/catalogue.h"
#include "assets/defaults.h"
#include "audio/sound.h"
#include "boss/boss.h"
#include "core/pacing.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "enemy/schedule.h"
#include "fx/screen_effects.h"
#include "fx/sprite_effects.h"
#include "input/input.h"
#include "main/new_game.h"
#include "main/practice.h"
#include "platform/platform.h"
#include "player/bomb.h"
#include "player/hits.h"
#include "player/items.h"
#include "player/player.h"
#include "player/player_shots.h"
#include "profile/high_scores.h"
#include "profile/settings.h"
#include "render/background.h"
#include "render/render.h"
#include "replay/replay.h"
#include "story/story.h"
#include "ui/menu_screen.h"
#include "ui/menus.h"

namespace {
LoopHooks g_hooks;
}

void SetLoopHooks(const LoopHooks& hooks) {
    g_hooks = hooks;
}

void RunPlayFrame() {
    if (stage_count == 9) {
        LoadStory();
        func_state = STATE_STORY;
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
    switch (func_state) {
        case STATE_STARTUP:
            LoadAssets();
            SetDefaults();
            // Reads the scenery pictures now, before the title shows: every
            // new game sets the scenery up again and then finds them loaded,
            // instead of decoding two large pictures in its own frame.
            SetupBackground();
            LoadMenuFonts();
            PrepareMusic();
            LoadSettings();
            LoadHighScores();
            ScanReplayFolder();
            func_state = STATE_TITLE;
            break;
        case STATE_TITLE:
            PlayTitleMusic();
            break;
        case STATE_NEW_GAME:
            FreeSound(music_sound);
            ResetGame();
            LoadEnemyOrders();
            ApplyPracticeStart();
            func_state = STATE_PLAY;
            break;
        case STATE_PLAY:
            RunPlayFrame();
            break;
        case STATE_PAUSE:
        case STATE_GAME_OVER:
            DrawImage(0, 0, snapshot, false);
            break;
        case STATE_STORY:
            UpdatePlayerState();
            MovePlayer();
            DrawScene();
            UpdateDialogue();
            break;
        case STATE_CLEAR:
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
            break;
        case STATE_QUIT:
            break;
        default:
            WriteLog("不明なfunc_state\n");
            break;
    }
}

int GameMain() {
    SetWindowTitle("Quorvel");
    SetWindowedMode(true);
    if (InitPlatform() == -1) return -1;
    if (SelectBackBuffer() != 0) return -1;

    for (int pass = 0;; ++pass) {
        if (g_hooks.pass_begin) g_hooks.pass_begin(pass);
        if (PumpMessages() != 0) break;
        if (ClearBackBuffer() != 0) break;
        ReadKeys();
        ReadPadButtons();
        ReplayPassInput();
        CheckWindowKeys();
        WatchRunEnd();
        for (std::int32_t& request : se_request) request = 0;
        RunScene();
        OverlayDispatch();
        PlaySoundRequests();
        // A fast-forwarding replay shows and paces only some of its passes.
        const bool shown = ReplayFrameShown();
        if (shown) WaitFrame();
        if (g_hooks.before_present) g_hooks.before_present(pass);
        if (shown) PresentFrame();
        if (func_state < STATE_PAUSE) ++frame_count;
        ReplayPassEnd();
        const bool go_on = !g_hooks.pass_end || g_hooks.pass_end(pass);
        if (func_state == STATE_QUIT || !go_on) break;
    }
    ReplayLoopEnd();
    EndPlatform();
    return 0;
}
