#include "boss/lasers.h"

#include <cmath>

#include "core/find_free.h"
#include "core/game_state.h"
#include "core/play_maths.h"

Laser laser[LASER_MAX];

namespace {

constexpr double HALF_PI = 1.5707963267949;

LaserPoint Offset(LaserPoint p, double dx, double dy, double by) {
    return {p.x + dx * by, p.y + dy * by};
}

// The drawn quad and the harmful core, from the laser's current values.
void SetCorners(Laser& l) {
    const double ux = PlayCos(l.angle);
    const double uy = PlaySin(l.angle);
    const double px = PlayCos(l.angle + HALF_PI);
    const double py = PlaySin(l.angle + HALF_PI);
    const double mx = PlayCos(l.angle - HALF_PI);
    const double my = PlaySin(l.angle - HALF_PI);
    const LaserPoint s = {l.x, l.y};
    const double w = l.width;
    const double len = l.length;

    l.corner[0] = Offset(s, px, py, w);
    l.corner[1] = Offset(s, mx, my, w);
    l.corner[2] = Offset(l.corner[1], ux, uy, len);
    l.corner[3] = Offset(l.corner[0], ux, uy, len);

    // The core is the middle share h of the beam in width and in length.
    const double h = l.hit_ratio;
    const double m = (1.0 - h) * 0.5;
    const LaserPoint a = Offset(s, px, py, h * w);
    const LaserPoint b = Offset(s, mx, my, h * w);
    l.hit_corner[0] = Offset(a, ux, uy, m * len);
    l.hit_corner[1] = Offset(b, ux, uy, m * len);
    l.hit_corner[2] = Offset(b, ux, uy, (h + m) * len);
    l.hit_corner[3] = Offset(a, ux, uy, (h + m) * len);
}

// The swing: fast at first, slowing to a stop at rotate_frames.
void Turn(Laser& l) {
    const double t = l.rotate_frames;
    if (t != 0) {
        const double f = l.frame;
        const double delta = l.rotate_by * (2 * f / t - f * f / (t * t));
        l.angle = l.base_angle + delta;
        if (l.rotating == 1) {
            // The source turns about the pivot by the same amount, so the beam
            // keeps pointing away from it.
            const double dx = l.start_x - l.pivot_x;
            const double dy = l.start_y - l.pivot_y;
            l.x = l.pivot_x + dx * PlayCos(delta) - dy * PlaySin(delta);
            l.y = l.pivot_y + dx * PlaySin(delta) + dy * PlayCos(delta);
        }
    }
    // Kept: the last turning update is f = T + 1, so the beam stops a hair short.
    if (l.frame > t) {
        l.rotating = 0;
        l.rotate_frames = 0;
    }
}

}  // namespace

int FindFreeLaser() {
    return FindFree(laser);
}

void UpdateLasers() {
    for (Laser& l : laser) {
        if (l.in_use <= 0) continue;
        // Corners come before the turn, so the drawn and harmful shapes lag it by a frame.
        SetCorners(l);
        Turn(l);
        l.frame += 1;
    }
}
