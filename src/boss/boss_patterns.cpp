#include "boss/boss_patterns.h"

#include <cmath>

#include "audio/sound.h"
#include "boss/boss.h"
#include "boss/lasers.h"
#include "core/game_state.h"
#include "core/play_maths.h"
#include "core/random_spread.h"
#include "platform/platform.h"
#include "player/player.h"

int spray_count;
int floor_count;
int burst_count;
int rain_count;
int fan_count;
int laser_count;

const char* const boss_phase_name[BOSS_NAMED_PHASES] = {
    "Pinwheel Spray",  // turning sprays
    "Rising Floor",    // hidden bullets, twin streams, the floor that rises
    "Frozen Halo",     // rings that freeze and leave together
    "Corner Rain",     // streams from the top corners, rain
    "Braking Fans",    // fans that stop and set off again
    "Lantern Wheel",   // swinging laser rings and curling stars
};
const char* const boss_phase_name_ja[BOSS_NAMED_PHASES] = {
    "風車の散弾", "せり上がる床", "凍てつく光輪", "四隅の雨", "止まる扇", "灯籠の輪",
};

void ResetPatternCounter(int phase) {
    int* const counter[BOSS_NAMED_PHASES] = {&spray_count, &floor_count, &burst_count,
                                             &rain_count,  &fan_count,   &laser_count};
    if (phase >= 0 && phase < BOSS_NAMED_PHASES) *counter[phase] = 0;
}

// Entry 6 repeats phase 0; no phase ever reaches it.
const BossPattern boss_pattern[BOSS_PATTERN_COUNT] = {
    BossPattern0, BossPattern1, BossPattern2, BossPattern3,
    BossPattern4, BossPattern5, BossPattern0,
};

namespace {

constexpr int RANDOM_RANGE = 10000;
constexpr double TWO_PI = 6.2831853071796;
constexpr double QUARTER_PI = 0.78539816339745;
constexpr double EIGHTH_PI = 0.392699081698725;
constexpr double TWELFTH_PI = 0.26179938779915;
constexpr double SEVENTH_TURN = 0.8975979010256572;  // 2 pi / 7
constexpr double BURST_STRIDE = 33.0;                // radians between successive ring bullets
constexpr double THIRTIETH_TURN = 0.20943951023932;  // 2 pi / 30
constexpr double SIXTIETH_TURN = 0.10471975511966;   // 2 pi / 60
constexpr double CURL = 0.010471975511966;           // pi / 300 per frame

void Sound() {
    se_request[SE_ENEMY_SHOT] = 1;
}

// Direction from the boss to the ship, taken anew each call.
double AimAtPlayer() {
    return PlayAtan2(player.y - boss.y, player.x - boss.x);
}

// Fills bullet slot i; every field not given is 0 and the bullet can be grazed.
Bullet& NewBullet(int i, double x, double y, int kind, int colour, int state, double speed,
                  double angle) {
    Bullet& b = boss_shot.bullet[i];
    b = Bullet{};
    b.in_use = 1;
    b.x = x;
    b.y = y;
    b.kind = kind;
    b.colour = colour;
    b.state = state;
    b.speed = speed;
    b.angle = angle;
    b.grazable = 1;
    return b;
}

// The pattern clock, and where it stands in a period of p frames.
int Clock() {
    return boss_shot.frame;
}
int Tick(int period) {
    return boss_shot.frame % period;
}

// Phase 0: a spray whose bullets turn a radian apart, one way or the other.
void Spray(int colour, double a, bool clockwise) {
    for (int k = 0; k < 13; ++k) {
        const int i = FindFreeBossBullet();
        if (i == -1) continue;
        const double c = spray_count;
        NewBullet(i, boss.x, boss.y, BULLET_KUNAI, colour, 1, 3.0, clockwise ? a + c + 5.0 : a - c);
        ++spray_count;
    }
}

}  // namespace

void BossPattern0() {
    const int t = Tick(62);
    const double a = AimAtPlayer();
    if (t < 30) {
        Spray(COLOUR_ORANGE, a, true);
        if (t % 10 == 0) Sound();
    }
    if (t == 31) spray_count = 0;
    if (t >= 31 && t <= 59) {
        Spray(COLOUR_VIOLET, a, false);
        if (t % 3 == 0) Sound();
    }
    if (t == 61) spray_count = 0;
}

void BossPattern1() {
    const int t = Tick(100);
    const double a = AimAtPlayer();
    // A hidden bullet drifts unseen and harmless for 60 frames, then shows as rice.
    int i = FindFreeBossBullet();
    if (i != -1)
        NewBullet(i, boss.x, boss.y, BULLET_HIDDEN, COLOUR_YELLOW + t % 2, 2, 1.0, a + 10.0 * t);
    for (Bullet& b : boss_shot.bullet) {
        if (b.in_use > 0 && b.state == 2 && b.frame == 60) b.kind = BULLET_RICE;
    }
    const double s = a + t * TWELFTH_PI;
    i = FindFreeBossBullet();
    if (i != -1) NewBullet(i, 76.0, boss.y - 30.0, BULLET_NEEDLE, COLOUR_RED, 0, 3.0, s);
    i = FindFreeBossBullet();
    if (i != -1) NewBullet(i, 304.0, boss.y - 30.0, BULLET_NEEDLE, COLOUR_CYAN, 0, 3.0, s);
    if (t % 10 == 0) {
        i = FindFreeBossBullet();
        if (i != -1) {
            NewBullet(i, (floor_count * 20) % PLAYFIELD_W, PLAYFIELD_H, BULLET_STAR,
                      floor_count % 7, 1, 0.0, -1.58);
            ++floor_count;
        }
    }
    // The floor bullets start rising slowly.
    for (Bullet& b : boss_shot.bullet) {
        if (b.in_use > 0 && b.state == 1 && b.frame > 230) b.speed = 0.7;
    }
    if (t % 10 == 0) Sound();
}

void BossPattern2() {
    const int t = Tick(650);
    if (t == 0 || t == 210) {
        if (boss.x > BOSS_HOME_X) boss.image = 1;
        if (boss.x < BOSS_HOME_X) boss.image = 0;
        MoveBossRandom(40, 50, 344, 75, 100);
    }
    const double c = t * SEVENTH_TURN;
    if (t >= 41 && t <= 59) {
        for (int k = 0; k < 20; ++k) {
            const int i = FindFreeBossBullet();
            if (i == -1) continue;
            const double angle = RandomSpread(PI / 10) + c + BURST_STRIDE * burst_count;
            NewBullet(i, boss.x, boss.y, BULLET_RING, COLOUR_RED, 0, 3.0, angle);
            ++burst_count;
        }
        if (t % 10 == 0) Sound();
    }
    if (t >= 11 && t <= 39) {
        for (int k = 0; k < 3; ++k) {
            const int i = FindFreeBossBullet();
            if (i == -1) continue;
            // Kept: a whole number from -180 to 180 used as radians; it only
            // has to point somewhere random.
            const int r = RandomUpTo(RANDOM_RANGE);
            NewBullet(i, boss.x, boss.y, BULLET_KUNAI, COLOUR_YELLOW, 2, 1.0,
                      r * 360 / RANDOM_RANGE - 180);
        }
        if (t % 10 == 0) Sound();
    }
    for (Bullet& b : boss_shot.bullet) {
        if (b.in_use <= 0) continue;
        // The rings freeze together, then all leave at once 231 frames later.
        if (t == 115 && b.state == 0) {
            b.colour = COLOUR_VIOLET;
            b.speed = 0;
            b.frame = 0;
            b.state = 1;
        }
        if (b.state == 1 && b.frame > 230) b.speed = 7.0;
    }
    if (t >= 311 && t <= 639) {
        for (int k = 0; k < 2; ++k) {
            const int i = FindFreeBossBullet();
            if (i == -1) continue;
            const double angle = RandomSpread(PI / 10) + c + BURST_STRIDE * burst_count;
            NewBullet(i, boss.x, boss.y, BULLET_ARROWHEAD, COLOUR_GREEN, 2, 2.0, angle);
            ++burst_count;
        }
        if (t % 3 == 0) Sound();
    }
}

namespace {

// Phase 3: one stream bullet from (x, y) turning with the rain counter.
void RainBullet(int t, double x, double y, int kind) {
    const int i = FindFreeBossBullet();
    if (i == -1) return;
    const double angle = RandomSpread(PI / 10) + t * SEVENTH_TURN + BURST_STRIDE * rain_count;
    NewBullet(i, x, y, kind, COLOUR_YELLOW, 2, 8.0, angle);
    ++rain_count;
}

void SlowStream(int at_frame, double speed) {
    for (Bullet& b : boss_shot.bullet) {
        if (b.in_use > 0 && b.state == 2 && b.frame == at_frame) b.speed = speed;
    }
}

}  // namespace

void BossPattern3() {
    const int t = Tick(850);
    boss.image = 0;
    if (t > 30 && t < 470) {
        if (t % 2 == 0) {
            int i = FindFreeBossBullet();
            if (i != -1) NewBullet(i, PLAYFIELD_W, 0.0, BULLET_DROP, COLOUR_RED, 1, 8.0, 2.284);
            i = FindFreeBossBullet();
            if (i != -1) NewBullet(i, 0.0, 0.0, BULLET_DROP, COLOUR_RED, 1, 8.0, 0.86);
        }
        if (t % 3 == 0) Sound();
    }
    // Each corner bullet bursts into a slow stray.
    for (Bullet& b : boss_shot.bullet) {
        if (b.in_use > 0 && b.state == 1 && b.frame == 73) {
            b.kind = BULLET_KUNAI;
            b.colour = COLOUR_BLUE;
            b.angle = RandomSpread(PI);
            b.speed = 1.0;
        }
    }
    if (t < 470) {
        RainBullet(t, PLAYFIELD_W / 2.0, 0.0, BULLET_CHARM);
        if (t % 3 == 0) Sound();
        // Only while the rain falls: its last 29 drops keep their full speed.
        SlowStream(30, 2.0);
    }
    if (t >= 601 && t <= 699) {
        RainBullet(t, PLAYFIELD_W / 2.0, PLAYFIELD_H, BULLET_RING);
        if (t % 3 == 0) Sound();
        SlowStream(20, 1.0);
    }
}

void BossPattern4() {
    const int t = Tick(31);
    const double a = AimAtPlayer();
    if (fan_count == 75) fan_count = 0;
    if (t == 0 && fan_count <= 15) {
        for (int v = 0; v < 15; ++v) {
            for (int m = 0; m < 5; ++m) {
                const int i = FindFreeBossBullet();
                if (i == -1) continue;
                const double angle = a - QUARTER_PI + m * EIGHTH_PI + RandomSpread(PI / 180);
                Bullet& b = NewBullet(i, boss.x, boss.y, BULLET_RING, COLOUR_GREEN + fan_count % 5,
                                      fan_count, 3.0, angle);
                b.grazable = 2;  // never grazed
                ++fan_count;
            }
            Sound();
        }
    }
    for (int n = 0; n < BOSS_BULLET_MAX; ++n) {
        Bullet& b = boss_shot.bullet[n];
        if (b.in_use <= 0) continue;
        const int s = b.state;
        const int r = b.frame;
        if (s < 30) {
            // Relaunched at speed 2 until its state reaches 30; braking from 2
            // then briefly runs it backwards. Kept as the fight always played.
            if (t == 20) {
                b.state += 10;
                b.frame = 0;
                b.speed = 2.0;
            }
        } else if (s < 119) {
            if (r <= 20) b.speed -= 0.125;
            if (r == 21) {
                b.speed = 0;
            } else if (r == 35) {
                b.colour = fan_count % 5;
            } else if (r == 199) {
                b.angle = RandomSpread(PI / 180) + n * EIGHTH_PI + a - QUARTER_PI + s;
            } else if (r >= 200 && r <= 399) {
                b.speed += 0.0025;
            }
        }
    }
}

namespace {

constexpr double LASER_SOURCE_OFFSET = 60.0;  // beams start this far from the boss
constexpr double LASER_LENGTH = 310.0;
constexpr double LASER_WARN_WIDTH = 2.0;
constexpr double LASER_FULL_WIDTH = 10.0;
constexpr double LASER_HIT_RATIO = 0.5;
constexpr double LASER_TURN_FRAMES = 80.0;
constexpr int LASER_WIDEN_AT = 80;  // the warning beam widens and starts to hurt
constexpr int LASER_NARROW_FROM = 260;
constexpr int LASER_HARMLESS_AT = 280;
constexpr int LASER_END_AT = 320;

void LaserRings(int rings_of) {
    const int l = rings_of;
    for (int ring = 0; ring < 2; ++ring) {
        for (int j = 0; j < l; ++j) {
            const int s = FindFreeLaser();
            if (s == -1) continue;
            const double h =
                TWO_PI / (2 * l) * ring + TWO_PI / l * j + TWO_PI / (4 * l) * ((l + 1) % 2);
            Laser& z = laser[s];
            z = Laser{};
            z.in_use = 1;
            z.colour = ring;
            z.ring = ring;
            z.width = LASER_WARN_WIDTH;
            z.angle = h;
            z.length = LASER_LENGTH;
            z.hit_ratio = 0;  // a thin harmless warning first
            z.x = boss.x + LASER_SOURCE_OFFSET * PlayCos(h);
            z.y = boss.y + LASER_SOURCE_OFFSET * PlaySin(h);
            z.rotating = 1;
            z.rotate_frames = LASER_TURN_FRAMES;
            z.base_angle = h;
            z.rotate_by = ring == 0 ? PI / l : -PI / l;
            z.start_x = z.x;
            z.start_y = z.y;
            z.pivot_x = boss.x;
            z.pivot_y = boss.y;
        }
    }
    se_request[SE_ACTIVATE] = 1;
}

// Widen, hurt, narrow and end every beam of the two rings by its age.
void AgeLasers() {
    for (Laser& z : laser) {
        if (z.in_use <= 0 || (z.ring != 0 && z.ring != 1)) continue;
        const int r = z.frame;
        if (r == LASER_WIDEN_AT) {
            z.width = LASER_FULL_WIDTH;
            z.hit_ratio = LASER_HIT_RATIO;
        } else if (r >= LASER_NARROW_FROM && r <= LASER_END_AT) {
            if (r == LASER_HARMLESS_AT) z.hit_ratio = 0;
            // Kept: whole-number steps, so the beam narrows in visible notches.
            z.width = (LASER_END_AT - r) * 10 / 60;
            if (r == LASER_END_AT) z.in_use = 0;
        }
    }
}

}  // namespace

void BossPattern5() {
    const int f = Clock();
    const int t = Tick(420);
    if (f == 0) laser_count = 4;
    if (t == 0) LaserRings(laser_count);
    if (t == 50) {
        const double r = RandomSpread(PI);
        // Two sets of stars, red then blue, the blue half a gap round.
        for (int i = 0; i < 2; ++i) {
            for (int n = 0; n < 3; ++n) {
                for (int q = 0; q < 3; ++q) {
                    for (int j = 0; j < 30; ++j) {
                        const int k = FindFreeBossBullet();
                        if (k == -1) continue;
                        NewBullet(k, boss.x, boss.y, BULLET_STAR, COLOUR_RED + i, n,
                                  1.8 - 0.2 * q + 0.1 * i,
                                  r + j * THIRTIETH_TURN + i * SIXTIETH_TURN);
                    }
                }
            }
        }
        Sound();
    }
    if (t == 170 || t == 205 || t == 240 || t == 275) {
        const double d = (t - 170) % 70 == 0 ? -1.0 : 1.0;
        const double r = RandomSpread(PI);
        for (int i = 0; i < 2; ++i) {
            for (int n = 0; n < 3; ++n) {
                for (int j = 0; j < 30; ++j) {
                    const int k = FindFreeBossBullet();
                    if (k == -1) continue;
                    Bullet& b = NewBullet(k, boss.x, boss.y, BULLET_STAR, COLOUR_GREEN, n + 10,
                                          2.0 - 0.3 * i, r + j * THIRTIETH_TURN);
                    b.turn = d * CURL;
                }
            }
            Sound();
        }
    }
    if (t == 360) {
        const double r = RandomSpread(PI);
        for (int n = 0; n < 3; ++n) {
            for (int j = 0; j < 30; ++j) {
                const int k = FindFreeBossBullet();
                if (k == -1) continue;
                Bullet& b = NewBullet(k, boss.x, boss.y, BULLET_ORB_LARGE, COLOUR_BLUE, n + 20, 1.8,
                                      r + j * THIRTIETH_TURN);
                b.blend = BULLET_BLEND_ADD;
            }
        }
        Sound();
    }
    // The copies split by state: one brakes a little, the others speed up.
    for (Bullet& b : boss_shot.bullet) {
        if (b.in_use <= 0) continue;
        const int s = b.state;
        const int r = b.frame;
        if (s % 10 == 0 && r >= 91 && r <= 100) b.speed -= b.speed / 220;
        if (s % 10 == 1 && r > 50) b.speed += b.speed / 45;
        if (s % 10 == 2 && r > 65) b.speed += b.speed / 90;
        if (s >= 10 && s <= 12 && r >= 16 && r <= 80) b.angle += b.turn;
    }
    AgeLasers();
    if (t == 419) laser_count += 1;
}
