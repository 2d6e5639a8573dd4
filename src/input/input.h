// Hold counters for every key and pad bit, and the logical button map.
#pragma once

#include <cstdint>

#include "input/key_codes.h"

// Frames each keyboard key has been down (0 when up), by DirectInput key code.
extern std::int32_t key_hold[256];
// Frames each pad bit has been down; after the merge it also counts the
// keyboard key of every logical button mapped to that bit.
extern std::int32_t pad_hold[16];

// The pad bit of each logical button.
struct ButtonMap {
    std::int32_t left;
    std::int32_t up;
    std::int32_t right;
    std::int32_t down;
    std::int32_t shot;
    std::int32_t bomb;
    std::int32_t slow;
    std::int32_t spare1;  // read by nothing
    std::int32_t spare2;  // keeps the replay on the results and game-over screens
    std::int32_t pause;
};
extern ButtonMap button_map;

// The keyboard key merged into each logical button, in the map's field order.
struct ButtonKey {
    std::int32_t ButtonMap::*button;
    std::int32_t key_code;
};
constexpr int BUTTON_KEY_COUNT = 10;
// The keys in force (the player may move shot, bomb, slow and pause to other
// keys, input/bindings.h) and the keys the game starts with.
extern ButtonKey button_keys[BUTTON_KEY_COUNT];
extern const ButtonKey kDefaultButtonKeys[BUTTON_KEY_COUNT];

void ReadKeys();
void ReadPadButtons();
// Hold count of a pad bit, or -1 (with a log line) for a bad index.
std::int32_t CheckStatePad(std::int32_t index);
