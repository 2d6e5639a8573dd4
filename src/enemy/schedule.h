// The enemy schedule: one row of "item/enemy/enemyST.csv" per enemy that
// enters the stage, read again at every new game.
#pragma once

constexpr const char* SCHEDULE_PATH = "item/enemy/enemyST.csv";
constexpr int ENEMY_ORDER_MAX = 500;     // rows of the schedule
constexpr int ENEMY_ORDER_COLUMNS = 18;  // fields of a row
constexpr int ENEMY_ORDER_HEADER_LINES = 2;
constexpr int ENEMY_ORDER_FIELD_MAX = 64;  // characters of one field
constexpr int ENEMY_DROP_COUNT = 6;        // item kinds an enemy leaves behind

struct EnemyOrder {
    int at_frame;  // stage_count at which it enters; 0 never enters
    int pattern;   // movement pattern 0-10
    int kind;      // hit-size class 0-3
    double x;      // start position
    double y;
    double speed;                // start speed along angle 0 (to the right)
    int shot_frame;              // enemy frame at which its bullet group starts
    int shot_pattern;            // shot pattern of its bullet group
    int bullet_colour;           // colour of its bullets
    int hp;                      // hit points, also its hp_max
    int bullet_kind;             // bullet kind 0-11
    int wait;                    // hover time read by the movement patterns
    int drop[ENEMY_DROP_COUNT];  // item kinds left when defeated, -1 none
};

// Cleared by the new-game reset, then filled by LoadEnemyOrders; read-only in play.
extern EnemyOrder enemy_order[ENEMY_ORDER_MAX];

void LoadEnemyOrders();

// Reads one field of the schedule body into field (at least
// ENEMY_ORDER_FIELD_MAX + 1 bytes, zero-terminated): comments skipped, ended by
// a comma, a line feed or 64 characters. Returns false at the end of the file.
bool ReadOrderField(int file, char* field);
// Stores the text of one field into column 0-17 of row (columns 3-5 as reals).
void StoreOrderColumn(EnemyOrder& row, int column, const char* text);
