// Bullet groups: an enemy fires through a group of up to 1000 bullets driven
// by a shot pattern. The group outlives its enemy until its last bullet is
// gone. Bullet is also the record of the boss's bullets.
#pragma once

constexpr int SHOT_MAX = 3000;         // bullet groups
constexpr int SHOT_BULLET_MAX = 1000;  // bullets per group
constexpr double SHOT_MARGIN = 60.0;   // bullets removed 60 pixels outside the field

enum ShotStatus {
    SHOT_FREE = 0,
    SHOT_ACTIVE = 1,      // owner alive, the pattern may fire
    SHOT_OWNER_GONE = 2,  // no more firing; lives while it has bullets
};

// Bullet kinds: the rows of the bullet pictures, each its own shape.
enum BulletKind {
    BULLET_HIDDEN = -1,    // the boss's unseen bullet: never drawn, no hit radius of its own
    BULLET_ORB_LARGE = 0,  // large orb with a halo
    BULLET_ORB = 1,        // small orb
    BULLET_NEEDLE = 2,     // long needle of light
    BULLET_RICE = 3,       // rice grain
    BULLET_RING = 4,       // ring with a bright heart
    BULLET_DROP = 5,       // water drop, round end leading
    BULLET_ARROWHEAD = 6,
    BULLET_CHARM = 7,  // paper charm
    BULLET_KUNAI = 8,  // blade with a ring at the grip
    BULLET_CRYSTAL = 9,
    BULLET_DOT = 10,   // tiny dot
    BULLET_STAR = 11,  // five-pointed star
};

// Bullet colours: the cells of a kind's row, in the same order for every
// kind. A kind has only its first few (BulletKindInfo::colours).
enum BulletColour {
    COLOUR_RED = 0,
    COLOUR_BLUE = 1,
    COLOUR_GREEN = 2,
    COLOUR_YELLOW = 3,
    COLOUR_VIOLET = 4,
    COLOUR_CYAN = 5,
    COLOUR_ORANGE = 6,
    COLOUR_MAGENTA = 7,
    COLOUR_LIME = 8,
    COLOUR_SILVER = 9,
};

// How a bullet is drawn.
enum BulletBlend {
    BULLET_BLEND_NORMAL = 0,
    BULLET_BLEND_ADD = 1,      // additive at full strength
    BULLET_BLEND_FLICKER = 2,  // additive with flicker
};

struct Bullet {
    int in_use;  // 0 free, 1 live
    int kind;    // BulletKind
    int frame;   // moves made since fired
    int colour;  // BulletColour: colour cell of its kind
    int state;   // free for the pattern's own use
    int blend;   // BulletBlend; enemy bullets always 0
    double x;    // centre
    double y;
    double angle;  // direction of motion; the sprite turns along it
    double speed;  // pixels per frame
    double turn;   // per-frame change of angle some boss patterns use
    int grazable;  // 1 when fired; 0 once grazed (2: boss bullets never grazed)
};

struct Shot {
    int status;         // ShotStatus
    int shot_pattern;   // index into the shot-pattern table, from the owner
    int frame;          // frames since the group started; 0 on its first update
    int owner;          // slot of the owning enemy
    double base_angle;  // a direction a pattern may keep from the first frame
    // Bullets at this index and above have not been fired since the group
    // started, so they are all zero: motion, hit tests and clearing stop here.
    // FindFreeBullet raises it; bullets are only ever added through it.
    int bullet_end;
    Bullet bullet[SHOT_BULLET_MAX];
};

// Over 200 MB: a plain zero-initialised global, so pages never touched cost
// nothing. Cleared by the new-game reset and the boss's entry; the hit tests,
// the bomb and the last-moment bomb erase bullets, and a defeat puts the
// owner's group into SHOT_OWNER_GONE.
extern Shot shot[SHOT_MAX];
// Groups at this index and above have not been used since the last clear:
// they are all zero, so nothing needs to look at them. StartShot raises it.
extern int shot_high_water;
// Clears the pool as if every byte were zeroed, touching only the groups
// used since the last clear.
void ClearShotPool();

// Starts a bullet group for enemy e.
void StartShot(int e);
int FindFreeShot();  // lowest free group, or -1
// Every live group: its pattern, its bullets' motion, its clock; then the lasers.
void UpdateShots();
void MoveShotBullets(int g);
// Lowest free bullet of group g, or -1; the caller fills the slot it gets.
int FindFreeBullet(int g);
// Direction from group g's owner to the ship.
double AngleToPlayer(int g);
