// The ship's shots: a volley every third frame while the shot button is held.
#pragma once

constexpr int PLAYER_SHOT_MAX = 200;     // slots of player_shot
constexpr int PLAYER_SHOT_INTERVAL = 3;  // frames between volleys
constexpr double PLAYER_SHOT_SPEED = 20.0;
constexpr int PLAYER_SHOT_DAMAGE = 23;
constexpr double PLAYER_SHOT_ANGLE = -1.5707963267949;  // straight up

struct PlayerShot {
    int in_use;  // 0 free, 1 live
    int damage;  // hit points taken from the target: always 23
    int frame;   // frames since fired; 0 until its first move
    int kind;    // always 0; picks the hit radius and the picture
    double x;
    double y;
    double angle;  // straight up
    double speed;  // pixels per frame
};

// Offset of one shot from the ship.
struct ShotOffset {
    int dx;
    int dy;
};

// Where the shots of a volley leave the ship.
struct ShotLayout {
    int four_shot_power;    // power from which a volley has 4 shots instead of 2
    ShotOffset normal[4];   // shots 0-3 of a normal volley
    ShotOffset focused[4];  // slow button held: normal x / 3 and y / 2, truncated
};

inline constexpr ShotLayout shot_layout = {
    200,
    {{-10, -30}, {10, -30}, {-30, -10}, {30, -10}},
    {{-3, -15}, {3, -15}, {-10, -5}, {10, -5}},
};

// Cleared by the new-game reset. Shots that strike something are put out by the hit tests.
extern PlayerShot player_shot[PLAYER_SHOT_MAX];

void FirePlayerShots();
void MovePlayerShots();
void FireNormalShot();
void FireFocusedShot();
int FindFreePlayerShot();  // lowest free slot, or -1
