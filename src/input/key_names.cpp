/*
 * Translates key codes and pad bits to names and back by scanning two constant tables. A key's
 * code is stored beside its name, while a pad bit is simply the position of its name. The names
 * returned are string constants, so callers never free them and may keep the pointers. KeyTypes
 * works from the name rather than the code, so the spelling in the key table also decides which
 * keys count as typing.
 */
#include "input/key_names.h"

#include <strings.h>

#include <cstring>

#include "input/key_codes.h"

namespace {

// One key. The scans stop at the first match, so codes must be unique, and names too, even when
// case is ignored. The order of the rows does not matter.
struct NamedCode {
    int code;
    const char* name;
};

// Every key the platform reads, by its DirectInput code (by its name where
// the game names it in code).
// clang-format off
constexpr NamedCode kKeyNames[] = {
    {KEY_ESCAPE, "ESCAPE"},  {0x02, "1"},            {0x03, "2"},           {0x04, "3"},
    {0x05, "4"},             {0x06, "5"},            {0x07, "6"},           {0x08, "7"},
    {0x09, "8"},             {0x0A, "9"},            {0x0B, "0"},           {0x0C, "MINUS"},
    {0x0D, "EQUALS"},        {0x0E, "BACKSPACE"},    {0x0F, "TAB"},         {0x10, "Q"},
    {0x11, "W"},             {0x12, "E"},            {0x13, "R"},           {0x14, "T"},
    {0x15, "Y"},             {0x16, "U"},            {0x17, "I"},           {0x18, "O"},
    {0x19, "P"},             {0x1A, "LBRACKET"},     {0x1B, "RBRACKET"},    {KEY_ENTER, "ENTER"},
    {KEY_LCONTROL, "LCTRL"}, {0x1E, "A"},            {0x1F, "S"},           {0x20, "D"},
    {0x21, "F"},             {0x22, "G"},            {0x23, "H"},           {0x24, "J"},
    {0x25, "K"},             {0x26, "L"},            {0x27, "SEMICOLON"},   {0x28, "APOSTROPHE"},
    {0x29, "GRAVE"},         {KEY_LSHIFT, "LSHIFT"}, {0x2B, "BACKSLASH"},   {KEY_Z, "Z"},
    {KEY_X, "X"},            {KEY_C, "C"},           {0x2F, "V"},           {0x30, "B"},
    {0x31, "N"},             {0x32, "M"},            {0x33, "COMMA"},       {0x34, "PERIOD"},
    {0x35, "SLASH"},         {0x36, "RSHIFT"},       {0x37, "KP_MULTIPLY"}, {KEY_LALT, "LALT"},
    {KEY_SPACE, "SPACE"},    {0x3A, "CAPSLOCK"},     {0x3B, "F1"},          {0x3C, "F2"},
    {0x3D, "F3"},            {0x3E, "F4"},           {0x3F, "F5"},          {0x40, "F6"},
    {0x41, "F7"},            {0x42, "F8"},           {0x43, "F9"},          {0x44, "F10"},
    {0x45, "NUMLOCK"},       {0x46, "SCROLLLOCK"},   {0x47, "KP_7"},        {0x48, "KP_8"},
    {0x49, "KP_9"},          {0x4A, "KP_MINUS"},     {0x4B, "KP_4"},        {0x4C, "KP_5"},
    {0x4D, "KP_6"},          {0x4E, "KP_PLUS"},      {0x4F, "KP_1"},        {0x50, "KP_2"},
    {0x51, "KP_3"},          {0x52, "KP_0"},         {0x53, "KP_PERIOD"},   {KEY_F11, "F11"},
    {0x58, "F12"},           {0x9C, "KP_ENTER"},     {0x9D, "RCTRL"},       {0xB5, "KP_DIVIDE"},
    {0xB7, "PRINTSCREEN"},   {KEY_RALT, "RALT"},     {0xC5, "PAUSE"},       {0xC7, "HOME"},
    {KEY_UP, "UP"},          {0xC9, "PAGEUP"},       {KEY_LEFT, "LEFT"},    {KEY_RIGHT, "RIGHT"},
    {0xCF, "END"},           {KEY_DOWN, "DOWN"},     {0xD1, "PAGEDOWN"},    {0xD2, "INSERT"},
    {0xD3, "DELETE"},        {0xDB, "LGUI"},         {0xDC, "RGUI"},        {0xDD, "MENU"},
};
// clang-format on

// Pad bits 0-13 in order.
constexpr const char* kPadNames[] = {"DOWN", "LEFT", "RIGHT", "UP",    "A",    "B",      "X",
                                     "Y",    "LB",   "RB",    "START", "BACK", "LSTICK", "RSTICK"};
// Taken from the array, so a name added at the end extends both pad lookups by one bit.
constexpr int kPadNameCount = sizeof kPadNames / sizeof kPadNames[0];

}  // namespace

// The null result doubles as the test for a usable key: BindKey and KeyClashes refuse a code that
// has no row here.
const char* KeyName(int code) {
    for (const NamedCode& key : kKeyNames) {
        if (key.code == code) return key.name;
    }
    return nullptr;
}

int KeyCodeFromName(const char* name) {
    if (!name) return -1;
    for (const NamedCode& key : kKeyNames) {
        // Case is ignored, so "lshift" and "LSHIFT" both give 0x2A.
        if (strcasecmp(key.name, name) == 0) return key.code;
    }
    return -1;
}

const char* PadBitName(int bit) {
    return bit >= 0 && bit < kPadNameCount ? kPadNames[bit] : nullptr;
}

// Some names stand in both tables, so the caller must know which device is meant: "UP" is bit 3
// here but code 0xC8 in KeyCodeFromName.
int PadBitFromName(const char* name) {
    if (!name) return -1;
    for (int bit = 0; bit < kPadNameCount; ++bit) {
        if (strcasecmp(kPadNames[bit], name) == 0) return bit;
    }
    return -1;
}

bool KeyTypes(int code) {
    const char* name = KeyName(code);
    // A code without a name types nothing.
    if (!name) return false;
    // Holds only while no other kind of key has a name of one character.
    if (std::strlen(name) == 1) return true;  // a letter or a digit
    // The typing keys with longer names. They are compared with case, so each must be spelled
    // exactly as in kKeyNames; a name changed there alone would stop its key from typing.
    constexpr const char* kTyping[] = {
        "SPACE",       "MINUS",     "EQUALS",    "LBRACKET", "RBRACKET", "SEMICOLON",
        "APOSTROPHE",  "GRAVE",     "BACKSLASH", "COMMA",    "PERIOD",   "SLASH",
        "KP_MULTIPLY", "KP_DIVIDE", "KP_MINUS",  "KP_PLUS",  "KP_PERIOD"};
    for (const char* typing : kTyping) {
        if (std::strcmp(name, typing) == 0) return true;
    }
    // "KP_7" has four characters and passes. "KP_ENTER" has eight and is not in the list, so it
    // does not type, while "KP_PLUS" was already accepted above.
    return std::strncmp(name, "KP_", 3) == 0 && std::strlen(name) == 4;  // KP_0 ... KP_9
}
