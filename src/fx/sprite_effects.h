// Short-lived pictures without collision: enemy and ship bursts, the bomb's
// glow, ring and cut-in, the boss's burst and cut-in. The kind is also the
// layer the render pass draws the effect in.
#pragma once

constexpr int EFFECT_MAX = 100;
constexpr int DEFEAT_MARKER_MAX = 30;

enum EffectKind {
    EFFECT_ENEMY_BURST = 0,    // burst of a defeated enemy
    EFFECT_BOMB_GLOW = 1,      // bomb glow around the ship
    EFFECT_BOMB_CUTIN = 2,     // bomb character cut-in
    EFFECT_BOMB_RING = 3,      // bomb ring
    EFFECT_PLAYER_VANISH = 4,  // the struck ship's vanishing burst (last-moment bomb window)
    EFFECT_BOSS_BURST = 5,     // boss burst at a beaten phase
    EFFECT_BOSS_CUTIN = 6,     // boss character cut-in at a phase change
};

constexpr int EFFECT_KINDS = 7;

// How an effect is blended; anything else draws without blending.
enum EffectBlend {
    EFFECT_BLEND_ADD = 1,    // additive, brightness as strength
    EFFECT_BLEND_ALPHA = 2,  // alpha, brightness as strength
};

constexpr int DEFEAT_MARKER_LAST = 8;  // a marker bursts at frames 0, 2, 4, 6, 8
constexpr int PLAYER_VANISH_FRAMES = 50;
constexpr double LAST_BOMB_GAUGE = 5.0;  // last-moment bomb needs more than this ...
constexpr double LAST_BOMB_COST = 4.0;   // ... and costs this
constexpr int BOSS_EFFECT_WAIT = 75;     // boss pause frame of the phase-change effects
constexpr double BOSS_CUTIN_X = 288.0;
constexpr double BOSS_CUTIN_Y = 298.0;

struct Effect {
    int in_use;  // 0 free, 1 live
    int frame;   // advanced by the kinds that need it
    int colour;  // kind 0: the enemy's burst colour; not used to draw
    int kind;    // EffectKind, also the drawing layer
    int image;   // image handle to draw
    int blend;   // EffectBlend
    double x;    // centre
    double y;
    double scale;
    double rotation;    // drawing angle
    double speed;       // pixels per frame along angle
    double angle;       // direction of motion
    double brightness;  // blend strength; clamped to 0-255 when drawn
};

// Turns one enemy defeat into a short series of bursts.
struct DefeatMarker {
    int in_use;
    int frame;
    int colour;  // the enemy's burst colour
    double x;    // where the enemy fell
    double y;
};

// Cleared by the new-game reset. The bomb creates its own effects here too.
extern Effect effect[EFFECT_MAX];
extern DefeatMarker defeat_marker[DEFEAT_MARKER_MAX];

int FindFreeEffect();  // lowest free slot, or -1
// Clears a free slot and gives it the values every new effect shares; -1 when
// no slot is free.
int NewEffect(int kind, int image, int blend, double x, double y);
void AddDefeatMarker(int j);
void UpdateDefeatMarkers();
void UpdateEffects();
void AddPlayerDownEffect();
void AddBossEffects();
