// Steps of the frame loop whose subsystems are still being built. Each does
// nothing until its own module defines it; the owner deletes the line here
// in the same change.
#include "assets/catalogue.h"
#include "assets/defaults.h"
#include "audio/sound.h"
#include "boss/boss.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "enemy/schedule.h"
#include "player/bomb.h"
#include "player/effects.h"
#include "player/hits.h"
#include "player/items.h"
#include "player/player.h"
#include "player/player_shots.h"
#include "render/render.h"
#include "story/story.h"
#include "ui/menus.h"
#include "ui/screen_effects.h"

void LoadAssets() {}
void SetDefaults() {}
void ResetGame() {}
void PlayTitleMusic() {}
void UpdateStageMusic() {}
void PlaySoundRequests() {}
void LoadEnemyOrders() {}
void LoadStory() {}
void UpdateDialogue() {}
void UpdatePlayerState() {}
void MovePlayer() {}
void MovePlayerShots() {}
void FirePlayerShots() {}
void SpawnEnemies() {}
void UpdateEnemies() {}
void UpdateBoss() {}
void UpdateShots() {}
void UpdateBomb() {}
void UpdateBombStart() {}
void CheckShotHits() {}
void CheckPlayerHits() {}
void PickUpItems() {}
void MoveItems() {}
void UpdateShake() {}
void UpdateFade() {}
void UpdateTitleCard() {}
void UpdateDefeatMarkers() {}
void UpdateEffects() {}
void AddPlayerDownEffect() {}
void AddBossEffects() {}
void DrawScene() {}
void OverlayDispatch() {}
