// The keyboard keys the game names in its code, by DirectInput code: the
// index of key_hold and of the platform's keyboard read. Every key's name for
// the player (settings.ini, OPTION, scripted input) is in input/key_names.cpp.
#pragma once

enum KeyCode {
    KEY_ESCAPE = 0x01,
    KEY_ENTER = 0x1C,
    KEY_LCONTROL = 0x1D,
    KEY_LSHIFT = 0x2A,
    KEY_Z = 0x2C,
    KEY_X = 0x2D,
    KEY_C = 0x2E,
    KEY_LALT = 0x38,
    KEY_SPACE = 0x39,
    KEY_F11 = 0x57,  // switches full screen at any moment
    KEY_RALT = 0xB8,
    KEY_UP = 0xC8,
    KEY_LEFT = 0xCB,
    KEY_RIGHT = 0xCD,
    KEY_DOWN = 0xD0,
};
