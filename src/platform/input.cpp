// Keyboard, first game pad and typed text, in the forms the game reads them:
// 256 bytes by DirectInput key code, a 16-bit pad mask and UTF-8. They come
// from the headless driver's script, or live from the backend's devices.
#include <cstring>

#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {

bool g_scripted = false;  // keys and pad come from the headless driver's script
std::uint8_t g_scripted_keys[256] = {};
int g_scripted_pad = 0;
// Characters typed in the player's keyboard layout since the last take, while
// text input is on (the name page); scripted runs put theirs here too.
bool g_text_on = false;
char g_typed[64] = {};
int g_typed_length = 0;
int g_stick_dead_zone = STICK_DEAD_ZONE_DEFAULT;  // the STICK DEAD ZONE setting

void ForgetTyped() {
    g_typed_length = 0;
    g_typed[0] = '\0';
}

}  // namespace

void AddTypedText(const char* text) {
    if (!g_text_on || !text) return;
    while (*text && g_typed_length < static_cast<int>(sizeof g_typed) - 1) {
        g_typed[g_typed_length++] = *text++;
    }
    g_typed[g_typed_length] = '\0';
}

void InputStart(const PlatformOptions& options) {
    g_scripted = options.headless || options.scripted_input;
    std::memset(g_scripted_keys, 0, sizeof g_scripted_keys);
    g_scripted_pad = 0;
    g_text_on = false;
    ForgetTyped();
    backend::InputStart(g_scripted);
}

void InputStop() {
    StopTextInput();
    backend::InputStop();
}

void SetScriptedKeys(const std::uint8_t keys[256]) {
    std::memcpy(g_scripted_keys, keys, 256);
}
void SetScriptedPad(int mask) {
    g_scripted_pad = mask;
}
void SetScriptedText(const char* text) {
    if (!g_scripted) return;
    ForgetTyped();
    AddTypedText(text);
}

void StartTextInput() {
    if (g_text_on) return;
    g_text_on = true;
    ForgetTyped();
    if (!g_scripted) backend::LiveTextInput(true);
}

void StopTextInput() {
    if (!g_text_on) return;
    g_text_on = false;
    ForgetTyped();
    if (!g_scripted) backend::LiveTextInput(false);
}

int TakeTypedText(char* text, int size) {
    if (!text || size <= 0) return 0;
    const int length = g_typed_length < size - 1 ? g_typed_length : size - 1;
    std::memcpy(text, g_typed, static_cast<std::size_t>(length));
    text[length] = '\0';
    ForgetTyped();
    return length;
}

int ReadKeyboard(std::uint8_t keys[256]) {
    if (!keys) return -1;
    if (g_scripted) {
        std::memcpy(keys, g_scripted_keys, 256);
        return 0;
    }
    backend::ReadLiveKeys(keys);
    return 0;
}

int ReadPad(int kind) {
    if (kind != 1) return 0;
    if (g_scripted) return g_scripted_pad;
    return backend::ReadLivePad(g_stick_dead_zone);
}

void SetStickDeadZone(int travel) {
    g_stick_dead_zone = travel;
}

int GetStickDeadZone() {
    return g_stick_dead_zone;
}
