#include "autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "assets/defaults.h"
#include "boss/boss.h"
#include "boss/lasers.h"
#include "core/game_state.h"
#include "enemy/bullets.h"
#include "enemy/enemies.h"
#include "input/key_codes.h"
#include "maths/game_math.h"
#include "platform/platform.h"
#include "player/bomb.h"
#include "player/hits.h"
#include "player/player.h"

namespace {

// How far ahead the player looks, in frames, and how long the first leg of a
// path keeps the move being chosen; the rest of the path is the best of the
// nine full-speed moves.
constexpr int kHorizon = 16;
constexpr int kFirstLeg = 3;
// Closer than this (beyond a strike) still costs, growing as the gap shrinks.
constexpr double kComfort = 8.0;
constexpr double kStrikeCost = 1000.0;
// Standing where a bullet will pass within the horizon costs this much even
// when the path found slips out of the way in time: leaving early is safer.
constexpr double kLaneCost = 0.3;
// A later frame weighs less: there is time to change course before it.
constexpr double kLaterFrameFade = 0.2;

// Where the ship likes to be when nothing threatens it.
constexpr double kHomeY = 400.0;
constexpr double kAimCost = 0.004;     // per pixel off the target's x
constexpr double kHeightCost = 0.002;  // per pixel off kHomeY
constexpr double kChangeCost = 0.003;  // keeps the ship from dithering between equal moves
// Enemies this close above the ship, or below it, are not worth steering under.
constexpr double kAimMinAbove = 40.0;

// A warned beam (still harmless, turning into place) will hurt along the middle
// half of its length, this far either side of its axis.
constexpr double kWarnedCoreShare = 0.5;
constexpr double kWarnedCoreHalfWidth = 5.0;
// Beams older than this that do not hurt are fading out and are ignored.
constexpr int kWarnedBeamFrames = 120;
constexpr double kBeamSafety = 1.0;

// The held bomb: kept down this many passes once every path looks struck,
// when the gauge has this much (a struck ship's last-moment bomb needs some).
constexpr int kShieldPasses = 40;
constexpr double kShieldGauge = 15.0;

// A fresh press every `period` passes: down for one pass, then up.
bool Tap(int pass, int period) {
    return pass % period == 0;
}

double BulletReach(int kind) {
    const double r = kind >= 0 && kind < BULLET_KIND_COUNT ? bullet_kind_info[kind].radius : 0.0;
    return r + SHIP_RADIUS;
}

// Distance from (px, py) to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double ex = bx - ax, ey = by - ay;
    const double len2 = ex * ex + ey * ey;
    double t = len2 > 0 ? ((px - ax) * ex + (py - ay) * ey) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = px - (ax + t * ex), dy = py - (ay + t * ey);
    return std::sqrt(dx * dx + dy * dy);
}

struct Point {
    double x, y;
};

// One frame of the ship's own steering rules: each axis's step is refused as a
// whole when it would leave the allowed area; diagonals are slower.
Point Step(Point p, int dx, int dy, bool slow) {
    double step = PLAYER_STEP / (slow ? PLAYER_SLOW_DIVISOR : 1.0);
    if (dx != 0 && dy != 0) step /= std::sqrt(2.0);
    const double nx = p.x + dx * step;
    if (dx != 0 && nx >= PLAYER_MIN_X && nx <= PLAYER_MAX_X) p.x = nx;
    const double ny = p.y + dy * step;
    if (dy != 0 && ny >= PLAYER_MIN_Y && ny <= PLAYER_MAX_Y) p.y = ny;
    return p;
}

// The cost of the ship standing at p on frame k (1 = after this pass).
double FrameCost(const std::vector<Autoplay::Threat>& threats, Point p, int k) {
    double cost = 0.0;
    for (const Autoplay::Threat& t : threats) {
        double ax, ay, bx, by;
        if (t.beam) {
            ax = t.x, ay = t.y, bx = t.vx, by = t.vy;
        } else {
            ax = t.x + t.vx * (k - 1), ay = t.y + t.vy * (k - 1);
            bx = ax + t.vx, by = ay + t.vy;
        }
        // Most threats are plainly out of range: a box test before any root.
        const double range = t.reach + kComfort;
        if (p.x < std::min(ax, bx) - range || p.x > std::max(ax, bx) + range ||
            p.y < std::min(ay, by) - range || p.y > std::max(ay, by) + range) {
            continue;
        }
        const double gap = SegmentDistance(p.x, p.y, ax, ay, bx, by) - t.reach;
        if (gap <= 0) {
            cost += kStrikeCost;
        } else if (gap < kComfort) {
            const double s = (kComfort - gap) / kComfort;
            cost += s * s;
        }
    }
    return cost / (1.0 + kLaterFrameFade * (k - 1));
}

// The cost of standing at p in the lane of bullets still to come.
double LaneCost(const std::vector<Autoplay::Threat>& threats, Point p) {
    double cost = 0.0;
    for (const Autoplay::Threat& t : threats) {
        if (t.beam) continue;
        const double d =
            SegmentDistance(p.x, p.y, t.x, t.y, t.x + t.vx * kHorizon, t.y + t.vy * kHorizon);
        const double gap = d - t.reach;
        if (gap < kComfort) {
            const double s = (kComfort - std::max(gap, 0.0)) / kComfort;
            cost += kLaneCost * s * s;
        }
    }
    return cost;
}

// The x the ship would like to shoot from: under the boss, or under the enemy
// nearest to it sideways among those well above it; the middle otherwise.
double AimX(Point ship) {
    if (boss.active == 1) return boss.x;
    double best = PLAYFIELD_W / 2.0, best_gap = 1e9;
    for (const Enemy& e : enemy) {
        if (e.in_use <= 0 || e.y < 0 || e.y > ship.y - kAimMinAbove) continue;
        if (e.x < 0 || e.x > PLAYFIELD_W) continue;
        const double gap = std::abs(e.x - ship.x);
        if (gap < best_gap) {
            best_gap = gap;
            best = e.x;
        }
    }
    return best;
}

}  // namespace

void Autoplay::GatherThreats() {
    // Room for a dense curtain up front, so passes do not allocate as it thickens.
    if (threats_.capacity() == 0) threats_.reserve(BOSS_BULLET_MAX);
    threats_.clear();
    const Point ship{player.x, player.y};
    // Nothing farther than this from the ship's path can reach it in time.
    const double travel = kHorizon * PLAYER_STEP + kComfort;
    // The game's own sine and cosine (and no hypot), so that the built-in
    // player presses the same buttons on every machine.
    auto add_bullet = [&](const Bullet& b) {
        const double vx = GameCos(b.angle) * b.speed, vy = GameSin(b.angle) * b.speed;
        const double reach = BulletReach(b.kind);
        // Closest approach to the ship's present place over the horizon.
        const double rx = ship.x - b.x, ry = ship.y - b.y;
        const double v2 = vx * vx + vy * vy;
        const double t = v2 > 0 ? std::clamp((rx * vx + ry * vy) / v2, 0.0, double(kHorizon)) : 0.0;
        const double cx = b.x + vx * t - ship.x, cy = b.y + vy * t - ship.y;
        const double limit = travel + reach;
        if (cx * cx + cy * cy > limit * limit) return;
        threats_.push_back({b.x, b.y, vx, vy, reach, false});
    };
    for (int g = 0; g < shot_high_water && g < SHOT_MAX; ++g) {
        const Shot& s = shot[g];
        if (s.status <= 0) continue;
        const int end = std::clamp(s.bullet_end, 0, SHOT_BULLET_MAX);
        for (int i = 0; i < end; ++i) {
            if (s.bullet[i].in_use == 1) add_bullet(s.bullet[i]);
        }
    }
    if (boss_shot.in_use > 0) {
        for (const Bullet& b : boss_shot.bullet) {
            if (b.in_use == 1) add_bullet(b);
        }
    }
    for (const Laser& l : laser) {
        if (l.in_use <= 0) continue;
        Threat t{};
        t.beam = true;
        if (l.hit_ratio != 0) {
            const LaserPoint* c = l.hit_corner;
            t.x = (c[0].x + c[1].x) / 2;
            t.y = (c[0].y + c[1].y) / 2;
            t.vx = (c[2].x + c[3].x) / 2;
            t.vy = (c[2].y + c[3].y) / 2;
            const double wx = c[1].x - c[0].x, wy = c[1].y - c[0].y;
            t.reach = std::sqrt(wx * wx + wy * wy) / 2 + SHIP_RADIUS + kBeamSafety;
        } else if (l.frame < kWarnedBeamFrames) {
            // Where the warning beam will lie once its turn is over.
            double angle = l.angle, sx = l.x, sy = l.y;
            if (l.rotate_frames != 0) {
                angle = l.base_angle + l.rotate_by;
                if (l.rotating == 1) {
                    const double dx = l.start_x - l.pivot_x, dy = l.start_y - l.pivot_y;
                    const double c = GameCos(l.rotate_by), s = GameSin(l.rotate_by);
                    sx = l.pivot_x + dx * c - dy * s;
                    sy = l.pivot_y + dx * s + dy * c;
                }
            }
            const double from = (1.0 - kWarnedCoreShare) / 2 * l.length;
            const double to = from + kWarnedCoreShare * l.length;
            t.x = sx + GameCos(angle) * from;
            t.y = sy + GameSin(angle) * from;
            t.vx = sx + GameCos(angle) * to;
            t.vy = sy + GameSin(angle) * to;
            t.reach = kWarnedCoreHalfWidth + SHIP_RADIUS + kBeamSafety;
        } else {
            continue;
        }
        threats_.push_back(t);
    }
}

AutoMove Autoplay::ChooseMove() {
    GatherThreats();
    const Point ship{player.x, player.y};
    // While invincible, only what arrives after the cover ends matters.
    const int covered = player.invincible > 0 ? PLAYER_INVINCIBLE_END - player.invincible : 0;
    auto cost_at = [&](Point p, int k) {
        return k <= covered || threats_.empty() ? 0.0 : FrameCost(threats_, p, k);
    };
    const double aim_x = AimX(ship);

    AutoMove best;
    double best_cost = 1e18, best_danger = 0.0;
    for (int slow = 0; slow < 2; ++slow) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                Point p = ship;
                double lead = 0.0;
                for (int k = 1; k <= kFirstLeg; ++k) {
                    p = Step(p, dx, dy, slow == 1);
                    lead += cost_at(p, k);
                }
                const double lane = covered > kHorizon ? 0.0 : LaneCost(threats_, p);
                const double place =
                    kAimCost * std::abs(p.x - aim_x) + kHeightCost * std::abs(p.y - kHomeY);
                const bool same =
                    dx == last_move_.dx && dy == last_move_.dy && (slow == 1) == last_move_.slow;
                const double known = lead + lane + place + (same ? 0.0 : kChangeCost);
                if (known >= best_cost) continue;  // cannot win, whatever follows
                // The best way on from p; a way that cannot beat the best so far is cut short.
                double rest = best_cost - known;
                const double bound = rest;
                for (int cy = -1; cy <= 1 && rest > 0; ++cy) {
                    for (int cx = -1; cx <= 1 && rest > 0; ++cx) {
                        Point q = p;
                        double c = 0.0;
                        for (int k = kFirstLeg + 1; k <= kHorizon && c < rest; ++k) {
                            q = Step(q, cx, cy, false);
                            c += cost_at(q, k);
                        }
                        rest = std::min(rest, c);
                    }
                }
                if (rest >= bound) continue;
                best_cost = known + rest;
                best_danger = lead + lane + rest;
                best = AutoMove{dx, dy, slow == 1};
            }
        }
    }
    danger = best_danger;
    unavoidable = best_danger >= kStrikeCost / (1.0 + kLaterFrameFade * (kHorizon - 1));
    last_move_ = best;
    return best;
}

void Autoplay::PlayKeys(int pass, std::uint8_t keys[256]) {
    (void)pass;
    keys[KEY_Z] = 1;
    bool bomb = false;
    if (player.state == PLAYER_HIT) {
        // Struck: a fresh bomb press before the ship goes down saves it (and,
        // with enough gauge, wipes the field and covers it for a while).
        bomb = !bomb_was_down_ && player.spell_gauge > BOMB_MIN_GAUGE;
        bomb_hold_left_ = 0;
    } else if (player.state == PLAYER_ALIVE) {
        const AutoMove m = ChooseMove();
        if (m.dx < 0) keys[KEY_LEFT] = 1;
        if (m.dx > 0) keys[KEY_RIGHT] = 1;
        if (m.dy < 0) keys[KEY_UP] = 1;
        if (m.dy > 0) keys[KEY_DOWN] = 1;
        if (m.slow) keys[KEY_LSHIFT] = 1;
        // No way round: hold the bomb so its square grows and eats what comes.
        if (unavoidable && bomb_hold_left_ == 0 && player.invincible == 0 &&
            player.spell_gauge >= kShieldGauge) {
            bomb_hold_left_ = kShieldPasses;
        }
        if (bomb_hold_left_ > 0) {
            bomb = true;
            --bomb_hold_left_;
        }
    }
    if (bomb) keys[KEY_X] = 1;
    bomb_was_down_ = bomb;
}

void Autoplay::Keys(int pass, std::uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    if (func_state != STATE_PLAY) bomb_was_down_ = false;
    switch (func_state) {
        case STATE_TITLE:
            if (saw_clear) finished = true;
            if (Tap(pass, 10)) keys[KEY_Z] = 1;
            break;
        case STATE_STORY:
            if (Tap(pass, 4)) keys[KEY_Z] = 1;
            break;
        case STATE_PLAY:
            PlayKeys(pass, keys);
            break;
        case STATE_GAME_OVER:
            if (Tap(pass, 10)) keys[KEY_Z] = 1;  // continue
            break;
        case STATE_CLEAR:
            saw_clear = true;
            if (Tap(pass, 10)) keys[KEY_Z] = 1;
            break;
        default:
            break;
    }
}
