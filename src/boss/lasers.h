// The boss's lasers: straight beams from a source near the boss that can
// swing about a pivot while young. Only the phase 5 pattern creates them.
#pragma once

constexpr int LASER_MAX = 100;

// A corner of a beam.
struct LaserPoint {
    double x;
    double y;
};

struct Laser {
    int in_use;        // 0 free, 1 live
    int frame;         // geometry updates done
    int kind;          // picture row (always 0); cell is kind * 10 + colour
    int colour;        // picture cell 0 or 1
    int ring;          // ring 0 or 1 of the phase 5 pattern
    double width;      // half width of the beam
    double angle;      // direction from the source
    double length;     // length from the source
    double hit_ratio;  // share of width and length that hurts; 0 harmless
    double x;          // source point
    double y;
    LaserPoint corner[4];      // drawn quad: image top-left, top-right, bottom-right, bottom-left
    LaserPoint hit_corner[4];  // harmful core, same order
    int rotating;              // 1 while the source still turns about the pivot
    double rotate_frames;      // length of the turn; 0 once it is over
    double base_angle;         // angle at the start of the turn
    double rotate_by;          // total angle of the turn
    double start_x;            // source at the start of the turn
    double start_y;
    double pivot_x;  // centre of the turn
    double pivot_y;
};

// Cleared by the new-game reset, the boss's entry, every phase start and phase
// end. The phase 5 pattern creates lasers and changes width, hit_ratio, in_use.
extern Laser laser[LASER_MAX];

int FindFreeLaser();  // lowest free slot, or -1
// Corners, hit core and swing of every live laser; called last by UpdateShots.
void UpdateLasers();
