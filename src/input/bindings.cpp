/*
 * Reads and changes which key and pad bit stand behind each button. An action number is turned by
 * kActionEntry into an entry of button_keys, which holds the key code and a pointer to the
 * button_map field with the pad bit. BindKey and BindPadBit test one change against the bindings
 * in force and write only when it passes. A whole set takes two steps: KeyClashes and PadClashes
 * must both return 0 before SetBindings, which writes without testing.
 */
#include "input/bindings.h"

#include "input/key_names.h"

namespace {

// Entry of button_keys (and field of button_map) behind each movable button.
constexpr int kActionEntry[BIND_ACTIONS] = {4, 5, 6, 9, 1, 3, 0, 2};
// In the order of BindAction, while kEntryNames below follows the order of button_keys; the two
// numberings must not be mixed.
constexpr const char* kActionNames[BIND_ACTIONS] = {
    "SHOT", "BOMB", "SLOW", "PAUSE", "MOVE UP", "MOVE DOWN", "MOVE LEFT", "MOVE RIGHT"};
constexpr const char* kEntryNames[BUTTON_KEY_COUNT] = {"LEFT", "UP",   "RIGHT",  "DOWN",   "SHOT",
                                                       "BOMB", "SLOW", "SPARE1", "SPARE2", "PAUSE"};
// The spares are read by nothing: their keys and pad bits may be taken freely.
constexpr bool kEntryLive[BUTTON_KEY_COUNT] = {true, true, true,  true,  true,
                                               true, true, false, false, true};

// Bits below this belong to the directions, which keep their pad bits.
constexpr int FIRST_PAD_BUTTON = 4;
constexpr int LAST_PAD_BUTTON = 13;

// In the field order of ButtonMap: shot on bit 4, bomb on 6, slow on 9, pause on 10. Holds until
// RememberDefaultBindings replaces it.
ButtonMap g_default_map = {1, 3, 2, 0, 4, 6, 9, 13, 7, 10};

bool ValidAction(int action) {
    return action >= 0 && action < BIND_ACTIONS;
}

}  // namespace

const char* BindActionName(int action) {
    return ValidAction(action) ? kActionNames[action] : "?";
}

const char* ButtonEntryName(int entry) {
    return entry >= 0 && entry < BUTTON_KEY_COUNT ? kEntryNames[entry] : "?";
}

int ActionOfEntry(int entry) {
    for (int action = 0; action < BIND_ACTIONS; ++action) {
        if (kActionEntry[action] == entry) return action;
    }
    return -1;
}

int BoundKey(int action) {
    return ValidAction(action) ? button_keys[kActionEntry[action]].key_code : -1;
}

int BoundPadBit(int action) {
    // The entry's member pointer picks the field of button_map, so the bit is read from the map in
    // force and not from a copy.
    return ValidAction(action) ? button_map.*button_keys[kActionEntry[action]].button : -1;
}

BindResult BindKey(int action, int code, int* owner) {
    if (!ValidAction(action) || !KeyName(code)) return BIND_UNKNOWN;
    // F11 has a name and so passes the test above; it needs its own refusal.
    if (code == KEY_F11) return BIND_RESERVED;
    const int self = kActionEntry[action];
    for (int entry = 0; entry < BUTTON_KEY_COUNT; ++entry) {
        // The button's own entry is skipped, so binding it to the key it already has succeeds.
        // Spares are skipped too, which lets Escape serve both pause and spare1.
        if (entry == self || !kEntryLive[entry] || button_keys[entry].key_code != code) continue;
        if (owner) *owner = entry;
        return BIND_TAKEN;
    }
    button_keys[self].key_code = code;
    return BIND_OK;
}

// A spare that sits on the wanted bit moves to the bit the button leaves, so
// that no key of a spare ever feeds the moved button.
BindResult BindPadBit(int action, int bit, int* owner) {
    if (!ValidAction(action) || bit < 0 || bit > LAST_PAD_BUTTON) return BIND_UNKNOWN;
    if (bit < FIRST_PAD_BUTTON || action >= BIND_PAD_ACTIONS) return BIND_RESERVED;
    const int self = kActionEntry[action];
    std::int32_t ButtonMap::*const field = button_keys[self].button;
    for (int entry = 0; entry < BUTTON_KEY_COUNT; ++entry) {
        if (entry == self || !kEntryLive[entry] || button_map.*button_keys[entry].button != bit) {
            continue;
        }
        if (owner) *owner = entry;
        return BIND_TAKEN;
    }
    // Must run before the button's own field is overwritten, since the spare takes over the old
    // bit. With the default map, moving shot from 4 to 7 finds spare2 on 7: spare2 gets 4, then
    // shot gets 7.
    for (int entry = 0; entry < BUTTON_KEY_COUNT; ++entry) {
        if (!kEntryLive[entry] && button_map.*button_keys[entry].button == bit) {
            button_map.*button_keys[entry].button = button_map.*field;
        }
    }
    button_map.*field = bit;
    return BIND_OK;
}

int KeyClashes(const int keys[BIND_ACTIONS]) {
    int clashes = 0;
    for (int a = 0; a < BIND_ACTIONS; ++a) {
        // Bit a of the result stands for action a.
        if (!KeyName(keys[a]) || keys[a] == KEY_F11) clashes |= 1 << a;
        for (int entry = 0; entry < BUTTON_KEY_COUNT; ++entry) {
            bool moved = false;
            // The present key of a movable entry does not count, because the set is about to
            // replace it.
            for (int b = 0; b < BIND_ACTIONS; ++b) moved |= kActionEntry[b] == entry;
            if (!moved && kEntryLive[entry] && button_keys[entry].key_code == keys[a])
                clashes |= 1 << a;
        }
        for (int b = 0; b < BIND_ACTIONS; ++b) {
            // Both partners are flagged: the same key for actions 0 and 2 gives 5.
            if (b != a && keys[b] == keys[a]) clashes |= 1 << a;
        }
    }
    return clashes;
}

// Only the first BIND_PAD_ACTIONS values are looked at. Bits 4, 4, 9, 10 give 3, as shot and bomb
// share bit 4.
int PadClashes(const int bits[BIND_ACTIONS]) {
    int clashes = 0;
    for (int a = 0; a < BIND_PAD_ACTIONS; ++a) {
        if (bits[a] < FIRST_PAD_BUTTON || bits[a] > LAST_PAD_BUTTON) clashes |= 1 << a;
        // Directions are the only other live pad bits, and they are below the buttons.
        for (int b = 0; b < BIND_PAD_ACTIONS; ++b) {
            if (b != a && bits[b] == bits[a]) clashes |= 1 << a;
        }
    }
    return clashes;
}

void SetBindings(const int keys[BIND_ACTIONS], const int bits[BIND_ACTIONS]) {
    bool used[LAST_PAD_BUTTON + 1] = {};
    for (int a = 0; a < BIND_ACTIONS; ++a) button_keys[kActionEntry[a]].key_code = keys[a];
    for (int a = 0; a < BIND_PAD_ACTIONS; ++a) {
        button_map.*button_keys[kActionEntry[a]].button = bits[a];
        // The value is an index here, so each button's bit must lie in 0 to 13; a PadClashes
        // result of 0 guarantees that.
        used[bits[a]] = true;
    }
    for (int entry = 0; entry < BUTTON_KEY_COUNT; ++entry) {
        if (kEntryLive[entry]) continue;
        std::int32_t& spare = button_map.*button_keys[entry].button;
        // A spare on a free bit stays and claims it, so the next spare cannot land there. One
        // outside 0 to 13 also stays, with nothing to claim.
        if (spare < 0 || spare > LAST_PAD_BUTTON || !used[spare]) {
            if (spare >= 0 && spare <= LAST_PAD_BUTTON) used[spare] = true;
            continue;
        }
        // Searches from the top. With buttons on 7, 6, 9, 10 and spare1 on 13, a spare2 on 7 moves
        // to 12. Four buttons and one other spare can fill at most five of the ten bits, so a free
        // one is found.
        for (int bit = LAST_PAD_BUTTON; bit >= FIRST_PAD_BUTTON; --bit) {
            if (!used[bit]) {
                spare = bit;
                used[bit] = true;
                break;
            }
        }
    }
}

void RememberDefaultBindings() {
    g_default_map = button_map;
}

void RestoreDefaultBindings() {
    // Pad bits come from the remembered map, keys from the constant table; both include the
    // spares.
    button_map = g_default_map;
    for (int entry = 0; entry < BUTTON_KEY_COUNT; ++entry)
        button_keys[entry] = kDefaultButtonKeys[entry];
}
