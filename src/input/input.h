// Hold counters for every key and pad bit, and the logical button map.
#pragma once

#include <cstdint>

#include "input/key_codes.h"

// Frames each keyboard key has been down (0 when up), by DirectInput key code:
// the live keyboard, read by the window keys and the pages outside a game
// (typing a name, moving a key on OPTION), never by the game itself.
extern std::int32_t key_hold[256];
// Frames each pad bit has been down on the live devices; after the merge it
// also counts the keyboard key of every logical button mapped to that bit.
// The replay viewer reads it; the game reads the pass's input below.
extern std::int32_t live_pad_hold[16];

// What happened to the game this pass besides its buttons.
enum PassEvent : std::uint16_t {
    PASS_EVENT_FOCUS_PAUSE = 1u << 0,  // the window lost the focus and the game pauses for it
};

// The one door into a game: everything that can change a game in a pass.
// The loop fills it from the live input (TakeLiveInput), the recorder stores
// it, a watched replay replaces it whole; the game reads nothing else.
struct PassInput {
    std::int32_t hold[16];  // frames each pad bit has been down, as the game counts them
    std::uint16_t events;   // PassEvent bits
};
extern PassInput pass_input;
// The pad bits' hold counts the game reads: the pass input's.
extern std::int32_t (&pad_hold)[16];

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

// The live devices, read once a pass.
void ReadKeys();
void ReadPadButtons();
// This pass's input from the live devices: their hold counts and `events`.
void TakeLiveInput(std::uint16_t events);
// True when this pass's input holds `event`.
bool PassEventHappened(PassEvent event);
// Hold count of a pad bit in this pass's input, or -1 (with a log line) for
// a bad index.
std::int32_t CheckStatePad(std::int32_t index);
