// Values the game fills in once at start-up: SetDefaults writes the tables
// that never change during a run (the reset of a new game is main/new_game.h).
#pragma once

#include "assets/catalogue.h"

// One bullet kind: its picture cells and its hit radius. Only radius is read
// by game code; the rest describes the pictures.
struct BulletKindInfo {
    int width;      // cell width in pixels
    int height;     // cell height in pixels
    int colours;    // colour variants (cells) of the kind
    int spins;      // 0 for every kind: bullets are always drawn along their motion
    double radius;  // hit radius for the hit and graze tests
};

// The bullet kinds as SetDefaults writes them. Kind 7 says 20 x 20 although
// its picture cells are 20 x 25; kept as the game has always described it.
inline constexpr BulletKindInfo BULLET_KIND_DEFAULTS[BULLET_KIND_COUNT] = {
    {76, 76, 5, 0, 17.0},  // 0
    {22, 22, 6, 0, 4.0},   // 1
    {5, 120, 10, 0, 2.5},  // 2
    {19, 34, 5, 0, 2.0},   // 3
    {38, 38, 10, 0, 2.0},  // 4
    {14, 16, 3, 0, 3.5},   // 5
    {14, 18, 3, 0, 2.0},   // 6
    {20, 20, 4, 0, 2.5},   // 7
    {12, 18, 10, 0, 1.5},  // 8
    {13, 19, 3, 0, 2.0},   // 9
    {8, 8, 8, 0, 1.0},     // 10
    {35, 32, 8, 0, 2.0},   // 11
};

constexpr int STAGE_TOTAL = 1;  // the game has one stage

// stage_count at which each stage shows its title card, as SetDefaults writes it.
inline constexpr int TITLE_CARD_FRAME_DEFAULTS[STAGE_TOTAL] = {250};

// Filled by SetDefaults from BULLET_KIND_DEFAULTS; indexed by bullet kind.
extern BulletKindInfo bullet_kind_info[BULLET_KIND_COUNT];
// Number of the stage being played (always 0); picks the music files and the
// title card frame.
extern int stage_no;
// stage_count at which the title card shows, per stage; filled by SetDefaults.
extern int title_card_frame[STAGE_TOTAL];

// Start-up: button map, bullet kinds, per-stage constants. Once, after LoadAssets.
void SetDefaults();
