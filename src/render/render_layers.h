// The layers DrawScene puts together, one function each; only the render
// pass calls them.
#pragma once

#include "fx/sprite_effects.h"

// The boss's scrolling picture that replaces the scenery in some phases.
void DrawBossBackdrop();
// Effect sprites of one kind, in slot order: each kind is a drawing layer of its own.
void DrawEffectLayer(EffectKind kind);
void DrawItems();
void DrawEnemies();
void DrawPlayerShots();
void DrawPlayer();
void DrawLasers();
// Enemy bullet groups, then the boss's bullets.
void DrawBullets();
void DrawTitleCard();
void DrawScreenFrame();
void DrawStatusPanel();
void DrawFadeVeil();

// True when the current boss phase swaps the scenery for the boss backdrop.
bool BossBackdropShown();
