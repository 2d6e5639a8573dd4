// The keyboard and the first game pad through SDL: every key by its
// DirectInput code, the pad as its 16-bit mask, presses latched between two
// reads, pads plugged in and out while the game runs, typed text.
#include <SDL.h>

#include <cstring>

#include "platform/backend.h"
#include "platform/sdl/sdl_state.h"
#include "platform/stick.h"

namespace {

bool g_scripted = false;  // the headless driver's script is the input: no device is read
SDL_GameController* g_pad = nullptr;
// Presses seen between two reads, so a tap shorter than a frame is still held
// for one frame. A key that stays down is read from the live state as before.
std::uint8_t g_latched_keys[256] = {};
int g_latched_pad = 0;

struct KeyMapping {
    SDL_Scancode scancode;
    std::uint8_t code;  // DirectInput key code
};

// clang-format off
constexpr KeyMapping kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17}, {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D}, {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25}, {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D}, {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53}, {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5}, {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC}, {SDL_SCANCODE_APPLICATION, 0xDD},
};
// clang-format on

// Pad buttons from bit 4 upward, in this order.
// clang-format off
constexpr SDL_GameControllerButton kPadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,         SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};
// clang-format on

// The pad bit of a controller button, or -1 for one the game does not read.
int PadBitOf(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return 0;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return 1;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return 2;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return 3;
        default:
            break;
    }
    int bit = 4;
    for (SDL_GameControllerButton b : kPadButtons) {
        if (b == button) return bit;
        ++bit;
    }
    return -1;
}

void LatchPress(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) {
        if (event.key.repeat) return;  // the key is down and read as held anyway
        for (const KeyMapping& key : kKeys) {
            if (key.scancode == event.key.keysym.scancode) g_latched_keys[key.code] = 1;
        }
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN && g_pad &&
               SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g_pad)) ==
                   event.cbutton.which) {
        const int bit = PadBitOf(event.cbutton.button);
        if (bit >= 0) g_latched_pad |= 1 << bit;
    }
}

void OpenFirstPad() {
    if (g_pad) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) && (g_pad = SDL_GameControllerOpen(i))) return;
    }
}

// The pad mask of one game controller: d-pad or left stick, then buttons.
int PadMaskFromController(SDL_GameController* controller, int stick_dead_zone) {
    if (!controller) return 0;
    auto button = [controller](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(controller, b) != 0;
    };
    const int stick_x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    const int stick_y = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    int mask = StickDirections(stick_x, stick_y, stick_dead_zone);
    if (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) mask |= 1 << 0;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) mask |= 1 << 1;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) mask |= 1 << 2;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_UP)) mask |= 1 << 3;
    int bit = 4;
    for (SDL_GameControllerButton b : kPadButtons) {
        if (button(b)) mask |= 1 << bit;
        ++bit;
    }
    return mask;
}

}  // namespace

namespace backend {

void InputStart(bool scripted) {
    g_scripted = scripted;
    std::memset(g_latched_keys, 0, sizeof g_latched_keys);
    g_latched_pad = 0;
    if (g_scripted) return;
    // SDL begins with text input on; the keys alone count until a page asks for text.
    SDL_StopTextInput();
    OpenFirstPad();
}

void InputStop() {
    if (g_pad) SDL_GameControllerClose(g_pad);
    g_pad = nullptr;
}

void LiveTextInput(bool on) {
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void ReadLiveKeys(std::uint8_t keys[256]) {
    std::memcpy(keys, g_latched_keys, 256);
    std::memset(g_latched_keys, 0, sizeof g_latched_keys);
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    for (const KeyMapping& key : kKeys) {
        if (state[key.scancode]) keys[key.code] = 1;
    }
}

int ReadLivePad(int stick_dead_zone) {
    const int mask = PadMaskFromController(g_pad, stick_dead_zone) | g_latched_pad;
    g_latched_pad = 0;
    return mask;
}

}  // namespace backend

namespace sdl {

void HandleInputEvent(const SDL_Event& event, backend::Events* events) {
    if (g_scripted) return;
    if (event.type == SDL_TEXTINPUT) {
        // As far as there is room; what does not fit is lost, as a key pressed too quickly is.
        const std::size_t used = std::strlen(events->typed);
        std::strncat(events->typed, event.text.text, sizeof events->typed - 1 - used);
        return;
    }
    if (event.type == SDL_KEYDOWN || event.type == SDL_CONTROLLERBUTTONDOWN) {
        LatchPress(event);
        return;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED && g_pad &&
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g_pad)) == event.cdevice.which) {
        SDL_GameControllerClose(g_pad);
        g_pad = nullptr;
    }
    OpenFirstPad();
}

}  // namespace sdl
