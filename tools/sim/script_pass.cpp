#include "script_pass.h"

#include "platform/platform_control.h"

void GiveScriptPass(const InputScript& script, Autoplay* autoplay, int pass) {
    if (script.CloseAt(pass)) RequestClose();
    SetScriptedFocus(script.FocusedAt(pass));
    std::uint8_t keys[256];
    int pad = 0;
    script.StateAt(pass, keys, &pad);
    // The built-in player is asked only on its own passes: it keeps state.
    if (script.AutoplayAt(pass)) {
        std::uint8_t played[256];
        autoplay->Keys(pass, played);
        for (int k = 0; k < 256; ++k) keys[k] |= played[k];
    }
    SetScriptedKeys(keys);
    SetScriptedPad(pad);
    SetScriptedText(script.TextAt(pass).c_str());
}
