#include "input/input.h"

#include "platform/platform.h"

std::int32_t key_hold[256] = {};
std::int32_t live_pad_hold[16] = {};
PassInput pass_input = {};
std::int32_t (&pad_hold)[16] = pass_input.hold;
ButtonMap button_map = {};

// Escape feeds both spare1 and pause; only pause has an effect.
const ButtonKey kDefaultButtonKeys[BUTTON_KEY_COUNT] = {
    {&ButtonMap::left, KEY_LEFT},       {&ButtonMap::up, KEY_UP},
    {&ButtonMap::right, KEY_RIGHT},     {&ButtonMap::down, KEY_DOWN},
    {&ButtonMap::shot, KEY_Z},          {&ButtonMap::bomb, KEY_X},
    {&ButtonMap::slow, KEY_LSHIFT},     {&ButtonMap::spare1, KEY_ESCAPE},
    {&ButtonMap::spare2, KEY_LCONTROL}, {&ButtonMap::pause, KEY_ESCAPE},
};
ButtonKey button_keys[BUTTON_KEY_COUNT] = {
    kDefaultButtonKeys[0], kDefaultButtonKeys[1], kDefaultButtonKeys[2], kDefaultButtonKeys[3],
    kDefaultButtonKeys[4], kDefaultButtonKeys[5], kDefaultButtonKeys[6], kDefaultButtonKeys[7],
    kDefaultButtonKeys[8], kDefaultButtonKeys[9],
};

void ReadKeys() {
    std::uint8_t keys[256] = {};
    ReadKeyboard(keys);
    for (int code = 0; code < 256; ++code) {
        key_hold[code] = keys[code] == 1 ? key_hold[code] + 1 : 0;
    }
}

void ReadPadButtons() {
    const int mask = ReadPad(1);
    for (int bit = 0; bit < 16; ++bit) {
        live_pad_hold[bit] = (mask >> bit) & 1 ? live_pad_hold[bit] + 1 : 0;
    }
    // The larger count wins, so a button pressed on both devices counts from
    // the earlier press and keeps counting while either is held.
    for (const ButtonKey& entry : button_keys) {
        const std::int32_t bit = button_map.*entry.button;
        if (bit < 0 || bit >= 16) continue;  // a broken map entry merges nothing
        if (key_hold[entry.key_code] > live_pad_hold[bit]) {
            live_pad_hold[bit] = key_hold[entry.key_code];
        }
    }
}

void TakeLiveInput(std::uint16_t events) {
    for (int bit = 0; bit < 16; ++bit) pass_input.hold[bit] = live_pad_hold[bit];
    pass_input.events = events;
}

bool PassEventHappened(PassEvent event) {
    return (pass_input.events & event) != 0;
}

std::int32_t CheckStatePad(std::int32_t index) {
    if (index >= 0 && index < 16) return pad_hold[index];
    WriteLog("CheckStatePadに渡した値が不正です\n");
    return -1;
}
