#include "enemy/shot_patterns.h"

#include <climits>

#include "assets/defaults.h"
#include "audio/sound.h"
#include "core/game_state.h"
#include "core/random_spread.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "platform/platform.h"

namespace {

// One aimed volley: how many bullets, how far apart, where the fan starts
// relative to the aim, and their speed. Patterns 4 and 7-10.
struct Fan {
    int count;     // bullets per volley
    double start;  // angle of bullet 0 relative to the aim
    double step;   // angle between neighbours
    double speed;  // pixels per frame
    bool jitter;   // each bullet off by up to one degree either way
};

constexpr Fan FAN_RING = {20, 0.0, PI / 10, 4.0, false};            // 4: full ring
constexpr Fan FAN_THREE = {3, -0.15 * PI, 0.15 * PI, 4.0, true};    // 7: 27 degrees apart
constexpr Fan FAN_SEVEN = {7, -0.35 * PI, 7 * PI / 60, 3.0, true};  // 8: 21 degrees apart
constexpr Fan FAN_FOUR = {4, -0.2 * PI, 2 * PI / 15, 3.0, true};    // 9: 24 degrees apart
constexpr Fan FAN_TWO = {2, -PI / 10, 0.2 * PI, 3.0, true};         // 10: 36 degrees apart

constexpr int BURST_LAST = 99;  // patterns 1-3: a shot every 10 frames up to here
constexpr int BURST_EVERY = 10;
constexpr int FAN_LAST = 119;  // patterns 4, 7-10: a volley every 20 frames up to here
constexpr int FAN_EVERY = 20;
constexpr int SPRAY_LAST = 118;  // patterns 5, 6: a shot every other frame up to here
constexpr int SPRAY_EVERY = 2;
constexpr double SLOW_DOWN = 0.04;  // pattern 6 brakes its bullets ...
constexpr double SLOW_FLOOR = 1.5;  // ... until they are no faster than this
constexpr int RINGS_LAST = 1199;    // pattern 11: 14 volleys, one every 90 frames
constexpr int RINGS_EVERY = 90;
constexpr int RING_BULLETS = 30;
constexpr int RING_COUNT = 2;
constexpr int CURL_FIRST = 31;  // pattern 11 bullets curl between these frames
constexpr int CURL_LAST = 119;

bool Firing(const Shot& s) {
    return s.status != SHOT_OWNER_GONE;
}

// A bullet of a kind outside the table, or of a colour its kind has no
// picture for, is never fired: nothing could draw it or size its hit circle.
bool DrawableBullet(int kind, int colour) {
    return kind >= 0 && kind < BULLET_KIND_COUNT && colour >= 0 &&
           colour < BULLET_KIND_DEFAULTS[kind].colours;
}

// Fires one bullet of group g from its owner with the owner's kind and colour
// (plus colour_add). Answers the bullet, still to be aimed and given its
// speed, or -1 when the group may not fire or has no room.
int FireBullet(int g, int colour_add = 0, int state = 0) {
    const Shot& s = shot[g];
    if (!Firing(s) || s.owner < 0 || s.owner >= ENEMY_MAX) return -1;
    const Enemy& owner = enemy[s.owner];
    // Summed wide: a colour near the int limit from the schedule file is simply
    // not drawable, instead of wrapping round to a valid one.
    const long long wide_colour = static_cast<long long>(owner.bullet_colour) + colour_add;
    if (wide_colour < 0 || wide_colour > INT_MAX) return -1;
    const int colour = static_cast<int>(wide_colour);
    if (!DrawableBullet(owner.bullet_kind, colour)) return -1;
    const int b = FindFreeBullet(g);
    if (b == -1) return -1;
    Bullet& bullet = shot[g].bullet[b];
    bullet = Bullet{};
    bullet.in_use = 1;
    bullet.kind = owner.bullet_kind;
    bullet.colour = colour;
    bullet.x = owner.x;
    bullet.y = owner.y;
    bullet.grazable = 1;
    bullet.state = state;
    se_request[SE_ENEMY_SHOT] = 1;
    return b;
}

void FireFan(int g, const Fan& fan) {
    const double aim = AngleToPlayer(g);
    for (int i = 0; i < fan.count; ++i) {
        const int b = FireBullet(g);
        if (b == -1) continue;
        Bullet& bullet = shot[g].bullet[b];
        bullet.angle = aim + fan.start + i * fan.step;
        if (fan.jitter) bullet.angle += RandomSpread(PI / 180);  // after the slot was found
        bullet.speed = fan.speed;
    }
}

bool FanFrame(int f) {
    return f <= FAN_LAST && f % FAN_EVERY == 0;
}
bool BurstFrame(int f) {
    return f <= BURST_LAST && f % BURST_EVERY == 0;
}
bool SprayFrame(int f) {
    return f <= SPRAY_LAST && f % SPRAY_EVERY == 0;
}

void FireAimed(int g, double angle, double speed) {
    const int b = FireBullet(g);
    if (b == -1) return;
    shot[g].bullet[b].angle = angle;
    shot[g].bullet[b].speed = speed;
}

// 0: one shot at the player.
void ShotSingle(int g) {
    if (shot[g].frame == 0) FireAimed(g, AngleToPlayer(g), 3.0);
}

// 1: ten shots, each aimed anew.
void ShotBurstAimed(int g) {
    if (BurstFrame(shot[g].frame)) FireAimed(g, AngleToPlayer(g), 3.0);
}

// 2: ten shots along the line to where the player stood at the start.
void ShotBurstFixed(int g) {
    Shot& s = shot[g];
    if (s.frame == 0) s.base_angle = AngleToPlayer(g);
    if (BurstFrame(s.frame)) FireAimed(g, s.base_angle, 3.0);
}

// 3: ten shots, each faster than the last, so the later ones catch up.
void ShotBurstAccelerating(int g) {
    const int f = shot[g].frame;
    if (BurstFrame(f)) FireAimed(g, AngleToPlayer(g), 1.0 + f * 0.05);
}

// 4: six full rings, one bullet of each on the line to the player.
void ShotRings(int g) {
    if (FanFrame(shot[g].frame)) FireFan(g, FAN_RING);
}

// Patterns 5 and 6: the angle's spread is drawn before the speed's.
void FireSpray(int g, double base_speed, double speed_spread) {
    const int b = FireBullet(g);
    if (b == -1) return;
    Bullet& bullet = shot[g].bullet[b];
    bullet.angle = AngleToPlayer(g) + RandomSpread(PI / 4);
    bullet.speed = base_speed + RandomSpread(speed_spread);
}

// 5: a spray of 60 shots around the aim, speeds 1.5 to 4.5.
void ShotSpray(int g) {
    if (SprayFrame(shot[g].frame)) FireSpray(g, 3.0, 1.5);
}

// 6: the same spray, faster, braking to 1.5; the brake goes on for the whole
// life of the group, so the bullet fired this frame is slowed before it moves.
void ShotSprayBraking(int g) {
    Shot& s = shot[g];
    if (SprayFrame(s.frame)) FireSpray(g, 4.0, 2.0);
    for (int b = 0; b < s.bullet_end; ++b) {
        if (s.bullet[b].speed > SLOW_FLOOR) s.bullet[b].speed -= SLOW_DOWN;
    }
}

void ShotFanThree(int g) {
    if (FanFrame(shot[g].frame)) FireFan(g, FAN_THREE);
}
void ShotFanSeven(int g) {
    if (FanFrame(shot[g].frame)) FireFan(g, FAN_SEVEN);
}
void ShotFanFour(int g) {
    if (FanFrame(shot[g].frame)) FireFan(g, FAN_FOUR);
}
void ShotFanTwo(int g) {
    if (FanFrame(shot[g].frame)) FireFan(g, FAN_TWO);
}

// 11: two coinciding rings of 30 that fly out together, then curl apart in
// opposite directions through 89 degrees, then fly straight. The base angle is
// drawn at every volley frame, also when the group may no longer fire.
void ShotCurlingRings(int g) {
    Shot& s = shot[g];
    const int f = s.frame;
    if (f <= RINGS_LAST && f % RINGS_EVERY == 0) {
        const double base = RandomSpread(PI);
        for (int j = 0; j < RING_COUNT; ++j) {
            for (int i = 0; i < RING_BULLETS; ++i) {
                const int b = FireBullet(g, j, j);
                if (b == -1) continue;
                s.bullet[b].angle = base + i * (PI / 15);
                s.bullet[b].speed = 2.0;
            }
        }
    }
    for (int b = 0; b < s.bullet_end; ++b) {
        Bullet& bullet = s.bullet[b];
        if (bullet.in_use == 0 || bullet.frame < CURL_FIRST || bullet.frame > CURL_LAST) continue;
        bullet.angle += bullet.state == 0 ? PI / 180 : -PI / 180;
    }
}

// Entries 12-29 fire nothing. 18-29 are not meant to be used by the schedule;
// they share the empty pattern so a group that names one still frees itself
// once its owner is gone.
void ShotNone(int) {}

}  // namespace

// clang-format off
const ShotPattern shot_pattern_table[SHOT_PATTERN_COUNT] = {
    ShotSingle,            // 0
    ShotBurstAimed,        // 1
    ShotBurstFixed,        // 2
    ShotBurstAccelerating, // 3
    ShotRings,             // 4
    ShotSpray,             // 5
    ShotSprayBraking,      // 6
    ShotFanThree,          // 7
    ShotFanSeven,          // 8
    ShotFanFour,           // 9
    ShotFanTwo,            // 10
    ShotCurlingRings,      // 11
    ShotNone, ShotNone, ShotNone, ShotNone, ShotNone, ShotNone,  // 12-17
    ShotNone, ShotNone, ShotNone, ShotNone, ShotNone, ShotNone,  // 18-23
    ShotNone, ShotNone, ShotNone, ShotNone, ShotNone, ShotNone,  // 24-29
};
// clang-format on
